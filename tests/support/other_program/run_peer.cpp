// Another run of the program, for the tests: a process of its own that makes its run folder,
// starts a workbook in it, as an export under way does, and waits as a job waits for a page, in a
// nested event loop, until a signal ends it (or an hour has passed, should a test forget it).
// Once ready it prints "ready <run folder>", else "error: <why>".
//
//   run_peer                  a signal kills it where it stands
//   run_peer ends             the program's end by signals is installed
//   run_peer ... no-locks     every lock is refused, as on a file system that gives none
//   run_peer ... saves BOOK   it first saves a workbook of one cell as BOOK
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <iostream>

#include "platform/database/run_folder.h"
#include "platform/spreadsheet.h"
#include "platform/wait.h"
#include "shell/program_end.h"

namespace {

bool locksRefused = false;

int Fail(const QString& why) {
    std::cout << "error: " << why.toStdString() << std::endl;
    return 1;
}

}  // namespace

// Stands in for the C library's flock, which the program's code calls.
extern "C" int flock(int fd, int operation) noexcept {
    if (!locksRefused) return static_cast<int>(syscall(SYS_flock, fd, operation));
    errno = ENOLCK;
    return -1;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    locksRefused = arguments.contains(QStringLiteral("no-locks"));
    const qsizetype saves = arguments.indexOf(QStringLiteral("saves"));
    if (saves > 0 && saves + 1 < arguments.size()) {
        platform::Workbook saved;
        platform::SpreadsheetError error = saved.SetCell(1, 1, QStringLiteral("saved"));
        if (!error.Failed()) error = saved.Save(arguments[saves + 1]);
        if (error.Failed()) return Fail(error.description);
    }
    QString failure;
    const QString folder = platform::RunFolder(&failure);
    if (folder.isEmpty()) return Fail(failure);
    platform::Workbook underWay;
    const platform::SpreadsheetError error = underWay.SetCell(1, 1, QStringLiteral("work"));
    if (error.Failed()) return Fail(error.description);
    if (arguments.contains(QStringLiteral("ends"))) EndProgramOnSignals();
    std::cout << "ready " << QFile::encodeName(folder).toStdString() << std::endl;
    platform::Pause(std::chrono::hours(1));
    return 0;
}

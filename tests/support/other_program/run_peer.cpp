// Another run of the program, for the tests: a process of its own that makes its run folder,
// puts a file in it and waits as a job waits for a page, in a nested event loop, until a signal
// ends it (or an hour has passed, should a test forget it).
//
//   run_peer          prints "ready <run folder>"; a signal kills it where it stands
//   run_peer ends     the same, with the program's end by signals installed
#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <cstring>
#include <iostream>

#include "platform/database/run_folder.h"
#include "platform/wait.h"
#include "shell/program_end.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString failure;
    const QString folder = platform::RunFolder(&failure);
    QFile work(folder + QStringLiteral("/work.bin"));
    if (folder.isEmpty() || !work.open(QIODevice::WriteOnly) || work.write("work") != 4) {
        std::cout << "error: " << failure.toStdString() << std::endl;
        return 1;
    }
    work.close();
    if (argc > 1 && std::strcmp(argv[1], "ends") == 0) EndProgramOnSignals();
    std::cout << "ready " << QFile::encodeName(folder).toStdString() << std::endl;
    platform::Pause(std::chrono::hours(1));
    return 0;
}

#include "shell/program_end.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QStatusBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared/shared_connection.h"
#include "shell/lock_wait_notice.h"
#include "shell/main_window.h"
#include "shell_fixture.h"
#include "support/other_program.h"
#include "support/other_run.h"
#include "support/temporary_folder.h"

namespace {

using testing_support::OtherRun;

// A logout, Ctrl+C or a closed terminal ends the program as its own exit does, even while a
// job waits: another run, waiting in a nested event loop, ends by itself and leaves nothing in
// the temporary folder.
TEST(ProgramEndTest, EndSignalsEndTheProgramAsItsOwnExitDoesAndLeaveNothing) {
    QTemporaryDir temporary;
    const testing_support::TemporaryFolderVariable variable(temporary.path());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        OtherRun run(OtherRun::OnSignals::EndProgram);
        ASSERT_FALSE(run.Folder().isEmpty()) << run.Said().toStdString();
        EXPECT_TRUE(run.EndWith(signal));
        EXPECT_TRUE(
            QDir(temporary.path())
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}

// An end by signal is the program's own exit without its question: the tray icon goes as after
// "退出软件", none is left behind in the notification area. Each signal ends a process of its
// own, a child of the test that starts the program's main window and reports what its end saw.
class EndBySignal : public shell_testing::ShellTest {
  protected:
    void StartAndEndBy(int signal) {
        EndProgramOnSignals();
        MDIfrm main;
        main.MDIForm_Load();
        InstallProgramEnd([this] {
            std::fprintf(stderr, "tray icon %s\n", tray.Last().shown ? "left" : "removed");
            std::_Exit(0);
        });
        ::raise(signal);
        HandleEventsAMinute();
    }
    // The end comes from the event loop; a minute without it fails the test.
    static void HandleEventsAMinute() {
        const QDeadlineTimer stuck(std::chrono::minutes(1));
        while (!stuck.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    // A signal comes while the program's save waits for another program's lock on db.db, as the
    // status bar tells the wait; the other program lets go right after it. As the notice of the
    // wait goes, another program asks for the write lock, which it gets only where the save did
    // not take it after the signal.
    void EndDuringALockWait() {
        EndProgramOnSignals();
        MDIfrm main;
        main.MDIForm_Load();
        folder.AddFreshDatabase();
        if (!SharedConnection().Open(DatabasePath())) std::_Exit(2);
        testing_support::OtherProgramSession holder(DatabasePath(),
                                                    {QStringLiteral("begin immediate")});
        bool signalled = false;
        bool lockTaken = false;
        QObject::connect(main.statusBar(), &QStatusBar::messageChanged, [&](const QString& text) {
            if (text == QString::fromUtf16(kLockWaitText)) {
                ::raise(SIGTERM);
                signalled = true;
                holder.End();
            } else if (signalled && text.isEmpty()) {
                lockTaken = !testing_support::OtherProgramQuery(DatabasePath(),
                                                                QStringLiteral("begin immediate"))
                                 .isEmpty();
            }
        });
        bool returned = false;
        InstallProgramEnd([&] {
            const QString saved = testing_support::OtherProgramQuery(
                DatabasePath(), QStringLiteral("select count(*) from keywords"));
            std::fprintf(stderr, "ended %s, rows saved: %s, the lock %s after the signal\n",
                         returned ? "after the save" : "within the save", qPrintable(saved),
                         lockTaken ? "taken" : "not taken");
            std::_Exit(0);
        });
        SharedConnection().Execute(QStringLiteral("insert into keywords (keys) values ('词')"));
        returned = true;
        HandleEventsAMinute();
    }
};

TEST_F(EndBySignal, TakesTheTrayIconAwayAsTheProgramsOwnExitDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(StartAndEndBy(signal), testing::ExitedWithCode(0), "tray icon removed");
    }
}

// A signal while a save waits for another program's lock ends the wait at once and the program
// as its own exit does, telling nothing first: the save takes the lock no more, not even once it
// is let go right after the signal.
TEST_F(EndBySignal, EndsAtOnceWhileASaveWaitsForAnotherProgramsLock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndDuringALockWait(), testing::ExitedWithCode(0),
                "ended within the save, rows saved: 0, the lock not taken after the signal\n");
}

}  // namespace

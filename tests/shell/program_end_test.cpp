#include "shell/program_end.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>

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

}  // namespace

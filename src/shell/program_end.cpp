#include "shell/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/database/run_folder.h"
#include "platform/end_signals.h"
#include "shared/shared_connection.h"

namespace {

std::function<void()>& Installed() {
    static std::function<void()> end;
    return end;
}

std::function<void()>& ExitOnSignals() {
    static std::function<void()> exit;
    return exit;
}

}  // namespace

void EndProgram() {
    // Closed before the process goes, so that nothing of the library's is left beside db.db.
    SharedConnection().Close();
    // Nor anything of the run's in the temporary folder.
    platform::RemoveRunFolder();
    if (Installed()) {
        Installed()();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

void InstallProgramEnd(std::function<void()> end) {
    Installed() = std::move(end);
}

void EndProgramOnSignals() {
    platform::EndOnSignals([] {
        if (ExitOnSignals())
            ExitOnSignals()();
        else
            EndProgram();
    });
}

void InstallExitOnSignals(std::function<void()> exit) {
    ExitOnSignals() = std::move(exit);
}

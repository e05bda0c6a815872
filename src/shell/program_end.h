#pragma once

#include <functional>

// Ends the program at once, wherever it stands (also inside a job's waiting loop): the database
// connection is closed, a write under way taken back, the run's temporary folder removed, and
// the windows go with the process; nothing else is saved first, as every setting and database
// write is already complete when it returns. Tests install a double in place of the process's end.
void EndProgram();

// Installs `end` in place of ending the process; an empty function restores the real end.
void InstallProgramEnd(std::function<void()> end);

// From now on SIGTERM, SIGINT and SIGHUP end the program as its own exit does, not as a kill:
// through the exit installed by InstallExitOnSignals, else EndProgram.
void EndProgramOnSignals();

// Installs what an end by signal runs in place of EndProgram: the main window's exit once the
// user has confirmed it (its tray icon taken away, then EndProgram). An empty function restores
// EndProgram alone.
void InstallExitOnSignals(std::function<void()> exit);

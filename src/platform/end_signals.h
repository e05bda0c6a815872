#pragma once

#include <functional>

namespace platform {

// From now on SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) call `end` on
// the main thread, from whatever event loop runs there, a job's nested wait included, instead
// of killing the process where it stands. A second signal of the same kind before the program
// ends kills it as usual, so a program that no longer serves its loop can still be stopped.
// Called again, it replaces `end`. Needs the application object.
void EndOnSignals(std::function<void()> end);

}  // namespace platform

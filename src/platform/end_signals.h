#pragma once

#include <functional>

namespace platform {

// From now on SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) call `end` on the
// main thread from whatever event loop runs there, a job's nested wait included, rather than kill
// the process. A second one of the same kind kills it, so a program that no longer serves its
// loop can still be stopped. Called again, it replaces `end`. Needs the application object.
void EndOnSignals(std::function<void()> end);

// Whether such a signal came and its end has not run yet: a wait that holds up the event loop
// gives up at once, so that the end follows.
bool EndSignalled();

// Runs the end at once when such a signal came and it has not run yet: for a code path that
// stands where the program may end, after a wait gave up for it.
void EndIfSignalled();

}  // namespace platform

#include "platform/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace platform {
namespace {

std::function<void()> programEnd;
// The end of the pipe that a signal's handler writes to; the main thread reads the other.
int signalled = -1;

// Set by the handler; cleared once the end has begun.
volatile std::sig_atomic_t pending = 0;
QSocketNotifier* notifier = nullptr;

// All a signal handler may do safely: it marks the end as pending and leaves a byte in the pipe
// for the event loop.
void Signalled(int) {
    pending = 1;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalled, &byte, 1);
    errno = saved;
}

}  // namespace

void EndOnSignals(std::function<void()> end) {
    programEnd = std::move(end);
    if (signalled >= 0) return;
    // Without the pipe the signals keep their usual effect; the next start then removes what
    // this run leaves in the temporary folder.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    signalled = ends[1];
    notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, EndIfSignalled);
    struct sigaction action {};
    action.sa_handler = Signalled;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool EndSignalled() {
    return pending != 0;
}

void EndIfSignalled() {
    if (!pending) return;
    pending = 0;
    notifier->setEnabled(false);  // the program ends once: the pipe needs no more reading
    programEnd();
}

}  // namespace platform

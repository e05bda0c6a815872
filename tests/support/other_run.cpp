/*
 * Starts the run peer with arguments chosen by the two options and the workbook path. It reads the
 * peer's first line for the run folder, and ends the peer by a chosen signal or by a kill when the
 * object goes.
 */
#include "support/other_run.h"

#include <signal.h>

namespace testing_support {
namespace {

// A bound for a process that hangs, never a pace the test counts on.
constexpr int kProcessWaitMs = 20000;

}  // namespace

OtherRun::OtherRun(OnSignals onSignals, Locks locks, const QString& saves) {
    QStringList arguments;
    if (onSignals == OnSignals::EndProgram) arguments << QStringLiteral("ends");
    if (locks == Locks::Refused) arguments << QStringLiteral("no-locks");
    if (!saves.isEmpty()) arguments << QStringLiteral("saves") << saves;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(TARNWICK_RUN_PEER), arguments);
    while (!said_.contains(u'\n') && process_.waitForReadyRead(kProcessWaitMs))
        said_ += QString::fromUtf8(process_.readAllStandardOutput());
    said_ = said_.trimmed();
    const QString ready = QStringLiteral("ready ");
    // The folder stays empty unless the line starts with "ready ", as after an error line.
    if (said_.startsWith(ready)) folder_ = said_.mid(ready.size());
}

OtherRun::~OtherRun() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kProcessWaitMs);
}

bool OtherRun::EndWith(int signal) {
    if (process_.state() != QProcess::Running) return false;
    ::kill(static_cast<pid_t>(process_.processId()), signal);
    // True only when the peer exits normally with code 0. A peer killed by the signal, as one
    // started without "ends" is, gives false.
    return process_.waitForFinished(kProcessWaitMs) &&
           process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

}  // namespace testing_support

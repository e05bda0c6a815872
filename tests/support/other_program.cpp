/*
 * Starts the peer program, whose path is fixed at build time, as a process of its own for one-off
 * queries and overwrites. It can also keep the peer as a session that holds its connection until
 * its input closes. A session reads the first line to learn whether the peer is ready.
 */
#include "support/other_program.h"

#include <gtest/gtest.h>

#include "platform/database/database.h"

namespace testing_support {
namespace {

constexpr int kProcessWaitMs = 20000;

QString Peer() {
    return QStringLiteral(TARNWICK_DB_PEER);
}

}  // namespace

QString OtherProgramQuery(const QString& path, const QString& sql) {
    QProcess process;
    process.start(Peer(), {QStringLiteral("query"), path, sql});
    // A peer that does not finish within 20 seconds gives this text, in the same form as its own
    // errors.
    if (!process.waitForFinished(kProcessWaitMs)) return QStringLiteral("error: no answer");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool OtherProgramOverwrite(const QString& path, const QString& source) {
    QProcess process;
    process.start(Peer(), {QStringLiteral("overwrite"), path, source});
    return process.waitForFinished(kProcessWaitMs) && process.exitCode() == 0;
}

void LeaveALogOfAKilledProgram(const QString& path, const QString& row) {
    OtherProgramSession killed(
        path, {QStringLiteral("pragma journal_mode = wal"),
               QStringLiteral("pragma wal_autocheckpoint = 0"),
               QStringLiteral("insert into keywords (keys) values ('%1')").arg(row)});
    ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
    killed.Kill();
}

OtherProgramSession::OtherProgramSession(const QString& path, const QStringList& statements)
    : OtherProgramSession(QStringList{QStringLiteral("session"), path} + statements) {}

std::unique_ptr<OtherProgramSession> OtherProgramSession::Committing(
    const QString& path, std::chrono::milliseconds interval) {
    return std::unique_ptr<OtherProgramSession>(new OtherProgramSession(
        {QStringLiteral("commits"), path, QString::number(interval.count())}));
}

OtherProgramSession::OtherProgramSession(const QStringList& arguments) {
    process_.start(Peer(), arguments);
    // Reads until the first newline, or until 20 seconds pass with no output. Ready holds only for
    // the exact line "ready".
    while (process_.waitForReadyRead(kProcessWaitMs)) {
        said_ += QString::fromUtf8(process_.readAllStandardOutput());
        if (said_.contains(u'\n')) break;
    }
    said_ = said_.trimmed();
    ready_ = said_ == u"ready";
}

OtherProgramSession::~OtherProgramSession() {
    // Cleared first, so no notice calls End on this object once it is gone.
    if (endsWhenWaitedFor_) platform::Connection::SetWaitNotice({});
    End();
}

void OtherProgramSession::Kill() {
    process_.kill();
    process_.waitForFinished(kProcessWaitMs);
}

QString OtherProgramSession::End() {
    if (process_.state() == QProcess::NotRunning) return {};
    // The peer ends when its input ends, and one still running after 20 seconds is killed. A
    // second call returns empty.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kProcessWaitMs)) process_.kill();
    process_.waitForFinished(kProcessWaitMs);
    return QString::fromUtf8(process_.readAllStandardOutput()).trimmed();
}

void OtherProgramSession::EndWhenWaitedFor() {
    endsWhenWaitedFor_ = true;
    platform::Connection::SetWaitNotice([this](platform::Wait what, bool waiting) {
        if (what == platform::Wait::Lock && waiting) End();
    });
}

}  // namespace testing_support

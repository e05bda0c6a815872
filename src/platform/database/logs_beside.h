#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The logs beside a database file, looked at before the file is opened: the rollback journal
// that a killed job leaves behind, and a write-ahead log, which the program never writes but a
// file may arrive with (left by another program, or by an earlier version of this one, killed
// or copied while it ran). The library plays any log it finds beside a file into that file at
// its first read, whichever file stands there: a log must be the file's own to be played.
namespace platform::database_log {

enum class LogVerdict {
    Replay,       // none, or the file's own: the open replays it
    SetAside,     // another file's: moved aside under a name of its own
    HeldByOther,  // another program's live log that is not this file's: the file cannot be opened
    Unmovable,    // to be set aside, and it cannot be moved
};

struct LogCheck {
    LogVerdict verdict = LogVerdict::Replay;
    QStringList setAside;  // where each log set aside went: a journal's, a write-ahead log's
};

// Shows the user that the open stands still to judge a log: called with true once a judgement
// has lasted a second, and with false when it ends.
using JudgementNotice = std::function<void(bool judging)>;

// Decides about the journal and the write-ahead log beside the database file at `path`. Where a
// log's headers cannot tell whether it is the file's own, a journal that a killed run of the
// program noted is its file's own when the file holds what that run wrote (journal_notes.h);
// otherwise the file is checked as the log would leave it, in place and read-only: nothing is
// copied or written meanwhile. It reads the file and its logs through descriptors of its own:
// call it only while no connection of this process has the file open.
LogCheck PrepareLog(const QString& path, const JudgementNotice& notice = {});

}  // namespace platform::database_log

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The logs beside a database file, looked at before the file is opened: the rollback journal that
// a killed job leaves behind, and a write-ahead log, which the program never writes but a file may
// arrive with (left by another program, or by an earlier version of this one, killed or copied
// while it ran). The library plays any log it finds beside a file into that file at its first
// read, whichever file stands there: a log must be the file's own to be played.
namespace platform::database::logs_beside {

// What the open is to do about the logs beside the file.
struct Logs {
    // Another program's live log that is not this file's: the file waits until it lets go.
    bool heldByOther = false;
    // Where each log that was another file's went: moved aside under a name of its own.
    QStringList setAside;
    // Logs of another file that the folder kept in place (it takes no rename): the library is
    // not to see them, and the file is opened for reading only.
    QStringList kept;
};

// Shows the user that the open stands still to judge a log: called with true once a judgement
// has lasted a second, and with false when it ends.
using JudgementNotice = std::function<void(bool judging)>;

// Decides about the journal and the write-ahead log beside the database file at `path`, and moves
// aside those that are another file's. It reads the file and its logs through descriptors of its
// own: call it only while no connection of this process has the file open.
Logs PrepareLogs(const QString& path, const JudgementNotice& notice = {});

}  // namespace platform::database::logs_beside

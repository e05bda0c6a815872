#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The logs beside a database file, looked at before it is opened: the rollback journal a killed
// job leaves behind, and a write-ahead log, which the program never writes but a file may arrive
// with. The library plays any log it finds beside a file into whichever file stands there: a log
// must be the file's own to be played.
namespace platform::database::logs_beside {

// What the open is to do about the logs beside the file.
struct Logs {
    bool heldByOther = false;  // another program's live log, not this file's: the file waits
    QStringList setAside;      // where each log of another file went, under a name of its own
    // Logs of another file that the folder kept in place: the library is not to see them, and
    // the file is opened for reading only.
    QStringList kept;
};

// Shows the user that the open stands still to judge a log: called with true once a judgement
// has lasted a second, and with false when it ends.
using JudgementNotice = std::function<void(bool judging)>;

// Decides about the journal and the write-ahead log beside the file at `path`, and moves aside
// those of another file. It reads through descriptors of its own: call it only while no
// connection of this process has the file open.
Logs PrepareLogs(const QString& path, const JudgementNotice& notice = {});

}  // namespace platform::database::logs_beside

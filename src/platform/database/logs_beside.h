#pragma once

#include <QString>
#include <functional>

struct sqlite3_file;

// The logs beside a database file: a killed job's rollback journal, and a write-ahead log a file
// may arrive with. The library plays any log it finds beside whichever file stands there: the
// guard asks here each time it looks for one, so that a log is played only into its own file.
namespace platform::database::logs_beside {

// Shows the user that a look stands still to judge a log: called with true once a judgement has
// lasted a second, and with false when it ends.
using JudgementNotice = std::function<void(bool judging)>;
void SetJudgementNotice(JudgementNotice notice);

// Whose a log beside the file is, as the bytes of the log and the file decide.
enum class Whose {
    Nobody,  // nothing to play: left to the library
    Own,     // the file's own: the library plays it
    Other,   // another file's: set aside
    Spent,   // the file holds all it would write already: it goes
};

// Whose the log at `log` (the "-journal" or the "-wal" of `path`) is: asked of the notes of the
// run that wrote it, then of its header, then of the file as the log would leave it, each deciding
// only what the one before could not; the file read through `file`, the library's own. The
// answer holds while the log and the file hold what they held.
Whose Judge(const QString& path, const QString& log, sqlite3_file* file);

// Whether another program's job uses the log now, whatever its bytes, the library's own locks
// keeping it safe: a journal under that program's write lock (this process's own, `ownLock`,
// never taken for it), a write-ahead log of a file it has open in log mode. Asked at every look.
bool InUse(const QString& log, sqlite3_file* file, int ownLock);

// The system's error when the folder refuses the index through which alone the library reads the
// write-ahead log `log`, and none lies there yet; 0 when it would take one.
int IndexRefused(const QString& log);

// What became of a log that is not to be played.
struct Moved {
    QString to;     // where it was set aside; empty when it was removed, or kept where it lies
    int error = 0;  // the system's error that kept it where it lies
};
// Sets the log of another file aside under a name of its own, with a write-ahead log's index, or
// removes one the file holds already.
Moved MoveAway(Whose whose, const QString& log);

}  // namespace platform::database::logs_beside

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/database/file_description.h"

struct sqlite3;

// A thin layer over the library's own file access that keeps the program from laying its pages,
// or playing a log, over a file that is not theirs: one another program changed under a job
// without the library's locks, or one beside which another file left its log. It reads the file
// only through the library's own descriptor (closing another would drop the process's locks).
//
// Before each page a job writes, the file must hold what the job read since and wrote last; at the
// sync before the commit, every page the job wrote; each hold of a job must find the file as the
// one before left it, but for another program's commit. A file rewritten under a job takes nothing
// more, its rollback included, and the job's journal is taken from the path; a file moved away
// stays the job's own. A file sharing a write-ahead log is left to the log's locks until the
// library holds it alone to turn it back into one file. Each log the library looks for is judged
// (logs_beside.h); each job's changes are noted for a start after a kill (journal_notes.h).
namespace platform::database::guard {

// The name under which the layer is registered with the library: open files through it.
const char* VfsName();

// A database file as one connection of this process has it open through the layer.
struct GuardedFile;
// The main file of `db`, valid while that file is open; none for a file opened otherwise.
GuardedFile* FileOf(sqlite3* db);

// While `ongoing`, the holds of `file` (each from its first lock to its last unlock) are a job's.
void OneJob(GuardedFile* file, bool ongoing);

// Whether the library reads the file through a write-ahead log, which another program switched it
// to: it is turned back into one file before the program writes.
bool InLogMode(const GuardedFile* file);

// What became of the file: Rewritten or Moved once a job through `file` found it so, until the
// file is closed; else Moved when the path no longer leads to it, a look at the path.
Change ChangeOf(GuardedFile* file);
// What a job through `file` found, without a look: no system call.
Change ChangeUnderJob(const GuardedFile* file);

// A log kept from the library where it lies, and the system's error that kept it there: the folder
// refused to move or remove it, or to hold what reading it needs. Meanwhile the file takes none.
struct KeptLog {
    QString path;
    int error = 0;
    bool readIn = false;  // the file holds all it says already: only its removal was refused
};
QList<KeptLog> KeptLogs(const GuardedFile* file);
// Where the logs beside the file set aside since the last call went.
QStringList TakeSetAside(GuardedFile* file);

// The system's error number behind this thread's last file access through the layer that failed:
// what tells a folder made read-only, or a full disk, from a failing one.
int LastSystemError();

// How many holds of their files this process's connections have begun: a reader that gives way
// to the program's jobs watches it.
std::uint64_t OwnHoldsBegun();

// Waits until this process has the file at `path` open and has left it alone for `quiet`; false
// when `stop` was set meanwhile (WakeWaiters wakes the wait to look).
bool WaitForQuiet(const QString& path, std::chrono::milliseconds quiet,
                  const std::atomic<bool>& stop);
void WakeWaiters();

}  // namespace platform::database::guard

#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>

struct sqlite3;

// A thin layer over the library's own file access that keeps the program from laying its pages,
// or playing its journal, over a file that another program changed under a job without the
// library's locks: bytes written over it in place, the file cut short, moved, deleted or
// replaced. The library's locks keep out every program that takes them.
//
// It looks at the file only through the library's own descriptor (closing another one would drop
// the process's locks), and at the moments that decide: before each page a job writes, the file
// must still be as the job found it; before a job's writes are kept (the sync that precedes the
// commit), while the program still holds its write lock, the file must hold every page the job
// wrote, at the length it gave the file. Once the file changed so under a job, nothing more goes
// into it, its rollback included, and the job's journal is taken away from the path, so that no
// program plays it into whatever file stands there. A file moved away under a job stays the job's
// own: its pages may still go there. A file changed between jobs is read afresh by the next one. A
// file that shares a write-ahead log with other programs is left to the log's locks.
//
// It also notes each job's journal and every page the job writes (journal_notes.h), so that a
// start after the program was killed inside a commit knows the journal it left for the file's own.
namespace platform::database_guard {

// The name under which the layer is registered with the library: open files through it.
const char* VfsName();

enum class Change {
    None,
    Rewritten,  // written over or cut short in place: nothing more goes into it
    Moved,      // moved, deleted or replaced: the job's own file, no longer at the path
};

// One database file that connections of this process have open through the layer.
struct DatabaseFile;
// The main file of `db`, valid while that file is open; none for a file opened otherwise.
DatabaseFile* FileOf(sqlite3* db);

// What happened to the file under a job of this process, as found so far: no system call. It
// stays so until the file is closed.
Change ChangeUnderJob(const DatabaseFile* file);

// The system's error number behind the last file access through the layer that failed in this
// thread (an open, read, lock, write, truncate, sync or deletion): what tells a folder made
// read-only, or a full disk, from a failing one.
int LastSystemError();

// How many holds of their database files this process's connections have begun (each statement
// outside a transaction, each transaction): a reader that must give way to the program's jobs
// stops when it changes.
std::uint64_t OwnHoldsBegun();

// Waits until this process has the file at `path` open and has left it alone for `quiet`; false
// when `stop` was set meanwhile (WakeWaiters wakes the wait to look).
bool WaitForQuiet(const QString& path, std::chrono::milliseconds quiet,
                  const std::atomic<bool>& stop);
void WakeWaiters();

}  // namespace platform::database_guard

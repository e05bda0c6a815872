#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/database/file_identity.h"

struct sqlite3;

// A thin layer over the library's own file access that keeps the program from laying its pages,
// or playing its journal, over a file that another program changed under a job without the
// library's locks: bytes written over it in place, the file cut short, moved, deleted or
// replaced. The library's locks keep out every program that takes them.
//
// It looks at the file only through the library's own descriptor (closing another one would drop
// the process's locks), and at the moments that decide: before each page a job writes, the file
// must still be as the job found it and then left it (file_identity.h); before a job's writes are
// kept (the sync that precedes the commit), while the program still holds its write lock, the file
// must hold every page the job wrote, at the length it gave the file. Once the file was rewritten
// under a job, nothing more goes into it, its rollback included; once it was rewritten or moved,
// the job's journal is taken away from the path, so that no program plays it into whatever file
// stands there. A file moved away under a job stays the job's own: its pages may still go there.
// A file that shares a write-ahead log with other programs is left to the log's locks.
//
// It also notes each job's journal and every change the job makes to the file (journal_notes.h),
// so that a start after the program was killed knows whether the file is the one the run left.
namespace platform::database::guard {

// The name under which the layer is registered with the library: open files through it.
const char* VfsName();

// A database file as one connection of this process has it open through the layer.
struct OpenFile;
// The main file of `db`, valid while that file is open; none for a file opened otherwise.
OpenFile* FileOf(sqlite3* db);

// Keeps the logs at `logs` (another file's, or ones the file holds already, that its folder kept in
// place) from the library while `file` is open: it reads the file as if none lay beside it, its
// header's log mode included. Open such a file for reading only.
void KeepFromLibrary(OpenFile* file, const QStringList& logs);

// Whether a connection of this process has the file at `path` open; then the logs kept from the
// library for it are added to `keptFromLibrary`.
bool OpenHere(const QString& path, QStringList* keptFromLibrary = nullptr);

// What became of the file: Rewritten or Moved once a job through `file` found it so, until the
// file is closed; else Moved when the path no longer leads to it, a look at the path.
Change ChangeOf(OpenFile* file);
// What a job through `file` found, without a look: no system call.
Change ChangeUnderJob(const OpenFile* file);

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

}  // namespace platform::database::guard

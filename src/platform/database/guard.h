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
// library's locks (which keep out every program that takes them): written over in place, cut
// short, moved, deleted or replaced.
//
// It reads the file only through the library's own descriptor (closing another one would drop the
// process's locks), at the moments that decide: before each page a job writes, the file must still
// be as the job found it and then left it (file_identity.h); before a job's writes are kept (the
// sync before the commit), still under its write lock, the file must hold every page it wrote.
// Once the file was rewritten under a job, nothing more goes into it, its rollback included; once
// it was rewritten or moved, the job's journal is taken away from the path, so that no program
// plays it into whatever file stands there. A file moved away stays the job's own. A file that
// shares a write-ahead log with other programs is left to the log's locks. Each job's journal and
// every change it makes are noted (journal_notes.h) for a start after the program was killed.
namespace platform::database::guard {

// The name under which the layer is registered with the library: open files through it.
const char* VfsName();

// A database file as one connection of this process has it open through the layer.
struct OpenFile;
// The main file of `db`, valid while that file is open; none for a file opened otherwise.
OpenFile* FileOf(sqlite3* db);

// Keeps `logs`, which the file's folder kept in place, from the library while `file` is open: it
// reads the file as if none lay beside it, its header's log mode included. Open it read-only.
void KeepFromLibrary(OpenFile* file, const QStringList& logs);

// Whether a connection of this process has the file at `path` open; then the logs kept from the
// library for it are added to `keptFromLibrary`.
bool OpenHere(const QString& path, QStringList* keptFromLibrary = nullptr);

// What became of the file: Rewritten or Moved once a job through `file` found it so, until the
// file is closed; else Moved when the path no longer leads to it, a look at the path.
Change ChangeOf(OpenFile* file);
// What a job through `file` found, without a look: no system call.
Change ChangeUnderJob(const OpenFile* file);

// The system's error number behind this thread's last file access through the layer that failed:
// what tells a folder made read-only, or a full disk, from a failing one.
int LastSystemError();

// How many holds of their files this process's connections have begun (each statement outside a
// transaction, each transaction): a reader that gives way to the program's jobs watches it.
std::uint64_t OwnHoldsBegun();

// Waits until this process has the file at `path` open and has left it alone for `quiet`; false
// when `stop` was set meanwhile (WakeWaiters wakes the wait to look).
bool WaitForQuiet(const QString& path, std::chrono::milliseconds quiet,
                  const std::atomic<bool>& stop);
void WakeWaiters();

}  // namespace platform::database::guard

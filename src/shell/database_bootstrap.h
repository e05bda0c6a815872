#pragma once

#include <QString>
#include <QStringList>

#include "platform/database/database.h"
#include "shared/shared_connection.h"

class QWidget;

// The tables that ship inside db.db; a file without them is not the program's database.
inline const QStringList kShippedTables = {QStringLiteral("keywords"), QStringLiteral("ranks"),
                                           QStringLiteral("kws")};

// Opens db.db on `connection` unless it is open already. When the file is missing: sets
// `*dbMissingFlag` (when given), warns, and hands the database download page to the shell with
// `owner` as the owner; the next call looks for the file again, and completes what the start-up
// could not (the program's own tables, the index). A file that exists but cannot be opened, or
// opens but cannot serve, is told once per run, in a message that says what is wrong, and never
// as missing: one that cannot be opened or lacks the shipped tables is closed and set as
// missing, and looked at again by the next call; one that takes no writes stays open for
// reading.
// A file another program holds is never given up: it is told, and the next window load or
// statement that needs it tries again; a log set aside at the open is told too. The caller
// carries on in every case. Returns whether it told now what keeps the file from serving (a
// notice told once per run was told by an earlier call).
bool OpenDatabaseOrWarn(platform::Connection& connection, QWidget* owner, bool* dbMissingFlag);

// For a window loaded while db.db could not be opened, at each use of its database commands:
// whether the file is still out of reach. A file put in place since, or opened by another window
// since, is taken (on the shared connection) and clears `dbMissingFlag`; one still missing says
// nothing more, and a damaged one is not told again. The file is looked at again only once
// something changed at its path since the last look refused it.
bool DatabaseStillMissing(bool& dbMissingFlag);

// A database command's refusal in such a window: true, once told, while the file is still out
// of reach; the answer says why (missing, damaged, or what else keeps it from opening).
bool RefusedWithoutDatabase(bool& dbMissingFlag);

// What the user does with a damaged db.db: keeps a copy of it, puts a backup in its place where
// there is one, and only otherwise a fresh download.
QString DamagedFileAdvice();

// The tables the program creates itself, in the order the start-up creates them.
inline const QStringList kBootstrapTables = {QStringLiteral("prs"), QStringLiteral("kwsetting"),
                                             QStringLiteral("kwlist")};

// Creates each of `tables` (from kBootstrapTables) that is missing on `connection`; the tables
// already present keep their rows. Nothing happens on a connection that is not open.
void CreateMissingTables(platform::Connection& connection, const QStringList& tables);

// While `follow`, what a statement meets of db.db as the program runs is told as at an open, from
// the event loop once no job waits: the logs of another file it set aside, and a file it took at
// the path in place of the one open before, which is checked as at an open (the program's own
// tables made, or what keeps it from serving told).
void FollowTheFileWhileRunning(bool follow);

// Creates the missing ones among prs, kwsetting and kwlist on the shared connection.
void BootstrapSchema();

// Whether the statement that just failed on `connection` against `table`, one of
// kBootstrapTables, failed because the file takes no writes: the write was refused, or the table
// is missing because the file could not take it when the program went to create it. That is told
// as the open tells a file that takes no writes, once per run; the caller tells nothing more.
bool FailedForTakingNoWrites(platform::Connection& connection, const QString& table);

// Why the statement that just failed on `connection` against `table` failed, in the user's words:
// where `table`, one of kBootstrapTables, is missing because the file takes no writes, that the
// file takes no writes, as its open told it, and not the missing table.
QString FailureOnProgramTable(platform::Connection& connection, const QString& table);

// Gives table keywords its index on `keys` when it has none, so that finding a keyword costs
// the same with 40 or 1,000,000 stored. A plain index, which every reader of the file reads. A
// file that takes no write now (read-only, or another program's lock) goes on without it,
// without waiting; the next open tries again.
void IndexKeywordLookups(platform::Connection& connection);

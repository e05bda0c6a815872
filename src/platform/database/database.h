#pragma once

#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform::database {
enum class Change;
namespace guard {
struct GuardedFile;
}
}  // namespace platform::database

// The SQLite handles stay opaque here: only the database layer's source sees the library.
struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A read-only snapshot of a query's rows, walked like a forward record set.
class Recordset {
  public:
    Recordset() = default;
    Recordset(QStringList columns, QVector<QVector<QVariant>> rows);

    bool Eof() const { return position_ >= rows_.size(); }
    void MoveNext() { ++position_; }
    int RecordCount() const { return rows_.size(); }
    int FieldCount() const { return columns_.size(); }
    QString FieldName(int index) const { return columns_.value(index); }

    // The field of the current row by column name or position; null past the end.
    QVariant Field(const QString& column) const;
    QVariant Field(int index) const;
    // The field as text; a null field reads as an empty text.
    QString Text(const QString& column) const { return Field(column).toString(); }

  private:
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
    int position_ = 0;
};

// One row of a query being read, straight from the statement: valid while it is handed over.
class RowReader {
  public:
    explicit RowReader(sqlite3_stmt* statement) : statement_(statement) {}
    // The field's text as the database holds it (UTF-8); empty for a null field.
    QUtf8StringView Utf8(int field) const;
    QString Text(int field) const { return Utf8(field).toString(); }

  private:
    sqlite3_stmt* statement_;
};

// How long a statement waits for another program's lock to pass: as long as any write takes.
constexpr std::chrono::milliseconds kLockWait{10000};

// What kept a statement from its work, in the terms the user is told.
enum class Failure {
    None,
    Missing,      // no database file at the path
    Locked,       // another program holds the file past the wait
    DiskFull,     // the disk has no room for the write
    ReadOnly,     // the file or its folder takes no writes
    Damaged,      // the file is no sound database
    Changed,      // moved, deleted, replaced or written over by another program while open
    PathTooLong,  // the library cannot open a file whose path is that long
    Other,
};

// What the program stands still for, with the window not answering.
enum class Wait {
    Lock,          // another program's lock on the file
    LogJudgement,  // a look at a log left beside the file, before the library may play it
};

// A log beside the file that is kept out of it where it lies, and why, in the user's words.
struct KeptLog {
    QString path;
    QString why;
    bool readIn = false;  // the file holds all it says already: only its removal was refused
};

// A connection to the program's database file, which opening never creates. Every value is bound
// as a parameter. Every statement waits out another program's lock (kLockWait) without answering
// the window, unless an end of the program by a signal is pending.
//
// The file keeps the library's rollback journal, every write a job begun as one (another
// program's switch to write-ahead logging undone first): after every commit, on the disk before
// it returns, the file alone is the whole database. A log beside it is played only when it is the
// file's own (logs_beside.h). Nothing else in this process opens the file or its journal (closing
// another descriptor of a file drops the process's locks on it). A file another program holds at
// the open is tried again by the next statement, without waiting. A statement outside a job runs
// on the file at the path as it stands; a job keeps the file it began on (guard.h).
class Connection {
  public:
    Connection() = default;
    ~Connection();
    Q_DISABLE_COPY(Connection)

    // The file this connection was asked to open; empty until the first Open.
    QString ConnectionString() const { return connectionString_; }
    // Opens an existing database file; false when it cannot, or another program holds it
    // (LastFailure() Locked, and the next statement tries again).
    bool Open(const QString& path);
    // Whether a file is open and serves statements: not while the open waits (OpenPending).
    bool IsOpen() const { return db_ != nullptr && state_ != State::Held; }
    // Whether the open waits for another program's hold on the file to pass.
    bool OpenPending() const { return state_ == State::Held; }
    // Closes the file, the program done with it: a check of it has ended when this returns.
    void Close();
    // Where statements since the last Open, or killed runs that never told, set logs aside: each
    // to be told, then TellingDone.
    QStringList SetAsideLogs() const { return setAsideLogs_; }
    static void TellingDone(const QStringList& setAside);
    // Told, inside the statement's caller, of the logs a statement moved aside; of a file a
    // statement took in place of the one open before, not Checked(). Neither may hand events on.
    static void SetLogsSetAsideNotice(std::function<void(const QStringList& setAside)> notice);
    static void SetFileTakenNotice(std::function<void()> notice);
    // The logs kept out of the file where they lie: meanwhile the file takes no write.
    QList<KeptLog> KeptLogs() const;
    // The caller's mark that the file can serve it, cleared by every open.
    bool Checked() const { return checked_; }
    void SetChecked() { checked_ = true; }

    // Runs one statement with `params` bound to its "?" places; false on any error.
    bool Execute(const QString& sql, const QVariantList& params = {});
    // Runs one query; nothing when it fails (a missing table, a closed connection).
    std::optional<Recordset> Query(const QString& sql, const QVariantList& params = {});
    // Runs one query, handing `row` each row as the statement steps to it; false when it fails.
    bool ReadRows(const QString& sql, const QVariantList& params,
                  const std::function<void(const RowReader&)>& row);
    // Whether the table exists in the open database.
    bool HasTable(const QString& table);
    // Whether the file takes a write: tries one and takes it back.
    bool TakesWrites();

    // The last failure in the user's words, with the library's own text where it says more.
    QString LastError() const;
    Failure LastFailure() const;
    // Whether the last failure was another program's lock that outlasted the wait.
    bool LastFailureWasLock() const { return LastFailure() == Failure::Locked; }
    // Whether a job that met the last failure saves nothing more, every later save failing alike.
    bool LastFailureEndsWrites() const;

    // How long each statement waits out another program's lock; kLockWait unless set.
    void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
    std::chrono::milliseconds LockWait() const { return lockWait_; }
    // How many times a statement of this connection began to wait for another program's lock.
    int LockWaits() const { return lockWaits_; }
    // Called with true as a statement begins to wait for another program's lock, or a judgement
    // of a log has lasted a second, and with false when done; it may paint, hand no event on.
    static void SetWaitNotice(std::function<void(Wait what, bool waiting)> notice);

    // A transaction that takes the write lock at its start, its writes never waiting; false when
    // the lock outlasted the wait.
    bool BeginWrite();
    // Keeps the transaction's writes; false, with nothing of them kept, when that failed.
    bool Commit();
    // Takes back the open transaction's writes; the failure that led here stays the last error.
    void Rollback();

  private:
    friend class OneLockWait;
    friend class LongJob;
    // A statement in use, reset when its use ends and kept prepared, with the texts bound to it.
    struct StatementReset {
        Connection* owner;
        QVarLengthArray<QByteArray, 8> boundTexts;
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementReset>;
    Statement Prepare(const QString& sql, const QVariantList& params);
    void FinalizeStatements();
    // Steps a statement to its end, calling `row` at each row; false when it failed.
    bool Step(sqlite3_stmt* statement, const std::function<void()>& row);
    // Where the connection stands: Closed until an Open, or once its open failed; Held while
    // another program held the file at the open; Lost once a change of the file under a job was
    // told, until the next job outside a long job has taken the file at the path.
    enum class State { Closed, Held, Open, Lost };
    bool OpenAtPath(std::chrono::milliseconds wait);
    bool TakeFileAtPath();
    bool Reopen();
    void TookFile();
    bool MayWrite(database::Change change);
    bool FailChanged();
    void TellSetAside();
    bool InTransaction() const;
    void CloseFile();
    // Reads a write-ahead log another program switched the file to into it, one file again,
    // waiting out a program that keeps it in that mode; false when it stays so.
    bool TurnBackToOneFile();
    void EndLockWaitNotice();
    // Record the connection's last error; false, for the caller to return.
    bool Fail();
    bool Fail(int code, const QString& error, int systemError = 0);
    static int WaitOutLock(void* connection, int attempt);

    QString connectionString_;
    sqlite3* db_ = nullptr;
    State state_ = State::Closed;
    bool checked_ = false;
    QStringList setAsideLogs_;
    database::guard::GuardedFile* file_ = nullptr;  // the guard's record of the open file
    std::unordered_map<QString, sqlite3_stmt*> statements_;
    QString lastError_;
    int lastCode_ = 0;  // the library's code of the last failure, and the system's error number
    int lastSystemError_ = 0;
    std::chrono::milliseconds lockWait_ = kLockWait;
    std::chrono::steady_clock::time_point lockWaitStart_;
    int lockWaits_ = 0;
    bool lockWaitShown_ = false;
    int longJobs_ = 0;
    // Inside a OneLockWait, and whether a statement of it met a lock that outlasted the wait.
    bool inOneLockWait_ = false;
    bool lockOutlasted_ = false;
};

// Statements that do not wait for another program's lock, for a scope: a save that must never
// hold up the window and is made again at the next chance.
class NoLockWait {
  public:
    explicit NoLockWait(Connection& connection)
        : connection_(connection), wait_(connection.LockWait()) {
        connection.SetLockWait(std::chrono::milliseconds::zero());
    }
    ~NoLockWait() { connection_.SetLockWait(wait_); }
    Q_DISABLE_COPY(NoLockWait)

  private:
    Connection& connection_;
    std::chrono::milliseconds wait_;
};

// Statements that wait for another program's lock once, for a scope: after a lock outlasted the
// wait, the scope's later statements fail at once. A window's load waits once at most.
class OneLockWait {
  public:
    explicit OneLockWait(Connection& connection)
        : connection_(connection),
          outer_(std::exchange(connection.inOneLockWait_, true)),
          outerOutlasted_(connection.lockOutlasted_) {}
    // A scope inside another hands on what it met.
    ~OneLockWait() {
        connection_.inOneLockWait_ = outer_;
        connection_.lockOutlasted_ = outer_ && (outerOutlasted_ || connection_.lockOutlasted_);
    }
    Q_DISABLE_COPY(OneLockWait)

    // Whether a statement of the scope met a lock that outlasted the wait.
    bool Outlasted() const { return connection_.lockOutlasted_; }

  private:
    Connection& connection_;
    bool outer_;
    bool outerOutlasted_;
};

// A long job of many statements, such as a run that saves rows as it finds them, for the object's
// lifetime: it begins on the file at the path, which stays its file to its end.
class LongJob {
  public:
    explicit LongJob(Connection& connection) : connection_(connection) {
        // Taken before the job counts, so that it begins on the file at the path.
        if (connection.longJobs_ == 0 && !connection.InTransaction()) connection.TakeFileAtPath();
        ++connection.longJobs_;
    }
    ~LongJob() { --connection_.longJobs_; }
    Q_DISABLE_COPY(LongJob)

  private:
    Connection& connection_;
};

// A write transaction for a scope: begun when made, taken back unless committed, so that a job
// that returns early leaves nothing half-written. It waits for another program's lock once.
class WriteTransaction {
  public:
    explicit WriteTransaction(Connection& connection)
        : oneWait_(connection), connection_(connection), open_(connection.BeginWrite()) {}
    ~WriteTransaction() {
        if (open_) connection_.Rollback();
    }
    Q_DISABLE_COPY(WriteTransaction)

    // Whether the transaction began: the write lock is held.
    bool Begun() const { return open_; }
    // Keeps the writes; false when nothing of them was kept.
    bool Commit() {
        open_ = false;
        return connection_.Commit();
    }

  private:
    OneLockWait oneWait_;
    Connection& connection_;
    bool open_;
};

}  // namespace platform

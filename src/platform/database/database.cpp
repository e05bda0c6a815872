#include "platform/database/database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/database/file_description.h"
#include "platform/database/full_check.h"
#include "platform/database/guard.h"
#include "platform/database/journal_notes.h"
#include "platform/database/logs_beside.h"
#include "platform/database/run_folder.h"
#include "platform/end_signals.h"

namespace platform {

using database::Change;
namespace guard = database::guard;

namespace {

// What the connections tell their caller as they go.
struct {
    std::function<void(Wait, bool)> wait;
    std::function<void(const QStringList&)> logsSetAside;
    std::function<void()> fileTaken;
} notices;

// The user's words for each failure; where they cannot say what went wrong, the library's follow.
QString FailureText(Failure failure, int code, const QString& library) {
    QString text;
    switch (failure) {
        case Failure::None:
            return {};
        case Failure::Missing:
            return QStringLiteral("找不到数据库文件");
        case Failure::Locked:
            return QStringLiteral("数据库文件正被其他程序占用");
        case Failure::DiskFull:
            return QStringLiteral("磁盘已满，数据库文件无法写入");
        case Failure::ReadOnly:
            return QStringLiteral("数据库文件或它所在的文件夹是只读的");
        case Failure::Changed:
            return QStringLiteral("数据库文件在软件运行期间被其他程序移动、删除、替换或改写");
        case Failure::PathTooLong:
            return QStringLiteral("数据库文件的路径太长，无法打开：请把软件放到路径较短的文件夹中");
        case Failure::Damaged:
            return (code & 0xff) == SQLITE_NOTADB
                       ? QStringLiteral(
                             "数据库文件已损坏：它已不是数据库文件（被清空或被其他内容覆盖）")
                       : QStringLiteral("数据库文件已损坏，其中的数据无法正确读出");
        case Failure::Other: {
            const int primary = code & 0xff;
            text = primary == SQLITE_IOERR
                       ? QStringLiteral("读写数据库文件时出错（磁盘或文件系统故障）")
                   : primary == SQLITE_CANTOPEN ? QStringLiteral("无法打开数据库文件")
                   : primary == SQLITE_NOMEM    ? QStringLiteral("内存不足")
                   : primary == SQLITE_CONSTRAINT ? QStringLiteral("数据不符合数据表的约束")
                                                  : QStringLiteral("数据库操作失败");
        }
    }
    return library.isEmpty() ? text : text + QStringLiteral("\r\n详细信息：") + library;
}

// The library's "cannot open", made our own for a path longer than it takes.
constexpr int kPathTooLong = SQLITE_CANTOPEN | (0x7f << 8);

// Why the folder keeps a log where it lies, in the user's words.
QString WhyKept(int error) {
    switch (error) {
        case EACCES:
        case EROFS:
            return QStringLiteral("文件夹是只读的");
        case EPERM:
            return QStringLiteral("它属于其他用户，文件夹不允许移走别人的文件");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Whether the library refuses `path` for its length: it must name the journal beside it in full.
bool PathTooLong(const QString& path) {
    constexpr int kJournalSuffix = 8;  // "-journal"
    return QFile::encodeName(QFileInfo(path).absoluteFilePath()).size() + kJournalSuffix >
           sqlite3_vfs_find(guard::VfsName())->mxPathname;
}

Failure FailureOfCode(int code, int systemError) {
    // The system's word decides where the library only tells that a file access failed.
    const int primary = code & 0xff;
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) {
        if (systemError == EACCES || systemError == EPERM || systemError == EROFS)
            return Failure::ReadOnly;
        if (systemError == ENOSPC || systemError == EDQUOT) return Failure::DiskFull;
    }
    switch (primary) {
        case SQLITE_OK:
            return Failure::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::Locked;
        case SQLITE_FULL:
            return Failure::DiskFull;
        case SQLITE_READONLY:
            return code == SQLITE_READONLY_DBMOVED ? Failure::Changed : Failure::ReadOnly;
        case SQLITE_PERM:
            return Failure::ReadOnly;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Failure::Damaged;
    }
    return Failure::Other;
}

}  // namespace

Recordset::Recordset(QStringList columns, QVector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

QVariant Recordset::Field(const QString& column) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(column, Qt::CaseInsensitive) == 0) return Field(i);
    return {};
}

QVariant Recordset::Field(int index) const {
    if (Eof() || index < 0 || index >= columns_.size()) return {};
    return rows_[position_][index];
}

void Connection::StatementReset::operator()(sqlite3_stmt* statement) const {
    sqlite3_reset(statement);
    owner->EndLockWaitNotice();
}

void Connection::SetWaitNotice(std::function<void(Wait, bool waiting)> notice) {
    notices.wait = std::move(notice);
    database::logs_beside::SetJudgementNotice([](bool judging) {
        if (notices.wait) notices.wait(Wait::LogJudgement, judging);
    });
}

void Connection::SetLogsSetAsideNotice(std::function<void(const QStringList&)> notice) {
    notices.logsSetAside = std::move(notice);
}

void Connection::TellingDone(const QStringList& setAside) {
    for (const QString& log : setAside) ForgetUntold(log);
}

void Connection::SetFileTakenNotice(std::function<void()> notice) {
    notices.fileTaken = std::move(notice);
}

void Connection::TookFile() {
    checked_ = false;
    if (notices.fileTaken) notices.fileTaken();
}

void Connection::TellSetAside() {
    const QStringList setAside = guard::TakeSetAside(file_);
    if (setAside.isEmpty()) return;
    setAsideLogs_ += setAside;
    if (notices.logsSetAside) notices.logsSetAside(setAside);
}

QList<KeptLog> Connection::KeptLogs() const {
    QList<KeptLog> kept;
    for (const guard::KeptLog& log : guard::KeptLogs(file_))
        kept.append({log.path, WhyKept(log.error), log.readIn});
    return kept;
}

void Connection::EndLockWaitNotice() {
    if (!lockWaitShown_) return;
    lockWaitShown_ = false;
    if (notices.wait) notices.wait(Wait::Lock, false);
}

Connection::~Connection() {
    Close();
}

bool Connection::Open(const QString& path) {
    // What waits for the file, such as a check of it, goes on: only Close ends the program's use.
    CloseFile();
    state_ = State::Closed;
    connectionString_ = path;
    checked_ = false;
    // What a killed run set aside but never told is told as the next run's.
    setAsideLogs_ = UntoldByDeadRuns();
    return OpenAtPath(lockWait_);
}

bool Connection::OpenAtPath(std::chrono::milliseconds wait) {
    const QString& path = connectionString_;
    if (!db_) {
        state_ = State::Closed;
        if (!QFileInfo(path).isFile())
            return Fail(SQLITE_CANTOPEN, QStringLiteral("database file not found: %1").arg(path));
        // The notes of the jobs' journals go to the run's folder, if there is one.
        database::journal_notes::KeepIn(RunFolder());
        sqlite3* db = nullptr;
        // Through the guard (guard.h).
        const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                           SQLITE_OPEN_READWRITE, guard::VfsName());
        if (opened != SQLITE_OK) {
            const QString error =
                QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
            const int systemError = guard::LastSystemError();
            sqlite3_close(db);
            if ((opened & 0xff) == SQLITE_CANTOPEN && PathTooLong(path))
                return Fail(kPathTooLong, error);
            return Fail(opened, error, systemError);
        }
        sqlite3_extended_result_codes(db, 1);
        // Before the first read: a file another program holds for a moment is waited for.
        sqlite3_busy_handler(db, &Connection::WaitOutLock, this);
        db_ = db;
        file_ = guard::FileOf(db);
    }
    const std::chrono::milliseconds usual = std::exchange(lockWait_, wait);
    const auto firstRead = [this] {
        return sqlite3_exec(db_, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    };
    int read = firstRead();
    // A journal played back but not removable is kept out from then on: the next look reads.
    if ((read & 0xff) == SQLITE_IOERR) read = firstRead();
    EndLockWaitNotice();
    lockWait_ = usual;
    TellSetAside();
    if (read != SQLITE_OK) {
        Fail();
        state_ = LastFailureWasLock() ? State::Held : State::Closed;
        if (state_ == State::Closed) CloseFile();
        return false;
    }
    state_ = State::Open;
    // A commit returns only once the file holds it on the disk: a kill takes no row told saved.
    sqlite3_exec(db_, "pragma synchronous = full", nullptr, nullptr, nullptr);
    // A file that arrived in log mode is one file again from the start; while another program
    // keeps it in that mode, the first job waits for it.
    const NoLockWait noWait(*this);
    TurnBackToOneFile();
    // The file serves: what kept an earlier try from it stands no more.
    lastCode_ = lastSystemError_ = SQLITE_OK;
    lastError_.clear();
    return true;
}

bool Connection::TurnBackToOneFile() {
    int turned = SQLITE_OK;
    for (int attempt = 0; guard::InLogMode(file_); ++attempt) {
        // Reads the log into the file and sets the file's header back to the journal's mode.
        turned = sqlite3_exec(db_, "pragma journal_mode = delete", nullptr, nullptr, nullptr);
        if ((turned & 0xff) != SQLITE_BUSY || !WaitOutLock(this, attempt)) break;
    }
    EndLockWaitNotice();
    if (turned != SQLITE_OK) return Fail();
    return !guard::InLogMode(file_) || Fail(SQLITE_BUSY, {});
}

void Connection::Close() {
    // The program is done with the file: no check of it reads on, and it is left as one file.
    if (!connectionString_.isEmpty()) FullCheck::StopChecksOf(connectionString_);
    if (db_ && state_ == State::Open) {
        const NoLockWait noWait(*this);
        TurnBackToOneFile();
    }
    CloseFile();
    state_ = State::Closed;
}

void Connection::CloseFile() {
    FinalizeStatements();
    if (!db_) return;
    sqlite3_close(db_);
    db_ = nullptr;
    file_ = nullptr;
}

void Connection::FinalizeStatements() {
    for (const auto& [text, statement] : statements_) sqlite3_finalize(statement);
    statements_.clear();
}

bool Connection::InTransaction() const {
    return db_ && state_ != State::Held && !sqlite3_get_autocommit(db_);
}

// Makes a statement outside a transaction run on the file it is to run on: a long job's, the file
// it began on; any other's, the file at the path as it stands. False when none can serve.
bool Connection::TakeFileAtPath() {
    switch (state_) {
        case State::Closed:
            return true;  // the statement tells that no file is open
        case State::Held:
            // Another program held the file at the open: one try, without holding up the window.
            if (!OpenAtPath(std::chrono::milliseconds::zero())) return false;
            TookFile();
            break;
        case State::Lost:
            // A change was told: a long job keeps its file, the next job takes the one at the path.
            if ((!db_ || longJobs_ == 0) && !Reopen()) return false;
            break;
        case State::Open: {
            // Another file at the path, or the open one written over under a job: a job of its own
            // takes the file at the path. While none stands there, the open one is read.
            const Change change = guard::ChangeOf(file_);
            if (longJobs_ == 0 && (change == Change::Moved || change == Change::Rewritten) &&
                QFileInfo(connectionString_).isFile() && !Reopen())
                return false;
        }
    }
    guard::OneJob(file_, longJobs_ > 0);
    return true;
}

// The file at the path now: while none can be opened there, each statement asks again.
bool Connection::Reopen() {
    CloseFile();
    if (OpenAtPath(lockWait_)) {
        TookFile();
        return true;
    }
    if (state_ == State::Closed) state_ = State::Lost;
    return false;
}

bool Connection::MayWrite(Change change) {
    return change == Change::None || FailChanged();
}

// The file moved or changed under a job: nothing more goes into it; the next job takes the path's.
bool Connection::FailChanged() {
    state_ = State::Lost;
    return Fail(SQLITE_READONLY_DBMOVED, {});
}

Failure Connection::LastFailure() const {
    if (lastCode_ == kPathTooLong) return Failure::PathTooLong;
    if (lastCode_ == SQLITE_CANTOPEN && !QFileInfo(connectionString_).isFile())
        return Failure::Missing;
    return FailureOfCode(lastCode_, lastSystemError_);
}

QString Connection::LastError() const {
    const Failure failure = LastFailure();
    // A log kept where it lies, not the file or the folder, may be what refuses the write.
    if (failure == Failure::ReadOnly)
        if (const QList<KeptLog> kept = KeptLogs(); !kept.isEmpty())
            return QStringLiteral(
                       "数据库文件旁的日志文件无法移走（%1），数据库文件只能查看，无法保存")
                .arg(kept[0].why);
    return FailureText(failure, lastCode_, lastError_);
}

bool Connection::LastFailureEndsWrites() const {
    const Failure failure = LastFailure();
    return failure == Failure::Locked || failure == Failure::Changed ||
           failure == Failure::Missing || failure == Failure::Damaged ||
           failure == Failure::ReadOnly;
}

int Connection::WaitOutLock(void* connection, int attempt) {
    // Short sleeps: the statement goes on soon after the other program lets go.
    constexpr std::chrono::milliseconds kPoll{10};
    Connection& self = *static_cast<Connection*>(connection);
    if (self.lockOutlasted_) return 0;
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) {
        self.lockWaitStart_ = now;
        if (self.lockWait_ > self.lockWait_.zero()) {
            ++self.lockWaits_;
            if (!self.lockWaitShown_ && notices.wait) {
                self.lockWaitShown_ = true;
                notices.wait(Wait::Lock, true);
            }
        }
    }
    // The program is to end: it ends as the wait is over, the statement having let go of the file.
    if (EndSignalled()) return 0;
    const auto left = self.lockWait_ - (now - self.lockWaitStart_);
    if (left <= left.zero()) {
        // The library swallows some of these: the scope learns of it here, and waits no more.
        if (self.inOneLockWait_ && self.lockWait_ > self.lockWait_.zero())
            self.lockOutlasted_ = true;
        return 0;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kPoll));
    return 1;
}

bool Connection::Fail() {
    // A write the guard refused, and whatever followed it, fails for the change it saw.
    if (guard::ChangeUnderJob(file_) != Change::None) return FailChanged();
    const int code = sqlite3_extended_errcode(db_);
    // An empty file is a database with no tables: no database of the program's any more.
    sqlite3_file* file = nullptr;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (code == SQLITE_ERROR && file && database::SizeOf(file) == 0) return Fail(SQLITE_NOTADB, {});
    return Fail(code, QString::fromUtf8(sqlite3_errmsg(db_)), guard::LastSystemError());
}

bool Connection::Fail(int code, const QString& error, int systemError) {
    lastCode_ = code;
    lastError_ = error;
    lastSystemError_ = systemError;
    if (inOneLockWait_ && LastFailureWasLock()) lockOutlasted_ = true;
    return false;
}

Connection::Statement Connection::Prepare(const QString& sql, const QVariantList& params) {
    // A save that reads before it writes decides on the rows of the file it writes to.
    if (!InTransaction() && !TakeFileAtPath()) return nullptr;
    if (!db_) {
        Fail(SQLITE_MISUSE, QStringLiteral("database not open"));
        return nullptr;
    }
    // No statement is in use between two calls: a cache grown past a program's few texts restarts.
    constexpr int kCachedStatements = 64;
    const auto cached = statements_.find(sql);
    sqlite3_stmt* raw = cached == statements_.end() ? nullptr : cached->second;
    if (!raw) {
        if (statements_.size() >= kCachedStatements) FinalizeStatements();
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
            Fail();
            return nullptr;
        }
        statements_.emplace(sql, raw);
    }
    // Values left bound by an earlier use go, unless every one of them is bound anew.
    if (params.size() < sqlite3_bind_parameter_count(raw)) sqlite3_clear_bindings(raw);
    Statement statement(raw, StatementReset{this, {}});
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        const int type = value.typeId();
        int bound;
        if (type == QMetaType::UnknownType) {
            bound = sqlite3_bind_null(raw, i + 1);
        } else if (type == QMetaType::Int || type == QMetaType::LongLong ||
                   type == QMetaType::UInt || type == QMetaType::Bool) {
            bound = sqlite3_bind_int64(raw, i + 1, value.toLongLong());
        } else if (type == QMetaType::Double) {
            bound = sqlite3_bind_double(raw, i + 1, value.toDouble());
        } else {
            // Handed over in the file's own encoding: Qt converts many times faster than the
            // library. The statement keeps the bytes until its use ends: the library copies none.
            QByteArray& text = statement.get_deleter().boundTexts.emplace_back(
                type == QMetaType::QString
                    ? static_cast<const QString*>(value.constData())->toUtf8()
                    : value.toString().toUtf8());
            bound =
                sqlite3_bind_text(raw, i + 1, text.constData(), int(text.size()), SQLITE_STATIC);
        }
        if (bound != SQLITE_OK) {
            Fail();
            return nullptr;
        }
    }
    return statement;
}

bool Connection::Execute(const QString& sql, const QVariantList& params) {
    const bool inTransaction = InTransaction();
    Statement statement = Prepare(sql, params);
    if (!statement) return false;
    if (!sqlite3_stmt_readonly(statement.get())) {
        // A write of its own is a job of its own, begun as every job begins; a transaction the
        // caller begins is the caller's.
        if (!inTransaction && !sql.trimmed().startsWith(u"begin", Qt::CaseInsensitive)) {
            statement.reset();
            WriteTransaction job(*this);
            return job.Begun() && Execute(sql, params) && job.Commit();
        }
        // Inside a transaction the file it began on stays the one: a look at what the guard found.
        if (inOneLockWait_ && lockOutlasted_) return Fail(SQLITE_BUSY, {});
        if (!MayWrite(guard::ChangeUnderJob(file_))) return false;
    }
    return Step(statement.get(), {});
}

std::optional<Recordset> Connection::Query(const QString& sql, const QVariantList& params) {
    Statement statement = Prepare(sql, params);
    if (!statement) return std::nullopt;
    sqlite3_stmt* s = statement.get();
    QStringList columns;
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        columns << QString::fromUtf8(sqlite3_column_name(s, c));
    QVector<QVector<QVariant>> rows;
    const auto value = [s](int c) -> QVariant {
        switch (sqlite3_column_type(s, c)) {
            case SQLITE_NULL:
                return {};
            case SQLITE_INTEGER:
                return qint64(sqlite3_column_int64(s, c));
            case SQLITE_FLOAT:
                return sqlite3_column_double(s, c);
        }
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                 sqlite3_column_bytes(s, c));
    };
    const bool read = Step(s, [&] {
        QVector<QVariant>& row = rows.emplace_back(columns.size());
        for (int c = 0; c < columns.size(); ++c) row[c] = value(c);
    });
    if (!read) return std::nullopt;
    return Recordset(std::move(columns), std::move(rows));
}

bool Connection::Step(sqlite3_stmt* statement, const std::function<void()>& row) {
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        if (row) row();
    TellSetAside();
    return step == SQLITE_DONE || Fail();
}

QUtf8StringView RowReader::Utf8(int field) const {
    // The text first, then its length: the order the library asks for.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, field));
    return {text, sqlite3_column_bytes(statement_, field)};
}

bool Connection::ReadRows(const QString& sql, const QVariantList& params,
                          const std::function<void(const RowReader&)>& row) {
    Statement statement = Prepare(sql, params);
    const RowReader reader(statement.get());
    return statement && Step(statement.get(), [&] { row(reader); });
}

bool Connection::HasTable(const QString& table) {
    const auto found =
        Query(QStringLiteral("select name from sqlite_master where type = 'table' and name = ?"),
              {table});
    return found && found->RecordCount() > 0;
}

bool Connection::TakesWrites() {
    if (!BeginWrite()) return false;
    // The version number is rewritten as it stands: a write that changes nothing.
    const std::optional<Recordset> version = Query(QStringLiteral("pragma user_version"));
    const bool written =
        version &&
        Execute(QStringLiteral("pragma user_version = %1").arg(version->Field(0).toLongLong()));
    Rollback();
    return written;
}

bool Connection::BeginWrite() {
    if (!TakeFileAtPath() || !MayWrite(guard::ChangeOf(file_))) return false;
    // The library learns as a transaction begins that another program switched the file to
    // write-ahead logging: the file is turned back before anything is written into it. Switched
    // again at once, it is told as held.
    for (int turns = 0; Execute(QStringLiteral("begin immediate")); ++turns) {
        if (!guard::InLogMode(file_)) return true;
        Rollback();
        if (turns > 0) return Fail(SQLITE_BUSY, {});
        if (!TurnBackToOneFile()) return false;
    }
    return false;
}

bool Connection::Commit() {
    // A failure such as a full disk may have taken it back already; its error stays the one told.
    if (!db_ || sqlite3_get_autocommit(db_)) return false;
    if (MayWrite(guard::ChangeOf(file_)) && Execute(QStringLiteral("commit"))) {
        // Kept, but into a file moved away during the commit: not the file the user has.
        return MayWrite(guard::ChangeOf(file_));
    }
    Rollback();
    return false;
}

void Connection::Rollback() {
    // A failure such as a full disk may have ended the transaction already.
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    const std::pair told{lastCode_, lastError_};
    Execute(QStringLiteral("rollback"));
    std::tie(lastCode_, lastError_) = told;
}

}  // namespace platform

#include "shell/database_bootstrap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include "platform/prompts.h"
#include "platform/shell.h"
#include "platform/wait.h"
#include "shared/database_verdict.h"
#include "shared/web_addresses.h"

namespace {

// The statements keep the table and column names of the shipped program; the id columns are
// SQLite's auto-numbered keys, which give every new row its own id as an identity column does.
QString CreateStatement(const QString& table) {
    if (table == u"prs")
        return QStringLiteral(
            "create table prs (id integer primary key autoincrement,urls varchar(200),pr int,"
            "addtime datetime)");
    if (table == u"kwsetting")
        return QStringLiteral(
            "create table kwsetting (id integer primary key autoincrement,k1 varchar(50),"
            "k2 varchar(50) ,k3 varchar(50),k4 varchar(50) ,k11 varchar(50) ,k12 varchar(50) ,"
            "k13 varchar(50) ,k21 varchar(150) ,k22 varchar(50),k23 varchar(50) ,"
            "k31 varchar(50) ,k32 varchar(50),k33 varchar(50),k41 varchar(50),k42 varchar(50),"
            "k43 varchar(50) )");
    if (table == u"kwlist")
        return QStringLiteral(
            "create table kwlist (id integer primary key autoincrement,kws varchar(50),"
            "maxnum int,ext varchar(10),k1 int,k2 int,k3 varchar(250),setting int)");
    return {};
}

// What keeps an existing db.db from serving the program.
enum class DatabaseProblem { None, WritesHeld, Locked, Damaged, ReadOnly };

// Checks that the opened file can serve: holding the shipped tables, and taking writes. It reads
// the same few pages whatever the file's size; a damaged page elsewhere is told by the statement
// that meets it. A check that another program's lock kept from its answer says nothing of the
// file.
DatabaseProblem CheckFile(platform::Connection& connection) {
    for (const QString& table : kShippedTables)
        if (!connection.HasTable(table))
            return connection.LastFailureWasLock() ? DatabaseProblem::Locked
                                                   : DatabaseProblem::Damaged;
    // Another program's write under way says nothing of whether the file takes writes, and is
    // not waited for: the window opens at once, and the next one asks again.
    const platform::NoLockWait noWait(connection);
    if (!connection.TakesWrites())
        return connection.LastFailureWasLock() ? DatabaseProblem::WritesHeld
                                               : DatabaseProblem::ReadOnly;
    return DatabaseProblem::None;
}

// The logs the folder keeps beside `file`, which keep it from taking writes while they lie there:
// each left out of what is shown, or with all it holds in the file already, only not removed.
// Empty when there are none.
QString KeptLogsText(const QList<platform::KeptLog>& logs, const QString& file) {
    QStringList notRead, readIn;
    for (const platform::KeptLog& log : logs)
        (log.readIn ? readIn : notRead)
            << QStringLiteral("%1（%2）").arg(QDir::toNativeSeparators(log.path), log.why);
    QString text;
    if (!notRead.isEmpty())
        text += QStringLiteral("数据库文件旁的日志文件留在原处，本次运行没有读入它：\r\n") +
                notRead.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
    if (!readIn.isEmpty())
        text += QStringLiteral("数据库文件旁的日志文件已经读入数据库文件，只是无法删除：\r\n") +
                readIn.join(QStringLiteral("\r\n")) +
                QStringLiteral(
                    "\r\n其中的内容数据库文件里都已经有了；等文件夹可以写入以后，"
                    "可以删除它。\r\n\r\n");
    if (text.isEmpty()) return {};
    return text + QStringLiteral("它留在那里期间，关键词数据库中的数据可以查看，但无法保存：\r\n") +
           file;
}

QString ProblemText(DatabaseProblem problem, const platform::Connection& connection) {
    const QString file = QDir::toNativeSeparators(connection.ConnectionString());
    switch (problem) {
        case DatabaseProblem::Locked:
            return QStringLiteral(
                       "数据库文件正被其他程序占用，暂时无法使用：\r\n%1\r\n\r\n"
                       "不必重新启动软件：等其他程序释放它以后，下次用到关键词数据库时会自动重试。")
                .arg(file);
        case DatabaseProblem::Damaged:
            return QStringLiteral("数据库文件已损坏或缺少数据表，无法使用：\r\n%1\r\n\r\n")
                       .arg(file) +
                   DamagedFileAdvice() +
                   QStringLiteral("放好以后不必重新启动软件，下次用到关键词数据库时会自动打开它。");
        case DatabaseProblem::ReadOnly: {
            if (const QString kept = KeptLogsText(connection.KeptLogs(), file); !kept.isEmpty())
                return kept;
            return QStringLiteral(
                       "数据库文件无法写入（文件或它所在的文件夹是只读的）：\r\n%1\r\n\r\n"
                       "关键词数据库中的数据可以查看，但无法保存。请取消只读属性，"
                       "或把软件安装到可以写入的文件夹后重新启动软件！")
                .arg(file);
        }
        case DatabaseProblem::None:
        case DatabaseProblem::WritesHeld:
            break;
    }
    return {};
}

// Whether the statement that just failed on `connection` against `table` failed because the file
// takes no writes: the write was refused, or the table, one the program makes, is missing because
// the file could not take it when the program went to create it. The file's refusal is then the
// last failure. Another program's lock is not waited for: the file is then not known to refuse
// writes.
bool RefusedForTakingNoWrites(platform::Connection& connection, const QString& table) {
    if (connection.LastFailure() == platform::Failure::ReadOnly) return true;
    if (connection.LastFailure() != platform::Failure::Other || !connection.IsOpen() ||
        !kBootstrapTables.contains(table))
        return false;
    const platform::NoLockWait noWait(connection);
    return !connection.HasTable(table) && !connection.TakesWrites() &&
           connection.LastFailure() == platform::Failure::ReadOnly;
}

// Each notice is told once per run, whichever window's open meets it first. Whether it was told
// now.
bool TellOnce(const QString& text, platform::Icon icon, const QString& title) {
    static QSet<QString> told;
    if (told.contains(text)) return false;
    told.insert(text);
    platform::ThePrompts().MessageBox(text, title, platform::Buttons::Ok, icon);
    return true;
}

bool TellOnce(DatabaseProblem problem, const platform::Connection& connection) {
    // Another program's lock passes by itself: a warning, not a fault of the file.
    return TellOnce(
        ProblemText(problem, connection),
        problem == DatabaseProblem::Locked ? platform::Icon::Exclamation : platform::Icon::Critical,
        QStringLiteral("警告"));
}

database_verdict::Refusal DamagedRefusal() {
    return {QStringLiteral("数据库文件已损坏，本功能暂时被禁用！\r\n\r\n") + DamagedFileAdvice(),
            platform::Icon::Exclamation};
}

// Logs were kept out of db.db: the user learns where they went, since their rows are not in the
// database.
void TellSetAsideLogs(const QStringList& logs) {
    if (logs.isEmpty()) return;
    QStringList where;
    for (const QString& log : logs) where << QDir::toNativeSeparators(log);
    TellOnce(QStringLiteral("数据库文件旁有不属于它的日志文件，读入会损坏数据库，已把它移到：\r\n"
                            "%1\r\n\r\n数据库文件本身可以照常使用。")
                 .arg(where.join(QStringLiteral("\r\n"))),
             platform::Icon::Exclamation, QStringLiteral("提示"));
    platform::Connection::TellingDone(logs);
}

// An existing file that could not be opened: told for what it is. A new download would not mend
// it, and one copied over it would take the user's keywords with it. Whether it was told now.
bool TellUnopenable(const platform::Connection& connection, bool* dbMissingFlag,
                    database_verdict::Look& look) {
    if (dbMissingFlag) *dbMissingFlag = true;
    const QString path = connection.ConnectionString();
    if (connection.LastFailure() == platform::Failure::Damaged) {
        look.Refuse(DamagedRefusal());
        return TellOnce(DatabaseProblem::Damaged, connection);
    }
    look.Refuse({QStringLiteral("数据库文件无法打开，本功能暂时被禁用！\r\n\r\n原因：") +
                     connection.LastError(),
                 platform::Icon::Exclamation});
    return TellOnce(
        QStringLiteral("数据库文件无法打开：\r\n%1\r\n\r\n原因：%2\r\n\r\n"
                       "本次运行暂不使用关键词数据库；原因排除后，下次用到关键词数据库时会"
                       "自动重试。")
            .arg(QDir::toNativeSeparators(path), connection.LastError()),
        platform::Icon::Critical, QStringLiteral("警告"));
}

void WarnMissing(QWidget* owner, bool* dbMissingFlag, database_verdict::Look& look) {
    if (dbMissingFlag) *dbMissingFlag = true;
    look.Refuse({database_verdict::kMissingRefusal, platform::Icon::Information});
    platform::ThePrompts().MessageBox(
        QStringLiteral("缺失数据库文件，请下载后解压并复制到软件安装目录！"),
        QStringLiteral("警告"), platform::Buttons::Ok, platform::Icon::Critical);
    platform::TheShell().Open(WebAddress::kMakerUpdateSite + QStringLiteral("/update/db.rar"),
                              owner);
}

}  // namespace

QString DamagedFileAdvice() {
    return QStringLiteral(
        "请先把该文件复制一份留存；有它的备份时，用备份替换它；没有备份时，再重新下载数据库文件，"
        "解压并复制到软件安装目录。");
}

bool OpenDatabaseOrWarn(platform::Connection& connection, QWidget* owner, bool* dbMissingFlag) {
    const bool first = connection.ConnectionString().isEmpty();
    database_verdict::Look look;
    // A file missing or unusable at an earlier open is looked for again: the user may have put
    // it in place since, as the warning asks. A file held by another program is not missing: it
    // serves once let go.
    if (!connection.IsOpen() && !connection.OpenPending()) {
        const bool opened = connection.Open(DatabasePath());
        // The logs the open set aside are gone from beside the file, whatever became of it.
        TellSetAsideLogs(connection.SetAsideLogs());
        if (!opened && !connection.LastFailureWasLock()) {
            if (connection.LastFailure() != platform::Failure::Missing)
                return TellUnopenable(connection, dbMissingFlag, look);
            WarnMissing(owner, dbMissingFlag, look);
            return true;
        }
    }
    if (connection.Checked()) return false;
    const DatabaseProblem problem = CheckFile(connection);
    switch (problem) {
        case DatabaseProblem::None:
            // The start-up could not complete the file while another program held it.
            if (!first) CreateMissingTables(connection, kBootstrapTables);
            IndexKeywordLookups(connection);
            connection.SetChecked();
            return false;
        case DatabaseProblem::WritesHeld:
            return false;  // it reads; whether it takes writes is asked again at the next load
        case DatabaseProblem::Locked:
            // Not given up: the next window or action that needs the file tries again.
            return TellOnce(problem, connection);
        case DatabaseProblem::ReadOnly:
            connection.SetChecked();
            return TellOnce(problem, connection);  // its keywords can still be read
        case DatabaseProblem::Damaged:
            connection.Close();
            if (dbMissingFlag) *dbMissingFlag = true;
            look.Refuse(DamagedRefusal());
            return TellOnce(problem, connection);
    }
    return false;
}

bool DatabaseStillMissing(bool& dbMissingFlag) {
    if (!dbMissingFlag) return false;
    platform::Connection& connection = SharedConnection();
    if (!connection.IsOpen()) {
        // While no file stands there, the command's own answer says enough: no warning again.
        if (!QFileInfo::exists(DatabasePath())) return true;
        // A file refused by the last look is not opened again until something changes at the
        // path: a command may ask at every row or keystroke.
        if (!connection.OpenPending() && database_verdict::Stands()) return true;
    }
    bool missing = false;
    OpenDatabaseOrWarn(connection, nullptr, &missing);
    dbMissingFlag = missing;
    return missing;
}

bool RefusedWithoutDatabase(bool& dbMissingFlag) {
    if (!DatabaseStillMissing(dbMissingFlag)) return false;
    database_verdict::TellRefusal();
    return true;
}

void CreateMissingTables(platform::Connection& connection, const QStringList& tables) {
    if (!connection.IsOpen()) return;
    for (const QString& table : tables) {
        const QString statement = CreateStatement(table);
        if (!statement.isEmpty() && !connection.HasTable(table)) connection.Execute(statement);
    }
}

void FollowTheFileWhileRunning(bool follow) {
    platform::Connection::SetLogsSetAsideNotice({});
    platform::Connection::SetFileTakenNotice({});
    if (!follow) return;
    // Told from the program's own event loop, once no job waits: the statement that met it may
    // be a job's, whose caller goes on meanwhile.
    const auto later = [](std::function<void()> step) {
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [step] { platform::WhenNoNestedLoop(step); });
    };
    platform::Connection::SetLogsSetAsideNotice(
        [later](const QStringList& logs) { later([logs] { TellSetAsideLogs(logs); }); });
    platform::Connection::SetFileTakenNotice(
        [later] { later([] { OpenDatabaseOrWarn(SharedConnection(), nullptr, nullptr); }); });
}

void BootstrapSchema() {
    CreateMissingTables(SharedConnection(), kBootstrapTables);
}

bool FailedForTakingNoWrites(platform::Connection& connection, const QString& table) {
    if (!RefusedForTakingNoWrites(connection, table)) return false;
    TellOnce(DatabaseProblem::ReadOnly, connection);
    return true;
}

QString FailureOnProgramTable(platform::Connection& connection, const QString& table) {
    const QString failure = connection.LastError();
    return RefusedForTakingNoWrites(connection, table) ? connection.LastError() : failure;
}

void IndexKeywordLookups(platform::Connection& connection) {
    if (!connection.IsOpen()) return;
    // Any whole index that leads with `keys` as written serves, whatever its name.
    const std::optional<platform::Recordset> indexed = connection.Query(QStringLiteral(
        "select 1 from pragma_index_list('keywords') as list, "
        "pragma_index_xinfo(list.name) as info where list.partial = 0 and info.seqno = 0 "
        "and info.name = 'keys' and info.coll = 'BINARY'"));
    if (!indexed || !indexed->Eof()) return;
    // The start-up does not stand still for another program's lock over an index: the
    // lookups work without it, only slower.
    const platform::NoLockWait noWait(connection);
    connection.Execute(
        QStringLiteral("create index if not exists keywords_keys on keywords (keys)"));
}

#include "shell/database_bootstrap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

#include "support/cut_job.h"
#include "support/database_files.h"
#include "support/file_opens.h"
#include "support/other_program.h"
#include "support/test_environment.h"

namespace {

using testing_support::RecordingShell;
using testing_support::ScriptedPrompts;
using testing_support::TemporaryProgramFolder;

const QString kMissingDatabase =
    QStringLiteral("缺失数据库文件，请下载后解压并复制到软件安装目录！");

// The test environment without db.db, and a connection not yet opened.
class OpenDatabaseOrWarnTest : public testing_support::TestEnvironment {
  protected:
    OpenDatabaseOrWarnTest()
        : TestEnvironment(testing_support::Database::Missing, testing_support::Desktop::Used) {}

    platform::Connection connection;
    bool missing = false;
};

// Leaves beside db.db the journal of another program's job killed midway: the file's own journal,
// hot.
void LeaveAJournalOfAKilledJob() {
    testing_support::OtherProgramSession job(
        DatabasePath(),
        {QStringLiteral("pragma cache_size = 5"), QStringLiteral("begin"),
         QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where "
                        "i < 2000) insert into keywords (keys, parentkeys) select 'job' || i, "
                        "hex(randomblob(60)) from n")});
    ASSERT_TRUE(job.Ready()) << job.Said().toStdString();
    job.Kill();
}

TEST_F(OpenDatabaseOrWarnTest, MissingFileWarnsOnceHandsTheDownloadPageOverAndSetsTheFlag) {
    OpenDatabaseOrWarn(connection, nullptr, &missing);

    EXPECT_TRUE(missing);
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].text, kMissingDatabase);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("警告"));
    EXPECT_EQ(prompts.prompts()[0].icon, platform::Icon::Critical);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(shell.opened[0].endsWith(QStringLiteral("/update/db.rar")));
    EXPECT_FALSE(QFile::exists(folder.FilePath(QStringLiteral("db.db")))) << "never created";

    // A later window on the same connection looks for the file again, and is told again.
    bool laterMissing = false;
    OpenDatabaseOrWarn(connection, nullptr, &laterMissing);
    EXPECT_TRUE(laterMissing);
    EXPECT_EQ(prompts.Texts(), QStringList(2, kMissingDatabase));

    // Once the user has put the file in place, as the warning asks, the next window opens it
    // and completes it as the start-up would have.
    folder.AddFreshDatabase();
    bool nowMissing = false;
    OpenDatabaseOrWarn(connection, nullptr, &nowMissing);
    EXPECT_FALSE(nowMissing);
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(prompts.prompts().size(), 2u);
    for (const QString& table : kBootstrapTables) EXPECT_TRUE(connection.HasTable(table));
}

TEST_F(OpenDatabaseOrWarnTest, PresentFileOpensQuietlyAndOnlyOnce) {
    folder.AddFreshDatabase();

    OpenDatabaseOrWarn(connection, nullptr, &missing);
    OpenDatabaseOrWarn(connection, nullptr, nullptr);

    EXPECT_FALSE(missing);
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(connection.ConnectionString(), folder.FilePath(QStringLiteral("db.db")));
    EXPECT_TRUE(prompts.prompts().empty());
    EXPECT_TRUE(shell.opened.empty());
}

// A lock another program lets go of while the start-up waits for it is waited out: a locked file
// is not a missing one.
TEST_F(OpenDatabaseOrWarnTest, AFileAnotherProgramHoldsForAMomentIsWaitedFor) {
    folder.AddFreshDatabase();
    {
        testing_support::OtherProgramSession other(DatabasePath(),
                                                   {QStringLiteral("begin exclusive")});
        ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
        other.EndWhenWaitedFor();
        OpenDatabaseOrWarn(connection, nullptr, &missing);
        EXPECT_EQ(connection.LockWaits(), 1) << "the open met the lock";
    }
    EXPECT_FALSE(missing);
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_TRUE(prompts.prompts().empty());
    EXPECT_TRUE(shell.opened.empty());
}

// A lock that outlasts the wait is no reason to give the database up: the file is told as held,
// not missing; the next statement finds it once the other program lets go, and the next window
// load completes what the start-up could not (the program's own tables).
TEST_F(OpenDatabaseOrWarnTest, AFileHeldPastTheWaitIsNotGivenUpAndServesOnceLetGo) {
    folder.AddFreshDatabase();
    connection.SetLockWait(std::chrono::milliseconds(200));
    {
        testing_support::OtherProgramSession other(DatabasePath(),
                                                   {QStringLiteral("begin exclusive")});
        ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
        OpenDatabaseOrWarn(connection, nullptr, &missing);
        CreateMissingTables(connection, kBootstrapTables);
        bool laterMissing = false;
        OpenDatabaseOrWarn(connection, nullptr, &laterMissing);
        EXPECT_FALSE(laterMissing);
    }
    EXPECT_FALSE(missing);
    ASSERT_EQ(prompts.prompts().size(), 1u) << "told once";
    EXPECT_TRUE(prompts.LastText().startsWith(QStringLiteral("数据库文件正被其他程序占用")));
    EXPECT_TRUE(shell.opened.empty()) << "no download for a file that is there";

    bool laterMissing = false;
    OpenDatabaseOrWarn(connection, nullptr, &laterMissing);
    EXPECT_FALSE(laterMissing);
    EXPECT_TRUE(connection.HasTable(QStringLiteral("kwlist")));
    EXPECT_TRUE(connection.Execute(QStringLiteral("insert into kwlist (kws) values ('减肥')")));
    EXPECT_EQ(prompts.prompts().size(), 1u);
}

// A file another program held at the open is taken by the next statement once let go, whatever
// statement that is, and checked as at a start as soon as the program is back in its event loop:
// it gets the program's own tables, which the start could not make while it was held; or, written
// over meanwhile by a file without the tables the program ships with, it is told as unusable.
TEST_F(OpenDatabaseOrWarnTest, AFileTakenByAStatementAfterAHeldOpenIsCheckedAsAtAStart) {
    const struct Following {
        Following() { FollowTheFileWhileRunning(true); }
        ~Following() { FollowTheFileWhileRunning(false); }
    } following;
    for (const bool writtenOver : {false, true}) {
        SCOPED_TRACE(writtenOver ? "written over by a file without the tables" : "the file held");
        QFile::remove(DatabasePath());
        folder.AddFreshDatabase();
        platform::Connection& program = SharedConnection();
        program.Close();
        program.SetLockWait(std::chrono::milliseconds(200));
        {
            testing_support::OtherProgramSession other(DatabasePath(),
                                                       {QStringLiteral("begin exclusive")});
            ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
            OpenDatabaseOrWarn(program, nullptr, &missing);
            ASSERT_TRUE(program.OpenPending());
        }
        if (writtenOver) {
            const QString other = folder.FilePath(QStringLiteral("other.db"));
            folder.AddFreshDatabase(QStringLiteral("other.db"));
            for (const QString& table : kShippedTables)
                ASSERT_EQ(testing_support::OtherProgramQuery(
                              other, QStringLiteral("drop table %1").arg(table)),
                          QString());
            ASSERT_TRUE(testing_support::OtherProgramOverwrite(DatabasePath(), other));
        }
        const std::size_t told = prompts.prompts().size();

        ASSERT_TRUE(program.Query(QStringLiteral("select count(*) from sqlite_master")))
            << program.LastError().toStdString();
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();

        if (writtenOver) {
            ASSERT_EQ(prompts.prompts().size(), told + 1);
            EXPECT_TRUE(
                prompts.LastText().startsWith(QStringLiteral("数据库文件已损坏或缺少数据表")))
                << prompts.LastText().toStdString();
            EXPECT_FALSE(program.IsOpen());
            continue;
        }
        EXPECT_TRUE(program.Checked());
        for (const QString& table : kBootstrapTables)
            EXPECT_TRUE(program.HasTable(table)) << table.toStdString();
        EXPECT_EQ(prompts.prompts().size(), told) << prompts.LastText().toStdString();
    }
}

// Another program's write under way at the open holds nothing up: the file reads at once and is
// neither told as held nor as read-only.
TEST_F(OpenDatabaseOrWarnTest, AnotherProgramsWriteUnderWayDoesNotHoldTheOpenUp) {
    folder.AddFreshDatabase();
    testing_support::OtherProgramSession other(DatabasePath(), {QStringLiteral("begin immediate")});
    ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
    const int waits = connection.LockWaits();
    OpenDatabaseOrWarn(connection, nullptr, &missing);
    EXPECT_EQ(connection.LockWaits(), waits);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_TRUE(prompts.prompts().empty());
}

using testing_support::kReadOnlyForAll;
using testing_support::kWritableForAll;
using testing_support::SetPermissions;

// A db.db that opens but cannot serve is told plainly, once: a damaged one switches the
// database off like a missing one; one that takes no writes still serves for reading.
TEST_F(OpenDatabaseOrWarnTest, AFileThatCannotServeIsToldWhatIsWrongOnce) {
    const QString damaged = QStringLiteral(
        "数据库文件已损坏或缺少数据表，无法使用：\r\n%1\r\n\r\n"
        "请先把该文件复制一份留存；有它的备份时，用备份替换它；没有备份时，再重新下载数据库文件，"
        "解压并复制到软件安装目录。放好以后不必重新启动软件，下次用到关键词数据库时会自动打开它。");
    const QString readOnly = QStringLiteral(
        "数据库文件无法写入（文件或它所在的文件夹是只读的）：\r\n%1\r\n\r\n"
        "关键词数据库中的数据可以查看，但无法保存。请取消只读属性，"
        "或把软件安装到可以写入的文件夹后重新启动软件！");
    const QString readOnlyWithALog = QStringLiteral(
        "数据库文件旁的日志文件留在原处，本次运行没有读入它：\r\n%1-wal（文件夹是只读的）\r\n\r\n"
        "它留在那里期间，关键词数据库中的数据可以查看，但无法保存：\r\n%1");
    const QString readOnlyWithALogReadIn = QStringLiteral(
        "数据库文件旁的日志文件已经读入数据库文件，只是无法删除：\r\n"
        "%1-journal（文件夹是只读的）\r\n其中的内容数据库文件里都已经有了；等文件夹可以写入以后，"
        "可以删除它。\r\n\r\n它留在那里期间，关键词数据库中的数据可以查看，但无法保存：\r\n%1");
    const struct {
        const char* what;
        std::function<void(const TemporaryProgramFolder&)> prepare;
        const QString& message;
        bool serves;
    } cases[] = {
        {"an empty file",
         [](const TemporaryProgramFolder& f) {
             QFile(f.FilePath(QStringLiteral("db.db"))).open(QIODevice::WriteOnly);
         },
         damaged, false},
        {"no keywords table",
         [](const TemporaryProgramFolder& f) {
             f.AddFreshDatabase();
             platform::Connection db;
             ASSERT_TRUE(db.Open(f.FilePath(QStringLiteral("db.db"))));
             ASSERT_TRUE(db.Execute(QStringLiteral("drop table keywords")));
         },
         damaged, false},
        {"a read-only file",
         [](const TemporaryProgramFolder& f) {
             f.AddFreshDatabase();
             SetPermissions(f.FilePath(QStringLiteral("db.db")), kReadOnlyForAll);
         },
         readOnly, true},
        {"a read-only folder",
         [](const TemporaryProgramFolder& f) {
             f.AddFreshDatabase();
             SetPermissions(f.FilePath(QStringLiteral("db.db")), kWritableForAll);
             SetPermissions(f.Path(), kReadOnlyForAll);
         },
         readOnly, true},
        {"a read-only folder with another database's log beside the file",
         [](const TemporaryProgramFolder& f) {
             f.AddFreshDatabase();
             f.AddFreshDatabase(QStringLiteral("other.db"));
             const QString other = f.FilePath(QStringLiteral("other.db"));
             testing_support::OtherProgramSession killed(
                 other, {QStringLiteral("pragma journal_mode = wal"),
                         QStringLiteral("pragma wal_autocheckpoint = 0"),
                         QStringLiteral("insert into keywords (keys) values ('其他')")});
             ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
             killed.Kill();
             ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"),
                                       DatabasePath() + QStringLiteral("-wal")));
             for (const QString& file : {DatabasePath(), DatabasePath() + QStringLiteral("-wal")})
                 SetPermissions(file, kWritableForAll);
             SetPermissions(f.Path(), kReadOnlyForAll);
         },
         readOnlyWithALog, true},
        {"a read-only folder with the file's own journal, played into it",
         [](const TemporaryProgramFolder& f) {
             f.AddFreshDatabase();
             ASSERT_NO_FATAL_FAILURE(LeaveAJournalOfAKilledJob());
             for (const QString& file :
                  {DatabasePath(), DatabasePath() + QStringLiteral("-journal")})
                 SetPermissions(file, kWritableForAll);
             SetPermissions(f.Path(), kReadOnlyForAll);
         },
         readOnlyWithALogReadIn, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryProgramFolder own;
        SetPermissions(own.Path(), kWritableForAll);  // an ordinary user's program folder
        c.prepare(own);
        ScriptedPrompts told;
        RecordingShell shellOfTheCase;
        platform::Connection shared, tools;
        bool sharedMissing = false, toolsMissing = false;
        {
            testing_support::OrdinaryUserFileAccess user;
            OpenDatabaseOrWarn(shared, nullptr, &sharedMissing);
            // The tools window opens its own connection to the same file: told once is enough.
            OpenDatabaseOrWarn(tools, nullptr, &toolsMissing);
        }
        SetPermissions(own.Path(), kWritableForAll);

        ASSERT_EQ(told.Texts(), QStringList{c.message.arg(DatabasePath())});
        EXPECT_EQ(told.prompts()[0].title, QStringLiteral("警告"));
        EXPECT_EQ(told.prompts()[0].icon, platform::Icon::Critical);
        EXPECT_TRUE(shellOfTheCase.opened.empty()) << "a new download would not mend it";
        EXPECT_EQ(sharedMissing, !c.serves);
        EXPECT_EQ(toolsMissing, !c.serves);
        EXPECT_EQ(shared.IsOpen(), c.serves);
        if (c.serves) {
            EXPECT_TRUE(shared.HasTable(QStringLiteral("keywords")));
        }
    }
}

// A file that is there but cannot be opened is told for what it is, once, and never as missing:
// the download page would have the user copy a fresh file over the only copy of their keywords.
TEST_F(OpenDatabaseOrWarnTest, AFileThatIsThereButCannotBeOpenedIsNeverToldAsMissing) {
    const auto overwrite = [](qint64 at, const QByteArray& bytes) {
        return [at, bytes](const TemporaryProgramFolder& f) {
            f.AddFreshDatabase();
            QFile file(f.FilePath(QStringLiteral("db.db")));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.seek(at);
            file.write(bytes);
        };
    };
    const struct {
        const char* what;
        std::function<void(const TemporaryProgramFolder&)> prepare;
        const char* told;
    } cases[] = {
        {"a text file",
         [](const TemporaryProgramFolder& f) {
             QFile file(f.FilePath(QStringLiteral("db.db")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("this is not a database file at all, just text that fills the header");
         },
         "数据库文件已损坏"},
        {"a zeroed header", overwrite(0, QByteArray(100, '\0')), "数据库文件已损坏"},
        {"a damaged table list", overwrite(4096 - 600, QByteArray(600, '\xA5')),
         "数据库文件已损坏"},
        {"a file in log mode in a read-only folder",
         [](const TemporaryProgramFolder& f) {
             f.AddFreshDatabase();
             ASSERT_EQ(
                 testing_support::OtherProgramQuery(f.FilePath(QStringLiteral("db.db")),
                                                    QStringLiteral("pragma journal_mode = wal")),
                 QStringLiteral("wal"));
             SetPermissions(f.Path(), kReadOnlyForAll);
         },
         "只读"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryProgramFolder own;
        SetPermissions(own.Path(), kWritableForAll);
        c.prepare(own);
        ScriptedPrompts told;
        RecordingShell shellOfTheCase;
        bool first = false, second = false;
        {
            testing_support::OrdinaryUserFileAccess user;
            platform::Connection shared, tools;
            OpenDatabaseOrWarn(shared, nullptr, &first);
            OpenDatabaseOrWarn(shared, nullptr, nullptr);  // the next window load
            OpenDatabaseOrWarn(tools, nullptr, &second);
        }
        SetPermissions(own.Path(), kWritableForAll);
        EXPECT_TRUE(first);
        EXPECT_TRUE(second);
        ASSERT_EQ(told.Texts().size(), 1) << told.Texts().join(u'|').toStdString();
        EXPECT_TRUE(told.Texts()[0].contains(QString::fromUtf8(c.told)))
            << told.Texts()[0].toStdString();
        EXPECT_TRUE(told.Texts()[0].contains(QDir::toNativeSeparators(DatabasePath())));
        EXPECT_EQ(told.prompts()[0].title, QStringLiteral("警告"));
        EXPECT_EQ(told.prompts()[0].icon, platform::Icon::Critical);
        EXPECT_TRUE(shellOfTheCase.opened.empty()) << "the download page was opened";
    }
}

// The open reads the same few pages whatever the file's size: pages damaged beyond the
// schema are not looked for, and the statement that meets them tells the damage.
TEST_F(OpenDatabaseOrWarnTest, DamagedPagesAreToldByTheStatementThatMeetsThem) {
    folder.AddFreshDatabase();
    {
        platform::Connection db;
        ASSERT_TRUE(db.Open(DatabasePath()));
        ASSERT_TRUE(db.Execute(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
            "insert into keywords (keys) select hex(randomblob(30)) from n")));
    }
    testing_support::DamagePages(DatabasePath());

    OpenDatabaseOrWarn(connection, nullptr, &missing);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(prompts.prompts().empty());
    EXPECT_FALSE(connection.Query(QStringLiteral("select count(*) from keywords")));
    EXPECT_EQ(connection.LastFailure(), platform::Failure::Damaged);
    EXPECT_TRUE(connection.LastError().startsWith(QStringLiteral("数据库文件已损坏")));
}

// Another program at work on db.db in log mode, with a row in its log.
std::unique_ptr<testing_support::OtherProgramSession> ProgramWithALog() {
    auto program = std::make_unique<testing_support::OtherProgramSession>(
        DatabasePath(), QStringList{QStringLiteral("pragma journal_mode = wal"),
                                    QStringLiteral("pragma wal_autocheckpoint = 0"),
                                    QStringLiteral("insert into keywords (keys) values ('日志')")});
    EXPECT_TRUE(program->Ready()) << program->Said().toStdString();
    return program;
}

// Leaves beside db.db the log of another program killed at work on it.
void LeaveALogOfAKilledProgram() {
    ProgramWithALog()->Kill();
}

// A log kept out of db.db at the open is told, with where it went: its rows are not in the
// database.
TEST_F(OpenDatabaseOrWarnTest, ALogSetAsideAtTheOpenIsToldWithWhereItWent) {
    TemporaryProgramFolder own;
    own.AddFreshDatabase();
    own.AddFreshDatabase(QStringLiteral("fresh.db"));
    ASSERT_NO_FATAL_FAILURE(LeaveALogOfAKilledProgram());
    ASSERT_TRUE(QFile::remove(DatabasePath()));
    ASSERT_TRUE(QFile::rename(own.FilePath(QStringLiteral("fresh.db")), DatabasePath()));
    ScriptedPrompts told;
    platform::Connection program;
    OpenDatabaseOrWarn(program, nullptr, nullptr);

    ASSERT_EQ(told.prompts().size(), 1u) << program.LastError().toStdString();
    ASSERT_EQ(program.SetAsideLogs().size(), 1);
    EXPECT_TRUE(told.LastText().contains(QStringLiteral("不属于它的日志文件")));
    EXPECT_TRUE(
        told.LastText().contains(QDir::toNativeSeparators(program.SetAsideLogs().value(0))));
    EXPECT_TRUE(QFile::exists(program.SetAsideLogs().value(0)));
    EXPECT_EQ(told.Last().icon, platform::Icon::Exclamation);
    EXPECT_TRUE(program.IsOpen());
}

// A run killed right after it set another file's log aside, before it could tell of it: the next
// start tells where the log went.
TEST_F(OpenDatabaseOrWarnTest, ALogAKilledRunSetAsideUntoldIsToldAtTheNextStart) {
    TemporaryProgramFolder own;
    own.AddFreshDatabase();
    own.AddFreshDatabase(QStringLiteral("fresh.db"));
    ASSERT_NO_FATAL_FAILURE(LeaveALogOfAKilledProgram());
    ASSERT_TRUE(QFile::remove(DatabasePath()));
    ASSERT_TRUE(QFile::rename(own.FilePath(QStringLiteral("fresh.db")), DatabasePath()));
    const testing_support::JobRun killed = testing_support::CutJob(DatabasePath())
                                               .Rows(0)
                                               .AtRename(QStringLiteral("kill -KILL $PPID"))
                                               .Run();
    ASSERT_FALSE(killed.ended) << killed.said.toStdString();
    const QString aside = DatabasePath() + QStringLiteral("-wal.stale");
    ASSERT_TRUE(QFile::exists(aside));

    ScriptedPrompts told;
    platform::Connection program;
    OpenDatabaseOrWarn(program, nullptr, nullptr);
    ASSERT_EQ(told.prompts().size(), 1u) << program.LastError().toStdString();
    EXPECT_TRUE(told.LastText().contains(QDir::toNativeSeparators(aside)))
        << told.LastText().toStdString();
    EXPECT_TRUE(program.IsOpen());
}

// Writes `lines` lines of text where db.db stood, or over it in place: a file that is no
// database.
void WriteText(const QString& path, int lines = 4) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QByteArray("this is no database, only text that fills its header\n").repeated(lines));
}

// A window whose load met a file it cannot use asks again at every row and keystroke: the
// answer comes from the last look, without a new open, until something changes at the path;
// then the file is looked at once more. Its commands tell why, the damage as damage.
TEST_F(OpenDatabaseOrWarnTest, ARefusedFileIsLookedAtAgainOnlyOnceSomethingChangesAtItsPath) {
    const QString damaged =
        QStringLiteral("数据库文件已损坏，本功能暂时被禁用！\r\n\r\n") + DamagedFileAdvice();
    const QString missingText = QStringLiteral("缺失数据库文件的情况下，本功能暂时被禁用！");
    const struct {
        const char* what;
        std::function<void(const TemporaryProgramFolder&)> change;
        bool serves;
        const QString& refusal;  // while it does not serve
    } cases[] = {
        {"a sound file put in its place",
         [](const TemporaryProgramFolder& f) {
             f.AddFreshDatabase(QStringLiteral("backup.db"));
             ASSERT_TRUE(QFile::remove(DatabasePath()));
             ASSERT_TRUE(QFile::rename(f.FilePath(QStringLiteral("backup.db")), DatabasePath()));
         },
         true, damaged},
        {"a sound file copied over it",
         [](const TemporaryProgramFolder& f) {
             f.AddFreshDatabase(QStringLiteral("backup.db"));
             ASSERT_TRUE(testing_support::OtherProgramOverwrite(
                 DatabasePath(), f.FilePath(QStringLiteral("backup.db"))));
         },
         true, damaged},
        {"other text written over it",
         [](const TemporaryProgramFolder&) { WriteText(DatabasePath(), 5); }, false, damaged},
        {"the file removed",
         [](const TemporaryProgramFolder&) { ASSERT_TRUE(QFile::remove(DatabasePath())); }, false,
         missingText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryProgramFolder own;
        WriteText(DatabasePath());
        ForgetSharedConnection();
        ScriptedPrompts told;
        bool windowMissing = false;
        OpenDatabaseOrWarn(SharedConnection(), nullptr, &windowMissing);
        ASSERT_TRUE(windowMissing);
        ASSERT_EQ(told.prompts().size(), 1u);

        {
            testing_support::FileOpens opens(DatabasePath());
            ASSERT_TRUE(opens.Watching());
            for (int row = 0; row < 100; ++row) ASSERT_TRUE(DatabaseStillMissing(windowMissing));
            EXPECT_TRUE(RefusedWithoutDatabase(windowMissing));
            EXPECT_EQ(opens.Count(), 0) << "opened again though nothing changed";
            EXPECT_EQ(told.LastText(), damaged);
            EXPECT_EQ(told.Last().icon, platform::Icon::Exclamation);
        }

        c.change(own);
        testing_support::FileOpens opens(DatabasePath());
        EXPECT_EQ(DatabaseStillMissing(windowMissing), !c.serves);
        EXPECT_EQ(SharedConnection().IsOpen(), c.serves);
        if (c.serves) continue;
        if (opens.Watching()) {
            EXPECT_GT(opens.Count(), 0) << "not looked at again";
        }
        const int looks = opens.Count();
        for (int row = 0; row < 100; ++row) ASSERT_TRUE(DatabaseStillMissing(windowMissing));
        EXPECT_EQ(opens.Count(), looks);
        EXPECT_TRUE(RefusedWithoutDatabase(windowMissing));
        EXPECT_EQ(told.LastText(), c.refusal);
        EXPECT_EQ(told.prompts().size(), 3u) << "the file's own notice was told once";
    }
}

// A killed job's journal beside another database copied over the old one, and beside it either
// another program's log too, or the live log of another program still at work on the old file:
// each log set aside is told with where it went, and the file opens at once.
TEST_F(OpenDatabaseOrWarnTest, EveryLogSetAsideIsToldWithWhereItWent) {
    for (const bool logLive : {false, true}) {
        SCOPED_TRACE(logLive ? "a live log held by another program" : "another program's log");
        TemporaryProgramFolder own;
        own.AddFreshDatabase();
        own.AddFreshDatabase(QStringLiteral("other.db"));
        // Commits of its own, so that its header tells it from the journal's file.
        for (const char* keyword : {"甲", "乙", "丙"}) {
            ASSERT_EQ(testing_support::OtherProgramQuery(
                          own.FilePath(QStringLiteral("other.db")),
                          QStringLiteral("insert into keywords (keys) values ('%1')")
                              .arg(QString::fromUtf8(keyword))),
                      QString());
        }
        ASSERT_NO_FATAL_FAILURE(LeaveAJournalOfAKilledJob());
        const QString journal = DatabasePath() + QStringLiteral("-journal");
        ASSERT_TRUE(QFile::rename(journal, own.FilePath(QStringLiteral("journal"))));
        const std::unique_ptr<testing_support::OtherProgramSession> logger = ProgramWithALog();
        if (!logLive) logger->Kill();
        ASSERT_TRUE(QFile::rename(DatabasePath(), own.FilePath(QStringLiteral("old.db"))));
        ASSERT_TRUE(QFile::rename(own.FilePath(QStringLiteral("other.db")), DatabasePath()));
        ASSERT_TRUE(QFile::rename(own.FilePath(QStringLiteral("journal")), journal));

        ScriptedPrompts told;
        platform::Connection program;
        program.SetLockWait(std::chrono::milliseconds(100));
        OpenDatabaseOrWarn(program, nullptr, nullptr);

        const QStringList logs = told.Texts().filter(QStringLiteral("日志文件"));
        ASSERT_EQ(logs.size(), 1) << told.Texts().join(u'|').toStdString();
        for (const QString& log : {journal, DatabasePath() + QStringLiteral("-wal")}) {
            EXPECT_FALSE(QFile::exists(log)) << log.toStdString();
            EXPECT_TRUE(logs[0].contains(QDir::toNativeSeparators(log + QStringLiteral(".stale"))))
                << logs[0].toStdString();
        }
        EXPECT_TRUE(program.IsOpen());
    }
}

// The log of a program killed in log mode, in a folder that takes no writes: its rows are read
// into db.db, but neither the log nor the file's mode can be undone there, so the file takes no
// save meanwhile and the log is told as the folder keeps it, never as another file's. Once the
// folder takes writes again the log is removed without a word, the file is one file again, in
// the journal's mode, and every row stays.
TEST_F(OpenDatabaseOrWarnTest, ALogMergedInAReadOnlyFolderKeepsSavesOutUntilTheFolderTakesWrites) {
    TemporaryProgramFolder own;
    SetPermissions(own.Path(), kWritableForAll);
    own.AddFreshDatabase();
    ASSERT_NO_FATAL_FAILURE(LeaveALogOfAKilledProgram());
    for (const QString& file : QDir(own.Path()).entryList(QDir::Files))
        SetPermissions(own.FilePath(file),
                       kWritableForAll & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    ScriptedPrompts told;
    for (const bool readOnlyFolder : {true, true, false}) {
        SetPermissions(own.Path(), readOnlyFolder ? kReadOnlyForAll : kWritableForAll);
        testing_support::OrdinaryUserFileAccess user;
        platform::Connection program;
        OpenDatabaseOrWarn(program, nullptr, nullptr);
        ASSERT_TRUE(program.IsOpen()) << program.LastError().toStdString();
        EXPECT_TRUE(program.SetAsideLogs().isEmpty());
        EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0).toInt(),
                  1);
        EXPECT_EQ(program.Execute(QStringLiteral("insert into keywords (keys) values ('又一个')")),
                  !readOnlyFolder)
            << program.LastError().toStdString();
        if (readOnlyFolder) {
            EXPECT_EQ(program.LastFailure(), platform::Failure::ReadOnly);
        }
    }
    SetPermissions(own.Path(), kWritableForAll);
    EXPECT_TRUE(told.Texts().filter(QStringLiteral("不属于它的日志文件")).isEmpty())
        << told.Texts().join(u'|').toStdString();
    EXPECT_EQ(QDir(own.Path()).entryList(QDir::Files), QStringList{QStringLiteral("db.db")});
    EXPECT_EQ(testing_support::OtherProgramQuery(DatabasePath(),
                                                 QStringLiteral("select count(*) from keywords")),
              QStringLiteral("2"));
    QFile file(DatabasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(20).mid(18), QByteArray("\x01\x01", 2)) << "left in the journal's mode";
}

// The indexes of table keywords that lead with `keys`.
QStringList KeywordIndexes(platform::Connection& connection) {
    QStringList names;
    connection.ReadRows(
        QStringLiteral("select list.name from pragma_index_list('keywords') as list, "
                       "pragma_index_info(list.name) as info "
                       "where info.seqno = 0 and info.name = 'keys'"),
        {}, [&names](const platform::RowReader& row) { names << row.Text(0); });
    return names;
}

// How the database finds a keyword's row: the query plan's detail.
QString KeywordLookupPlan(platform::Connection& connection) {
    const std::optional<platform::Recordset> plan = connection.Query(
        QStringLiteral("explain query plan select id from keywords where keys = ?"), {"x"});
    return plan ? plan->Text(QStringLiteral("detail")) : QString();
}

// Whether `plan` goes straight to the keyword through `index`: a plan that reads the whole index
// names it too.
bool SearchesIndex(const QString& plan, const QString& index) {
    for (const QString& form : {QStringLiteral("SEARCH keywords USING INDEX %1 (keys=?)"),
                                QStringLiteral("SEARCH keywords USING COVERING INDEX %1 (keys=?)")})
        if (plan == form.arg(index)) return true;
    return false;
}

// Opening db.db gives table keywords an index on keys when it has none, so that finding a
// keyword no longer reads the whole table; an index of the user's own on keys serves as well,
// unless it cannot serve a lookup by the keyword as written.
TEST_F(OpenDatabaseOrWarnTest, OpeningIndexesTheKeywordsOnceAndLookupsGoThroughTheIndex) {
    const struct {
        const char* what;
        const char* own;  // an index the file holds already, if any
        QStringList indexes;
        const char* searched;
    } cases[] = {
        {"a file without an index", nullptr, {QStringLiteral("keywords_keys")}, "keywords_keys"},
        {"a file with an index of its own on keys",
         "create index mine on keywords (keys, adddate)",
         {QStringLiteral("mine")},
         "mine"},
        {"a file with an index of its own on keys in another collation",
         "create index mine on keywords (keys collate nocase)",
         {QStringLiteral("keywords_keys"), QStringLiteral("mine")},
         "keywords_keys"},
        {"a file with an index of its own on some keys only",
         "create index mine on keywords (keys) where baidunum > 0",
         {QStringLiteral("keywords_keys"), QStringLiteral("mine")},
         "keywords_keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryProgramFolder own;
        own.AddFreshDatabase();
        if (c.own) {
            platform::Connection db;
            ASSERT_TRUE(db.Open(DatabasePath()));
            ASSERT_TRUE(db.Execute(QString::fromUtf8(c.own)));
        }
        for (int open = 0; open < 2; ++open) {
            platform::Connection connection;
            OpenDatabaseOrWarn(connection, nullptr, &missing);
            ASSERT_TRUE(connection.IsOpen());
            QStringList indexes = KeywordIndexes(connection);
            indexes.sort();
            EXPECT_EQ(indexes, c.indexes) << "open " << open;
            EXPECT_TRUE(SearchesIndex(KeywordLookupPlan(connection), QString::fromUtf8(c.searched)))
                << KeywordLookupPlan(connection).toStdString();
        }
    }
    EXPECT_FALSE(missing);
    EXPECT_TRUE(prompts.prompts().empty());
}

// A file that takes no write goes on without the index, without a word beyond its own
// message; the next open that can write gives it the index.
TEST_F(OpenDatabaseOrWarnTest, AReadOnlyFileServesWithoutTheIndexAndGetsItAtTheNextOpen) {
    TemporaryProgramFolder own;
    SetPermissions(own.Path(), kWritableForAll);
    own.AddFreshDatabase();
    SetPermissions(DatabasePath(), kReadOnlyForAll);
    {
        ScriptedPrompts told;
        platform::Connection connection;
        {
            testing_support::OrdinaryUserFileAccess user;
            OpenDatabaseOrWarn(connection, nullptr, &missing);
        }
        ASSERT_TRUE(connection.IsOpen());
        EXPECT_EQ(told.prompts().size(), 1u) << "the read-only message alone";
        EXPECT_TRUE(KeywordIndexes(connection).isEmpty());
    }
    SetPermissions(DatabasePath(), kWritableForAll);
    platform::Connection connection;
    OpenDatabaseOrWarn(connection, nullptr, &missing);
    EXPECT_EQ(KeywordIndexes(connection), QStringList{QStringLiteral("keywords_keys")});
}

int CountRows(platform::Connection& connection, const QString& table) {
    auto rows = connection.Query(QStringLiteral("select count(*) from ") + table);
    return rows ? rows->Field(0).toInt() : -1;
}

using CreateMissingTablesTest = testing_support::TestEnvironment;

TEST_F(CreateMissingTablesTest, CreatesExactlyTheMissingTablesAndKeepsTheRowsOfTheOthers) {
    platform::Connection connection;
    ASSERT_TRUE(connection.Open(DatabasePath()));
    CreateMissingTables(connection, kBootstrapTables);
    ASSERT_TRUE(connection.Execute(QStringLiteral("drop table prs")));
    ASSERT_TRUE(connection.Execute(QStringLiteral("insert into kwsetting (k1) values (?)"),
                                   {QStringLiteral("种子")}));
    ASSERT_TRUE(connection.Execute(QStringLiteral("insert into kwlist (kws) values (?)"),
                                   {QStringLiteral("词")}));

    CreateMissingTables(connection, kBootstrapTables);

    EXPECT_EQ(CountRows(connection, QStringLiteral("prs")), 0);
    EXPECT_EQ(CountRows(connection, QStringLiteral("kwsetting")), 1);
    EXPECT_EQ(CountRows(connection, QStringLiteral("kwlist")), 1);
    // Every new row gets an id of its own, as an identity column gives.
    ASSERT_TRUE(connection.Execute(QStringLiteral("insert into prs (urls) values (?)"), {"a"}));
    ASSERT_TRUE(connection.Execute(QStringLiteral("insert into prs (urls) values (?)"), {"b"}));
    auto ids =
        connection.Query(QStringLiteral("select count(distinct id) from prs where id is not null"));
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->Field(0).toInt(), 2);
}

using BootstrapSchemaTest = testing_support::TestEnvironment;

TEST_F(BootstrapSchemaTest, CompletesTheSharedDatabase) {
    OpenDatabaseOrWarn(SharedConnection(), nullptr, nullptr);

    BootstrapSchema();

    for (const QString& table : kBootstrapTables)
        EXPECT_TRUE(SharedConnection().HasTable(table)) << table.toStdString();
}

}  // namespace

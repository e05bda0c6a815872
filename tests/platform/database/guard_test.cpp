// What the user finds in db.db after another program acted on it under one of the program's
// jobs: a change of its mode or times leaves the job alone; a move, deletion or replacement is
// told as such, never as saved, and is seen at the job's next write, after which nothing more is
// written; whatever another program keeps at the path is left as it is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <functional>
#include <optional>

#include "platform/database/database.h"
#include "support/database_files.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/qt_printers.h"

namespace {

using testing_support::InsertKeywords;
using testing_support::OtherProgramQuery;
using testing_support::OtherProgramSession;

// Another program's job that has written many rows, some of them into the file itself.
const QString kOthersRows = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) insert into "
    "keywords (keys) select 'o' || i from n");

const QString kChangedText =
    QStringLiteral("数据库文件在软件运行期间被其他程序移动、删除、替换或改写");

class DatabaseGuard : public ::testing::Test {
  public:
    DatabaseGuard() { folder.AddFreshDatabase(); }

    QString Path(const char* name = "db.db") const {
        return folder.FilePath(QString::fromUtf8(name));
    }
    QByteArray Name(const char* name = "db.db") const { return QFile::encodeName(Path(name)); }
    QString Count(const char* name = "db.db") const {
        return OtherProgramQuery(Path(name), QStringLiteral("select count(*) from keywords"));
    }
    static QByteArray Bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // db.db afresh, opened by `program` with some rows, its page cache so small that a job's
    // pages go into the file long before it commits.
    void Begin(platform::Connection& program, int rows) {
        QFile::remove(Path());
        QFile::remove(Path("moved.db"));
        folder.AddFreshDatabase();
        ASSERT_TRUE(program.Open(Path()));
        ASSERT_TRUE(InsertKeywords(program, 0, rows));
        ASSERT_TRUE(program.Execute(QStringLiteral("pragma cache_size = 5")));
    }

    testing_support::TemporaryProgramFolder folder;
};

// A backup or sync tool that changes the file's mode (keeping it writable), its times or its
// extended attributes has not moved it: a job on either side of that goes on, and its rows are
// in the file at the path.
TEST_F(DatabaseGuard, AChangeOfModeOrTimesOrAttributesIsNoMove) {
    const struct {
        const char* name;
        std::function<bool(const char*)> change;
    } changes[] = {
        {"mode", [](const char* path) { return ::chmod(path, 0644) == 0; }},
        {"times",
         [](const char* path) {
             const timespec times[2] = {{1, 0}, {1, 0}};
             return ::utimensat(AT_FDCWD, path, times, 0) == 0;
         }},
        {"attribute",
         [](const char* path) { return ::setxattr(path, "user.backup", "done", 4, 0) == 0; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        platform::Connection program;
        Begin(program, 3);
        ASSERT_EQ(::chmod(Name().constData(), 0600), 0);
        {
            platform::WriteTransaction job(program);
            ASSERT_TRUE(job.Begun());
            ASSERT_TRUE(InsertKeywords(program, 3, 500));
            ASSERT_TRUE(QFile::exists(Path("db.db-journal"))) << "no page went into the file";
            ASSERT_TRUE(c.change(Name().constData()));
            EXPECT_TRUE(InsertKeywords(program, 503, 500)) << program.LastError().toStdString();
            ASSERT_TRUE(c.change(Name().constData()));
            EXPECT_TRUE(job.Commit()) << program.LastError().toStdString();
        }
        // Between two saves that are each their own transaction.
        ASSERT_TRUE(c.change(Name().constData()));
        EXPECT_TRUE(InsertKeywords(program, 1003, 1)) << program.LastError().toStdString();
        EXPECT_EQ(program.LastFailure(), platform::Failure::None);
        program.Close();
        EXPECT_EQ(Count(), QStringLiteral("1004"));
    }
}

// Another program changes db.db after a job read it but before the job's first page write, its
// pages all still in memory: the job writes none of them, whatever the file's header says, and is
// told of the change, never that it saved.
TEST_F(DatabaseGuard, AFileChangedBeforeTheJobsFirstPageWriteTakesNoneOfItsPages) {
    const struct {
        const char* name;
        const char* command;  // run by another program on the file "$0"
    } changes[] = {
        {"cut short past its first page", "truncate -s 4096 \"$0\""},
        {"grown past its end", "truncate -s +65536 \"$0\""},
        {"its version changed in place",
         "printf abcd | dd of=\"$0\" bs=1 seek=24 conv=notrunc status=none"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        folder.AddFreshDatabase();
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path()));
        ASSERT_TRUE(InsertKeywords(program, 0, 3));
        ASSERT_GT(QFile(Path()).size(), 4096);
        QByteArray left;
        {
            platform::WriteTransaction job(program);
            ASSERT_TRUE(job.Begun());
            ASSERT_TRUE(InsertKeywords(program, 3, 10));
            ASSERT_EQ(
                QProcess::execute(QStringLiteral("sh"),
                                  {QStringLiteral("-c"), QString::fromUtf8(c.command), Path()}),
                0);
            left = Bytes(Path());
            for (int i = 13; i < 20 && InsertKeywords(program, i, 1);) ++i;
            EXPECT_FALSE(job.Commit()) << "told as saved";
            EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
        }
        program.Close();
        EXPECT_EQ(Bytes(Path()), left) << "the job wrote into the file";
        EXPECT_FALSE(QFile::exists(Path("db.db-journal")));
    }
}

// A save that waits for another program's lock while db.db is moved, deleted or replaced goes
// into the file it had open: it is told as failed for that change, whether it was a statement of
// its own or a transaction, and whatever lock the other program held.
TEST_F(DatabaseGuard, ASaveThatWaitedWhileTheFileWasMovedAwayIsToldAsChanged) {
    const struct {
        const char* name;
        std::function<bool(DatabaseGuard&)> change;
        const char* countAtPath;  // what another program counts at the path afterwards
    } changes[] = {
        {"renamed, a new file put at the path",
         [](DatabaseGuard& t) {
             t.folder.AddFreshDatabase(QStringLiteral("new.db"));
             return QFile::rename(t.Path(), t.Path("moved.db")) &&
                    QFile::rename(t.Path("new.db"), t.Path());
         },
         "0"},
        {"renamed", [](DatabaseGuard& t) { return QFile::rename(t.Path(), t.Path("moved.db")); },
         "error: open: unable to open database file"},
        {"deleted", [](DatabaseGuard& t) { return QFile::remove(t.Path()); },
         "error: open: unable to open database file"},
    };
    const struct {
        const char* name;
        std::function<bool(platform::Connection&)> save;
    } saves[] = {
        {"insert", [](platform::Connection& db) { return InsertKeywords(db, 3, 1); }},
        {"update",
         [](platform::Connection& db) {
             return db.Execute(QStringLiteral("update keywords set monthrank = '9'")) &&
                    db.Query(QStringLiteral("select count(*) from keywords where monthrank = '9'"))
                            ->Field(0)
                            .toInt() == 3;
         }},
        {"transaction",
         [](platform::Connection& db) {
             platform::WriteTransaction job(db);
             return job.Begun() && InsertKeywords(db, 3, 1) && job.Commit();
         }},
    };
    for (const char* lock : {"begin exclusive", "begin immediate"}) {
        for (const auto& change : changes) {
            for (const auto& save : saves) {
                SCOPED_TRACE(testing::Message()
                             << save.name << " waiting on " << lock << ", " << change.name);
                platform::Connection program;
                Begin(program, 3);
                ASSERT_TRUE(program.Execute(QStringLiteral("update keywords set monthrank = '1'")));
                OtherProgramSession other(Path(), {QString::fromUtf8(lock)});
                ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
                bool changed = false;
                int waits = 0;
                platform::Connection::SetWaitNotice([&](platform::Wait what, bool waiting) {
                    if (what != platform::Wait::Lock || !waiting) return;
                    ++waits;
                    changed = change.change(*this);
                    other.End();
                });
                const bool saved = save.save(program);
                platform::Connection::SetWaitNotice({});

                ASSERT_EQ(waits, 1) << "the save did not wait for the other program";
                ASSERT_TRUE(changed);
                EXPECT_FALSE(saved) << "told as saved";
                EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
                EXPECT_EQ(program.LastError(), kChangedText);
                EXPECT_TRUE(program.LastFailureEndsWrites());
                program.Close();
                EXPECT_EQ(Count(), QString::fromUtf8(change.countAtPath));
                EXPECT_FALSE(QFile::exists(Path("db.db-journal")));
            }
        }
    }
}

// A file moved, deleted or replaced under a job is seen at the job's next page write, not only
// at its commit: no row goes in after that, and the job's journal no longer lies at the path.
// Whatever another program then keeps there, its own live journal among it, is left alone when
// the job is taken back and the program lets go of the file.
TEST_F(DatabaseGuard, AChangeIsSeenAtTheNextWriteAndAnotherProgramsJournalAtThePathIsLeftAlone) {
    const struct {
        const char* name;
        std::function<bool(DatabaseGuard&)> change;
    } changes[] = {
        {"renamed", [](DatabaseGuard& t) { return QFile::rename(t.Path(), t.Path("moved.db")); }},
        {"deleted", [](DatabaseGuard& t) { return QFile::remove(t.Path()); }},
        {"replaced",
         [](DatabaseGuard& t) {
             t.folder.AddFreshDatabase(QStringLiteral("new.db"));
             return ::rename(t.Name("new.db").constData(), t.Name().constData()) == 0;
         }},
    };
    // How many rows the job writes between two of its page writes, at most.
    constexpr int kRowsPerPageWrite = 200;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        platform::Connection program;
        Begin(program, 3);
        std::optional<OtherProgramSession> other;
        QByteArray othersJournal;
        {
            platform::WriteTransaction job(program);
            ASSERT_TRUE(job.Begun());
            ASSERT_TRUE(InsertKeywords(program, 3, 500));
            ASSERT_TRUE(QFile::exists(Path("db.db-journal"))) << "no page went into the file";
            ASSERT_TRUE(c.change(*this));
            int after = 0;
            while (after < 2000 && InsertKeywords(program, 503 + after, 1)) ++after;
            EXPECT_LT(after, kRowsPerPageWrite) << "the job went on past its next page write";
            EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
            EXPECT_FALSE(InsertKeywords(program, 3000, 1)) << "a row went in after the change";
            EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
            EXPECT_FALSE(QFile::exists(Path("db.db-journal"))) << "the job's journal lies there";

            if (!QFile::exists(Path())) folder.AddFreshDatabase();
            other.emplace(Path(), QStringList{QStringLiteral("pragma cache_size = 5"),
                                              QStringLiteral("begin"), kOthersRows});
            ASSERT_TRUE(other->Ready()) << other->Said().toStdString();
            QFile journal(Path("db.db-journal"));
            ASSERT_TRUE(journal.open(QIODevice::ReadOnly)) << "the other program keeps no journal";
            othersJournal = journal.readAll();
            EXPECT_FALSE(job.Commit());
            EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
        }
        program.Close();
        QFile journal(Path("db.db-journal"));
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly)) << "another program's journal was deleted";
        EXPECT_EQ(journal.readAll(), othersJournal) << "another program's journal was written";
        other.reset();
        EXPECT_EQ(Count(), QStringLiteral("0"));
        if (QFile::exists(Path("moved.db"))) {
            EXPECT_EQ(Count("moved.db"), QStringLiteral("3"));
        }
    }
}

}  // namespace

// db.db and its journal moved away together under a job, a new file put at the path and another
// program's job on it under way: the program's job, told of the move, leaves that program's
// journal as it is, and takes its own rows back in the file it wrote them to.
TEST_F(DatabaseGuard, AFileMovedWithItsJournalLeavesTheJournalThatTookItsPlaceAlone) {
    platform::Connection program;
    Begin(program, 3);
    {
        platform::WriteTransaction job(program);
        ASSERT_TRUE(job.Begun());
        ASSERT_TRUE(InsertKeywords(program, 3, 500));
        ASSERT_TRUE(QFile::rename(Path(), Path("moved.db")));
        ASSERT_TRUE(QFile::rename(Path("db.db-journal"), Path("moved.db-journal")));
        folder.AddFreshDatabase();
        OtherProgramSession other(Path(), {QStringLiteral("pragma cache_size = 5"),
                                           QStringLiteral("begin"), kOthersRows});
        ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
        const QByteArray othersJournal = Bytes(Path("db.db-journal"));
        ASSERT_FALSE(othersJournal.isEmpty());

        for (int i = 503; i < 2000 && InsertKeywords(program, i, 1);) ++i;
        EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
        EXPECT_FALSE(job.Commit());
        program.Close();
        EXPECT_EQ(Bytes(Path("db.db-journal")), othersJournal) << "another's journal was touched";
    }
    EXPECT_EQ(Count(), QStringLiteral("0"));
    EXPECT_EQ(Count("moved.db"), QStringLiteral("3"));
}

// db.db moved away under a long job, and another database put at the path with the journal its
// killed job left: that journal is the file's at the path. The long job's next read goes on in the
// file it began on and leaves the journal as it lies, neither judged against the moved file nor set
// aside nor played into it; once the job has ended, the next statement takes the file at the path,
// which its own journal rolls back.
TEST_F(DatabaseGuard, AFileMovedUnderALongJobLeavesTheJournalAtThePathToTheFileThere) {
    platform::Connection program;
    Begin(program, 3);
    // A history of its own, which its header tells.
    folder.AddFreshDatabase(QStringLiteral("other.db"));
    for (int commit = 0; commit < 20; ++commit)
        ASSERT_EQ(OtherProgramQuery(Path("other.db"),
                                    QStringLiteral("insert into keywords (keys) values ('其他')")),
                  QString());
    {
        OtherProgramSession job(Path("other.db"), {QStringLiteral("pragma cache_size = 5"),
                                                   QStringLiteral("begin"), kOthersRows});
        ASSERT_TRUE(job.Ready()) << job.Said().toStdString();
        job.Kill();
    }
    const QByteArray othersJournal = Bytes(Path("other.db-journal"));
    ASSERT_FALSE(othersJournal.isEmpty()) << "the killed job left no journal";
    const QString keywords = QStringLiteral("select count(*) from keywords");
    {
        const platform::LongJob run(program);
        ASSERT_TRUE(InsertKeywords(program, 3, 1));
        ASSERT_TRUE(QFile::rename(Path(), Path("moved.db")));
        ASSERT_TRUE(QFile::rename(Path("other.db"), Path()));
        ASSERT_TRUE(QFile::rename(Path("other.db-journal"), Path("db.db-journal")));
        const std::optional<platform::Recordset> read = program.Query(keywords);
        ASSERT_TRUE(read) << program.LastError().toStdString();
        EXPECT_EQ(read->Field(0).toInt(), 4);
        EXPECT_TRUE(Bytes(Path("db.db-journal")) == othersJournal)
            << "the journal at the path was touched";
        EXPECT_TRUE(program.SetAsideLogs().isEmpty())
            << program.SetAsideLogs().join(u' ').toStdString();
    }
    EXPECT_EQ(program.Query(keywords)->Field(0).toInt(), 20) << "not rolled back";
    EXPECT_TRUE(program.SetAsideLogs().isEmpty())
        << program.SetAsideLogs().join(u' ').toStdString();
    program.Close();
    EXPECT_FALSE(QFile::exists(Path("db.db-journal")));
    EXPECT_EQ(Count(), QStringLiteral("20"));
    EXPECT_EQ(Count("moved.db"), QStringLiteral("4"));
    EXPECT_EQ(OtherProgramQuery(Path("moved.db"), QStringLiteral("pragma integrity_check")),
              QStringLiteral("ok"));
}

// After a job was told that its file was replaced, the program saves into the file at the path,
// while another of its connections still has the old file open: each save is kept whole, with
// no journal of it left at the path for the next program to take back.
TEST_F(DatabaseGuard, SavesIntoTheNewFileAreKeptWhileTheOldOneIsStillOpen) {
    platform::Connection program;
    Begin(program, 3);
    platform::Connection window;
    ASSERT_TRUE(window.Open(Path()));
    folder.AddFreshDatabase(QStringLiteral("new.db"));
    {
        platform::WriteTransaction job(program);
        ASSERT_TRUE(job.Begun());
        ASSERT_TRUE(InsertKeywords(program, 3, 500));
        ASSERT_EQ(::rename(Name("new.db").constData(), Name().constData()), 0);
        for (int i = 503; i < 2000 && InsertKeywords(program, i, 1);) ++i;
        EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
    }
    {
        platform::WriteTransaction job(program);
        ASSERT_TRUE(job.Begun()) << program.LastError().toStdString();
        ASSERT_TRUE(InsertKeywords(program, 0, 1) && job.Commit())
            << program.LastError().toStdString();
    }
    for (int i = 1; i < 3; ++i) {
        ASSERT_TRUE(InsertKeywords(program, i, 1)) << program.LastError().toStdString();
        EXPECT_FALSE(QFile::exists(Path("db.db-journal"))) << "a save's journal was left";
    }
    EXPECT_EQ(Count(), QStringLiteral("3"));
    EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0).toInt(), 3);
}

// While another connection of the program keeps the file open, a job of the first is told its
// file moved away, and the file is put back: each later save is kept whole, told as saved, with
// no journal of it left at the path for whoever opens the file next to take back.
TEST_F(DatabaseGuard, SavesAfterAMoveUnderAJobAreKeptWhileAnotherConnectionKeepsTheFile) {
    platform::Connection program;
    Begin(program, 3);
    platform::Connection window;
    ASSERT_TRUE(window.Open(Path()));
    {
        platform::WriteTransaction job(program);
        ASSERT_TRUE(job.Begun());
        ASSERT_TRUE(InsertKeywords(program, 3, 500));
        ASSERT_TRUE(QFile::rename(Path(), Path("moved.db")));
        for (int i = 503; i < 2000 && InsertKeywords(program, i, 1);) ++i;
        EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
        ASSERT_TRUE(QFile::rename(Path("moved.db"), Path()));
    }
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(InsertKeywords(program, i, 1)) << program.LastError().toStdString();
        EXPECT_FALSE(QFile::exists(Path("db.db-journal"))) << "a save's journal was left";
    }
    {
        platform::WriteTransaction job(program);
        EXPECT_TRUE(job.Begun() && InsertKeywords(program, 6, 2) && job.Commit())
            << program.LastError().toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("db.db-journal"))) << "a save's journal was left";
    EXPECT_EQ(Count(), QStringLiteral("8"));
}

// While another connection of the program keeps the file open, a backup is copied over it in
// place under a job of the first: the job is told of the change and writes nothing more into the
// backup, and each later save goes into the file as it stands, kept whole, with no journal of it
// left at the path for whoever opens the file next to take back.
TEST_F(DatabaseGuard, SavesAfterACopyOverTheFileUnderAJobAreKeptWhileAnotherConnectionKeepsIt) {
    platform::Connection program;
    Begin(program, 3);
    platform::Connection window;
    ASSERT_TRUE(window.Open(Path()));
    ASSERT_TRUE(QFile::copy(Path(), Path("backup.db")));
    {
        platform::WriteTransaction job(program);
        ASSERT_TRUE(job.Begun());
        ASSERT_TRUE(InsertKeywords(program, 3, 500));
        ASSERT_TRUE(QFile::exists(Path("db.db-journal"))) << "no page went into the file";
        ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path(), Path("backup.db")));
        for (int i = 503; i < 2000 && InsertKeywords(program, i, 1);) ++i;
        EXPECT_FALSE(job.Commit());
        EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
    }
    EXPECT_EQ(Bytes(Path()), Bytes(Path("backup.db"))) << "the job wrote into the backup";
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(InsertKeywords(program, i, 1)) << program.LastError().toStdString();
        EXPECT_FALSE(QFile::exists(Path("db.db-journal"))) << "a save's journal was left";
    }
    EXPECT_EQ(Count(), QStringLiteral("6"));
}

// Each failure a job can meet, in the user's words, and whether the job saves anything more
// after it: not when every later save would fail alike.
TEST_F(DatabaseGuard, EachFailureIsToldByItsCauseAndSaysWhetherTheJobGoesOn) {
    const QString insert = QStringLiteral("insert into keywords (keys) values ('词')");
    const struct {
        const char* name;
        std::function<bool(DatabaseGuard&, platform::Connection&)> fail;
        platform::Failure failure;
        const char* text;
        bool endsWrites;
    } cases[] = {
        {"locked",
         [&](DatabaseGuard& t, platform::Connection& db) {
             OtherProgramSession other(t.Path(), {QStringLiteral("begin exclusive")});
             db.SetLockWait(std::chrono::milliseconds(50));
             return other.Ready() && !db.Execute(insert);
         },
         platform::Failure::Locked, "数据库文件正被其他程序占用", true},
        {"moved",
         [&](DatabaseGuard& t, platform::Connection& db) {
             return QFile::rename(t.Path(), t.Path("moved.db")) && !db.Execute(insert);
         },
         platform::Failure::Changed, "数据库文件在软件运行期间被其他程序移动、删除、替换或改写",
         true},
        {"missing",
         [&](DatabaseGuard& t, platform::Connection& db) {
             return QFile::remove(t.Path()) && !db.Open(t.Path());
         },
         platform::Failure::Missing, "找不到数据库文件", true},
        {"written over with other bytes",
         [&](DatabaseGuard& t, platform::Connection& db) {
             QFile garbage(t.Path("garbage"));
             if (!garbage.open(QIODevice::WriteOnly) ||
                 garbage.write(QByteArray(8192, 'x')) != 8192)
                 return false;
             garbage.close();
             return testing_support::OtherProgramOverwrite(t.Path(), t.Path("garbage")) &&
                    !db.Execute(insert);
         },
         platform::Failure::Damaged,
         "数据库文件已损坏：它已不是数据库文件（被清空或被其他内容覆盖）", true},
        {"emptied by another program",
         [&](DatabaseGuard& t, platform::Connection& db) {
             return QProcess::execute(QStringLiteral("truncate"),
                                      {QStringLiteral("-s"), QStringLiteral("0"), t.Path()}) == 0 &&
                    !db.Execute(insert);
         },
         platform::Failure::Damaged,
         "数据库文件已损坏：它已不是数据库文件（被清空或被其他内容覆盖）", true},
        {"read-only",
         [&](DatabaseGuard&, platform::Connection& db) {
             return db.Execute(QStringLiteral("pragma query_only = 1")) && !db.Execute(insert);
         },
         platform::Failure::ReadOnly, "数据库文件或它所在的文件夹是只读的", true},
        {"disk full",
         [&](DatabaseGuard&, platform::Connection& db) {
             return db.Execute(QStringLiteral("pragma max_page_count = 1")) &&
                    !db.Execute(QStringLiteral("insert into keywords (keys) select "
                                               "hex(randomblob(5000))"));
         },
         platform::Failure::DiskFull, "磁盘已满，数据库文件无法写入", false},
        {"no such table",
         [&](DatabaseGuard&, platform::Connection& db) {
             return !db.Execute(QStringLiteral("insert into nowhere values (1)"));
         },
         platform::Failure::Other, "数据库操作失败\r\n详细信息：no such table: nowhere", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Connection program;
        Begin(program, 1);
        ASSERT_TRUE(c.fail(*this, program));
        EXPECT_EQ(program.LastFailure(), c.failure);
        EXPECT_EQ(program.LastError(), QString::fromUtf8(c.text));
        EXPECT_EQ(program.LastFailureEndsWrites(), c.endsWrites);
    }
}

// A log that comes beside db.db while the program has it open is judged as at a start, wherever
// the library would play it: another file's is set aside and told, and never played, whatever the
// job that meets it and whoever else reads the file meanwhile. Every other program is a process of
// its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "platform/database/database.h"
#include "support/cut_job.h"
#include "support/database_files.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/qt_printers.h"

namespace {

using testing_support::InsertKeywords;
using testing_support::OtherProgramQuery;
using testing_support::OtherProgramSession;

class LogsWhileOpen : public ::testing::Test {
  protected:
    LogsWhileOpen() {
        folder.AddFreshDatabase();
        folder.AddFreshDatabase(QStringLiteral("other.db"));
        // A history of its own, which its header tells.
        for (const char* keyword : {"甲", "乙", "丙"})
            EXPECT_EQ(OtherProgramQuery(Path("other.db"),
                                        QStringLiteral("insert into keywords (keys) values ('%1')")
                                            .arg(QString::fromUtf8(keyword))),
                      QString());
        platform::Connection::SetLogsSetAsideNotice(
            [this](const QStringList& logs) { told << logs; });
    }
    ~LogsWhileOpen() override { platform::Connection::SetLogsSetAsideNotice({}); }

    QString Path(const char* name = "db.db") const {
        return folder.FilePath(QString::fromUtf8(name));
    }
    static QByteArray Bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Query(const QString& sql) const { return OtherProgramQuery(Path(), sql); }

    // Leaves beside db.db, as `name`, the hot journal of another program's job on other.db, killed
    // after it had written its pages into that file: played into db.db, it would lay other.db's
    // pages over db.db's. Returns the journal's bytes.
    QByteArray PutAnotherFilesJournalBeside(const char* name = "db.db-journal") {
        {
            OtherProgramSession job(
                Path("other.db"),
                {QStringLiteral("pragma cache_size = 5"), QStringLiteral("begin"),
                 QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                "where i < 2000) insert into keywords (keys, parentkeys) select "
                                "'other' || i, hex(randomblob(60)) from n")});
            EXPECT_TRUE(job.Ready()) << job.Said().toStdString();
            job.Kill();
        }
        const QByteArray journal = Bytes(Path("other.db-journal"));
        EXPECT_GT(journal.size(), 0) << "the killed job left no journal";
        EXPECT_TRUE(QFile::rename(Path("other.db-journal"), Path(name)));
        return journal;
    }
    // The journal was set aside under a name of its own, whole, and told once.
    void ExpectSetAsideAndTold(const platform::Connection& program, const QByteArray& journal) {
        EXPECT_FALSE(QFile::exists(Path("db.db-journal")));
        ASSERT_EQ(program.SetAsideLogs().size(), 1);
        EXPECT_EQ(Bytes(program.SetAsideLogs()[0]), journal);
        EXPECT_EQ(told, program.SetAsideLogs());
    }

    testing_support::TemporaryProgramFolder folder;
    QStringList told;
};

// Between two jobs another database's hot journal comes beside the unchanged db.db. The next job,
// whatever it is, meets it as the library looks for a journal: the journal is set aside and told,
// db.db holds none of the other database's pages, stays sound, and holds every row told saved.
TEST_F(LogsWhileOpen, AnotherFilesJournalThatComesBetweenJobsIsSetAsideByTheNextJob) {
    const struct {
        const char* name;
        std::function<bool(platform::Connection&)> job;
        int saved;
    } jobs[] = {
        {"a submit",
         [](platform::Connection& db) {
             platform::WriteTransaction submit(db);
             return submit.Begun() && InsertKeywords(db, 100, 50) && submit.Commit();
         },
         50},
        {"a save of its own", [](platform::Connection& db) { return InsertKeywords(db, 100, 1); },
         1},
        {"a read",
         [](platform::Connection& db) {
             return db.Query(QStringLiteral("select count(*) from keywords")).has_value();
         },
         0},
        {"a long job's save",
         [](platform::Connection& db) {
             const platform::LongJob run(db);
             return InsertKeywords(db, 100, 2);
         },
         2},
    };
    for (const auto& c : jobs) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        folder.AddFreshDatabase();
        told.clear();
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        ASSERT_TRUE(InsertKeywords(program, 0, 5));
        const QByteArray journal = PutAnotherFilesJournalBeside();
        EXPECT_TRUE(c.job(program)) << program.LastError().toStdString();
        ExpectSetAsideAndTold(program, journal);
        program.Close();
        EXPECT_EQ(Query(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(Query(QStringLiteral("select count(*) from keywords")),
                  QString::number(5 + c.saved));
        EXPECT_EQ(Query(QStringLiteral("select count(*) from keywords where keys like 'other%'")),
                  QStringLiteral("0"));
        for (const QString& aside : program.SetAsideLogs()) QFile::remove(aside);
    }
}

// Another program reads db.db, its read transaction held, while another file's journal lies beside
// it: the program does not wait for the reader to play the journal, neither at its open nor at a
// job after the reader has let go. It sets it aside at once, db.db as it was.
TEST_F(LogsWhileOpen, AnotherFilesJournalIsNeverPlayedOnceAReaderLetsGo) {
    ASSERT_EQ(Query(QStringLiteral("insert into keywords (keys) values ('原有')")), QString());
    const QByteArray before = Bytes(Path());
    OtherProgramSession reader(
        Path(), {QStringLiteral("begin"), QStringLiteral("select count(*) from keywords")});
    ASSERT_TRUE(reader.Ready()) << reader.Said().toStdString();
    const QByteArray journal = PutAnotherFilesJournalBeside();
    platform::Connection program;
    program.SetLockWait(std::chrono::milliseconds(200));
    const bool opened = program.Open(Path());
    const QString failure = program.LastError();
    const std::optional<platform::Recordset> rows =
        program.Query(QStringLiteral("select count(*) from keywords"));
    EXPECT_EQ(Bytes(Path()), before) << "played while the reader held the file";
    reader.End();
    ASSERT_TRUE(opened) << failure.toStdString();
    ASSERT_TRUE(rows.has_value()) << program.LastError().toStdString();
    EXPECT_EQ(rows->Field(0).toInt(), 1);
    EXPECT_TRUE(program.Query(QStringLiteral("select count(*) from keywords")).has_value());
    ExpectSetAsideAndTold(program, journal);
    program.Close();
    EXPECT_EQ(Bytes(Path()), before) << "played once the reader let go";
}

// Another program holds db.db's write lock, writing nothing, while another database's journal comes
// beside the file: the program reads meanwhile, and its save may wait for the lock. Once that
// program lets go, the journal is met as at any other moment, whoever held the file when it was
// first seen: set aside and told, never played. db.db stays sound with every row told saved.
TEST_F(LogsWhileOpen, AnotherFilesJournalMetUnderAnotherProgramsLockIsSetAsideOnceItLetsGo) {
    const QString count = QStringLiteral("select count(*) from keywords");
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    ASSERT_TRUE(InsertKeywords(program, 0, 5));
    program.SetLockWait(std::chrono::milliseconds(200));
    OtherProgramSession holder(Path(), {QStringLiteral("begin immediate")});
    ASSERT_TRUE(holder.Ready()) << holder.Said().toStdString();
    const QByteArray journal = PutAnotherFilesJournalBeside();
    int saved = 5;
    const std::optional<platform::Recordset> whileHeld = program.Query(count);
    ASSERT_TRUE(whileHeld.has_value()) << program.LastError().toStdString();
    EXPECT_EQ(whileHeld->Field(0).toInt(), saved);
    if (InsertKeywords(program, 5, 1)) {
        ++saved;
    } else {
        EXPECT_EQ(program.LastFailure(), platform::Failure::Locked)
            << program.LastError().toStdString();
    }
    holder.End();

    const std::optional<platform::Recordset> afterwards = program.Query(count);
    ASSERT_TRUE(afterwards.has_value()) << program.LastError().toStdString();
    EXPECT_EQ(afterwards->Field(0).toInt(), saved);
    EXPECT_TRUE(InsertKeywords(program, 6, 1)) << program.LastError().toStdString();
    ExpectSetAsideAndTold(program, journal);
    program.Close();
    EXPECT_EQ(Query(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(Query(count), QString::number(saved + 1));
    EXPECT_EQ(
        Query(QStringLiteral("select count(*) from keywords where keys in ('甲', '乙', '丙')")),
        QStringLiteral("0"));
}

// A start beside db.db's own hot journal, left by a job of the program killed right after the
// first page of its commit. The library looks for the journal, takes its exclusive lock on the
// file and looks again before it opens the journal to play it: another file's journal renamed over
// the own one in between is judged for what it is, the program's own lock taken for nobody's, and
// is set aside; db.db stays sound with its rows. The tests run as root, where the library gives the
// journal the file's owner at each open of it, which changes the journal's time: the own journal
// is still played, and db.db stands as before the job.
TEST_F(LogsWhileOpen, AJournalSwappedAsTheLibraryTakesItsExclusiveLockAtAStartIsJudgedAgain) {
    ASSERT_EQ(Query(QStringLiteral("insert into keywords (keys) values ('一'), ('二'), ('三')")),
              QString());
    ASSERT_TRUE(QFile::copy(Path(), Path("before.db")));
    const QByteArray otherJournal = PutAnotherFilesJournalBeside("other journal");
    const struct {
        const char* name;
        QString atLock;
        bool setAside;
    } cases[] = {
        {"its own journal", {}, false},
        {"another file's journal renamed over it",
         QStringLiteral("mv '%1' '%2'").arg(Path("other journal"), Path("db.db-journal")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        ASSERT_TRUE(QFile::copy(Path("before.db"), Path()));
        const testing_support::JobRun killed = testing_support::CutJob(Path())
                                                   .Rows(1)
                                                   .AtOffset(0)
                                                   .After(1, QStringLiteral("kill -KILL $PPID"))
                                                   .Run();
        ASSERT_FALSE(killed.ended) << "the job was not killed";
        ASSERT_GT(QFile(Path("db.db-journal")).size(), 0) << "the killed job left no journal";

        const testing_support::JobRun start =
            testing_support::CutJob(Path()).Rows(0).AtExclusiveLock(c.atLock).Run();
        EXPECT_EQ(start.said, QStringLiteral("opened"));
        EXPECT_FALSE(QFile::exists(Path("db.db-journal")));
        EXPECT_EQ(Query(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(Query(QStringLiteral("select group_concat(keys, ' ') from keywords")),
                  QStringLiteral("一 二 三"));
        const QStringList setAside =
            QDir(folder.Path()).entryList({QStringLiteral("db.db-journal.stale*")});
        if (c.setAside) {
            ASSERT_EQ(setAside.size(), 1);
            EXPECT_EQ(Bytes(folder.FilePath(setAside[0])), otherJournal);
        } else {
            EXPECT_EQ(setAside, QStringList());
            EXPECT_EQ(Bytes(Path()), Bytes(Path("before.db"))) << "not rolled back";
        }
    }
}

}  // namespace

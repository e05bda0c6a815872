// The database file among other programs: they read it, lock it, replace it, or leave their
// logs beside it, each in a process of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <optional>

#include "platform/database/database.h"
#include "support/database_files.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/qt_printers.h"
#include "support/temporary_folder.h"

namespace {

using testing_support::InsertKeywords;
using testing_support::LeaveALogOfAKilledProgram;
using testing_support::OtherProgramQuery;
using testing_support::OtherProgramSession;

constexpr std::chrono::milliseconds kShortLockWait{200};

class DatabaseAmongOtherPrograms : public ::testing::Test {
  protected:
    DatabaseAmongOtherPrograms() { folder.AddFreshDatabase(); }

    QString Path(const QString& name = QStringLiteral("db.db")) const {
        return folder.FilePath(name);
    }
    QString Path(const char* name) const { return Path(QString::fromUtf8(name)); }
    QString CountSeenByAnotherProgram() const {
        return OtherProgramQuery(Path(), QStringLiteral("select count(*) from keywords"));
    }
    // The file `name` put where db.db stood, as a user restores a copy.
    void PutInPlaceOfTheFile(const QString& name) const {
        ASSERT_TRUE(QFile::remove(Path()));
        ASSERT_TRUE(QFile::rename(Path(name), Path()));
    }
    QString IntegritySeenByAnotherProgram() const {
        return OtherProgramQuery(Path(), QStringLiteral("pragma integrity_check"));
    }

    testing_support::TemporaryProgramFolder folder;
};

// A second connection of the program to the file (a window that opened its own) must leave the
// first one's locks alone: another program that reads the file in between would otherwise take
// the log for abandoned, fold it in and delete it, and the rows written after that are lost.
TEST_F(DatabaseAmongOtherPrograms, RowsWrittenAfterASecondOpeningAndAnotherProgramsReadAreKept) {
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    ASSERT_TRUE(InsertKeywords(program, 0, 10));
    {
        platform::Connection second;
        ASSERT_TRUE(second.Open(Path()));
        EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("10"));
        ASSERT_TRUE(InsertKeywords(program, 10, 16));
        {
            OtherProgramSession exclusive(Path(), {QStringLiteral("begin exclusive")});
            ASSERT_TRUE(exclusive.Ready()) << exclusive.Said().toStdString();
            program.SetLockWait(kShortLockWait);
            EXPECT_FALSE(InsertKeywords(program, 26, 1)) << "wrote under another's lock";
            EXPECT_EQ(program.LastFailure(), platform::Failure::Locked);
        }
    }
    program.Close();
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("26"));
    EXPECT_EQ(IntegritySeenByAnotherProgram(), QStringLiteral("ok"));
}

// A file that another program holds at the open is not given up: the next statement tries
// again, once, without waiting, and the file serves as soon as the other program lets go.
TEST_F(DatabaseAmongOtherPrograms, AFileHeldAtTheOpenServesOnceTheOtherProgramLetsGo) {
    platform::Connection program;
    program.SetLockWait(kShortLockWait);
    {
        OtherProgramSession exclusive(Path(),
                                      {QStringLiteral("begin exclusive"),
                                       QStringLiteral("insert into keywords (keys) values ('x')")});
        ASSERT_TRUE(exclusive.Ready()) << exclusive.Said().toStdString();
        EXPECT_FALSE(program.Open(Path()));
        EXPECT_EQ(program.LastFailure(), platform::Failure::Locked);
        EXPECT_TRUE(program.OpenPending());
        const int waits = program.LockWaits();
        EXPECT_FALSE(program.Query(QStringLiteral("select count(*) from keywords")));
        EXPECT_EQ(program.LockWaits(), waits) << "a retry held up the window";
    }
    ASSERT_TRUE(InsertKeywords(program, 0, 3)) << program.LastError().toStdString();
    EXPECT_FALSE(program.OpenPending());
    program.Close();
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("3")) << "the other's row rolled back";
}

// A file moved, deleted or replaced while the program has it open takes no more writes: they
// would go into a file nobody will see again. The write after that failure opens the file that
// stands at the path then.
TEST_F(DatabaseAmongOtherPrograms, AFileMovedAwayTakesNoWritesAndTheNextWriteOpensTheNewFile) {
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    ASSERT_TRUE(InsertKeywords(program, 0, 5));
    folder.AddFreshDatabase(QStringLiteral("copy.db"));
    ASSERT_TRUE(QFile::rename(Path(), Path(QStringLiteral("moved.db"))));

    EXPECT_FALSE(program.BeginWrite());
    EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
    EXPECT_TRUE(program.LastFailureEndsWrites());
    EXPECT_FALSE(InsertKeywords(program, 5, 1));
    EXPECT_EQ(program.LastFailure(), platform::Failure::Missing) << "no file stands at the path";

    ASSERT_TRUE(QFile::rename(Path(QStringLiteral("copy.db")), Path()));
    // Another program on the new file meets none of the moved file's rows.
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("0"));
    // Nor does the program: once the move was told, it reads the file at the path too.
    EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0).toInt(), 0);
    ASSERT_TRUE(InsertKeywords(program, 5, 1)) << program.LastError().toStdString();
    program.Close();
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("1"));
    EXPECT_EQ(OtherProgramQuery(Path(QStringLiteral("moved.db")),
                                QStringLiteral("select count(*) from keywords")),
              QStringLiteral("5"))
        << "what was saved before the move stays in the moved file";
}

// db.db replaced between two jobs, as a file manager or a restore tool does it (a copy moved over
// the path) or written over in place: the next job, a save or a read, takes the file that stands
// at the path as it stands, without a failure; the file moved away keeps what was saved into it.
TEST_F(DatabaseAmongOtherPrograms, AFileReplacedBetweenTwoJobsIsTakenByTheNextJob) {
    const struct {
        const char* name;
        std::function<void()> replace;  // with "backup.db"
        bool movedAway;
    } replacements[] = {
        {"a copy renamed over it",
         [this] {
             ASSERT_TRUE(QFile::copy(Path("backup.db"), Path("new.db")));
             ASSERT_TRUE(QFile::rename(Path(), Path("moved.db")));
             ASSERT_TRUE(QFile::rename(Path("new.db"), Path()));
         },
         true},
        {"written over in place",
         [this] { ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path(), Path("backup.db"))); },
         false},
    };
    const struct {
        const char* name;
        std::function<bool(platform::Connection&)> job;
        int rowsAdded;
    } jobs[] = {
        {"a transaction",
         [](platform::Connection& db) {
             platform::WriteTransaction job(db);
             return job.Begun() && InsertKeywords(db, 100, 2) && job.Commit();
         },
         2},
        {"a save of its own", [](platform::Connection& db) { return InsertKeywords(db, 100, 1); },
         1},
        {"a long job",
         [](platform::Connection& db) {
             const platform::LongJob run(db);
             return InsertKeywords(db, 100, 2);
         },
         2},
        {"a read",
         [](platform::Connection& db) {
             const std::optional<platform::Recordset> count =
                 db.Query(QStringLiteral("select count(*) from keywords"));
             return count && count->Field(0).toInt() == 1;
         },
         0},
    };
    for (const auto& replacement : replacements) {
        for (const auto& job : jobs) {
            SCOPED_TRACE(testing::Message() << job.name << " after " << replacement.name);
            QFile::remove(Path());
            QFile::remove(Path("moved.db"));
            QFile::remove(Path("backup.db"));
            folder.AddFreshDatabase();
            ASSERT_EQ(OtherProgramQuery(Path(), QStringLiteral("insert into keywords (keys) values "
                                                               "('备份里的')")),
                      QString());
            ASSERT_TRUE(QFile::copy(Path(), Path("backup.db")));
            platform::Connection program;
            ASSERT_TRUE(program.Open(Path()));
            ASSERT_TRUE(InsertKeywords(program, 0, 5));
            ASSERT_NO_FATAL_FAILURE(replacement.replace());

            EXPECT_TRUE(job.job(program)) << program.LastError().toStdString();
            EXPECT_EQ(program.LastFailure(), platform::Failure::None);
            program.Close();
            EXPECT_EQ(CountSeenByAnotherProgram(), QString::number(1 + job.rowsAdded));
            EXPECT_EQ(IntegritySeenByAnotherProgram(), QStringLiteral("ok"));
            if (replacement.movedAway) {
                EXPECT_EQ(OtherProgramQuery(Path("moved.db"),
                                            QStringLiteral("select count(*) from keywords")),
                          QStringLiteral("6"));
            }
        }
    }
}

// db.db replaced while a long job goes on (a run that saves rows as it finds them): moved away
// and another file put at the path, or another file copied over it in place, smaller, of the same
// length or larger. Every later save of the job fails as changed, a read between them or not, and
// none goes into the replacement; no failure is told as damage. The job's reads stay in the file
// it began on where that file still is. Once the job has ended, the next job takes the file at the
// path; a long job begun after the replacement begins on it.
TEST_F(DatabaseAmongOtherPrograms, AFileReplacedDuringALongJobFailsItsWritesUntilItEnds) {
    const QString many = QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) insert into "
        "keywords (keys, parentkeys) select '其他' || i, hex(randomblob(60)) from n");
    const QString keywords = QStringLiteral("select count(*) from keywords");
    const struct {
        const char* name;
        std::function<void()> replace;
        const char* replacement;  // what stands at the path then, as it was made
        bool readsTheOldFile;
    } replacements[] = {
        {"moved away, another file put at the path",
         [this] {
             ASSERT_TRUE(QFile::rename(Path(), Path("moved.db")));
             ASSERT_TRUE(QFile::rename(Path("smaller.db"), Path()));
         },
         "smaller.db", true},
        {"a smaller file copied over it",
         [this] {
             ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path(), Path("smaller.db")));
         },
         "smaller.db", false},
        {"a file of the same length copied over it",
         [this] {
             ASSERT_EQ(QFile(Path("same.db")).size(), QFile(Path()).size());
             ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path(), Path("same.db")));
         },
         "same.db", false},
        {"a larger file copied over it",
         [this] { ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path(), Path("larger.db"))); },
         "larger.db", false},
    };
    for (const auto& c : replacements) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"db.db", "smaller.db", "larger.db", "same.db", "moved.db"})
            QFile::remove(Path(file));
        folder.AddFreshDatabase();
        ASSERT_EQ(OtherProgramQuery(Path(), many.arg(3000)), QString());
        folder.AddFreshDatabase(QStringLiteral("smaller.db"));
        folder.AddFreshDatabase(QStringLiteral("larger.db"));
        ASSERT_EQ(OtherProgramQuery(Path("larger.db"), many.arg(6000)), QString());
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path()));
        ASSERT_TRUE(InsertKeywords(program, 0, 5));
        // The file before the job's first save: another version of the same length.
        ASSERT_TRUE(QFile::copy(Path(), Path("same.db")));
        const QString replacementRows = OtherProgramQuery(Path(c.replacement), keywords);
        QStringList told;
        {
            const platform::LongJob run(program);
            ASSERT_TRUE(InsertKeywords(program, 5, 1));
            ASSERT_NO_FATAL_FAILURE(c.replace());
            EXPECT_FALSE(InsertKeywords(program, 6, 1));
            EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
            told << program.LastError();
            const std::optional<platform::Recordset> read = program.Query(keywords);
            if (c.readsTheOldFile) {
                ASSERT_TRUE(read.has_value()) << program.LastError().toStdString();
                EXPECT_EQ(read->Field(0).toInt(), 3006);
            }
            told << program.LastError();
            EXPECT_FALSE(InsertKeywords(program, 7, 1));
            EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
            told << program.LastError();
        }
        {
            const platform::LongJob next(program);
            EXPECT_TRUE(InsertKeywords(program, 100, 1)) << program.LastError().toStdString();
        }
        EXPECT_TRUE(InsertKeywords(program, 101, 1)) << program.LastError().toStdString();
        told << program.LastError();
        program.Close();
        for (const QString& text : told) EXPECT_FALSE(text.contains(u"损坏")) << text.toStdString();
        EXPECT_EQ(CountSeenByAnotherProgram(), QString::number(replacementRows.toInt() + 2));
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("select count(*) from keywords where "
                                                           "keys in ('词6', '词7')")),
                  QStringLiteral("0"));
        EXPECT_EQ(IntegritySeenByAnotherProgram(), QStringLiteral("ok"));
        if (c.readsTheOldFile) {
            EXPECT_EQ(OtherProgramQuery(Path("moved.db"), keywords), QStringLiteral("3006"))
                << "what was saved before the move stays in the moved file";
        }
    }
}

// Another program's live log beside a file that was put in place of the one it belongs to is not
// read into the new file, which keeps the journal's mode: it is set aside with its index and told,
// and the file used at once. The other program goes on in the file it has open.
TEST_F(DatabaseAmongOtherPrograms, AnotherProgramsLiveLogBesideAReplacedFileIsSetAside) {
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("fresh.db"))));
    OtherProgramSession running(Path(),
                                {QStringLiteral("pragma journal_mode = wal"),
                                 QStringLiteral("insert into keywords (keys) values ('运行中')")});
    ASSERT_TRUE(running.Ready()) << running.Said().toStdString();
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("db.db-wal"))));
    PutInPlaceOfTheFile(QStringLiteral("fresh.db"));

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    ASSERT_EQ(program.SetAsideLogs().size(), 1);
    EXPECT_EQ(program.SetAsideLogs()[0], Path(QStringLiteral("db.db-wal.stale")));
    for (const char* beside : {"db.db-wal", "db.db-shm"})
        EXPECT_FALSE(QFile::exists(Path(QString::fromUtf8(beside)))) << beside;
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("db.db-shm.stale"))));
    ASSERT_TRUE(InsertKeywords(program, 0, 2)) << program.LastError().toStdString();

    running.End();
    program.Close();
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("2"));
    EXPECT_EQ(IntegritySeenByAnotherProgram(), QStringLiteral("ok"));
}

// A copy of db.db taken while another program ran in log mode, put back over the file of that
// program after it was killed: its log would ruin the copy, so it is set aside and said.
TEST_F(DatabaseAmongOtherPrograms, AKilledProgramsLogIsNotReplayedIntoACopyPutBackInItsPlace) {
    {
        OtherProgramSession logMode(Path(), {QStringLiteral("pragma journal_mode = wal")});
        ASSERT_TRUE(logMode.Ready());
        ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("copy.db"))));
    }
    // Its log holds only what it wrote after its last checkpoint, on pages the copy lacks.
    const QString manyRows = QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
        "insert into keywords (keys, parentkeys) select 'k' || i, hex(randomblob(40)) from n");
    OtherProgramSession killed(Path(), {QStringLiteral("pragma journal_mode = wal"),
                                        QStringLiteral("pragma wal_autocheckpoint = 0"), manyRows,
                                        QStringLiteral("pragma wal_checkpoint(truncate)"),
                                        QStringLiteral("create table extra (a text)"), manyRows});
    ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
    killed.Kill();
    ASSERT_GT(QFile(Path(QStringLiteral("db.db-wal"))).size(), 0);
    PutInPlaceOfTheFile(QStringLiteral("copy.db"));

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_FALSE(program.SetAsideLogs().isEmpty());
    EXPECT_EQ(program.SetAsideLogs().size(), 1);
    EXPECT_TRUE(QFile::exists(program.SetAsideLogs().value(0)));
    EXPECT_FALSE(program.HasTable(QStringLiteral("extra")));
    EXPECT_TRUE(InsertKeywords(program, 0, 1));
    program.Close();
    EXPECT_EQ(IntegritySeenByAnotherProgram(), QStringLiteral("ok"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("db.db-wal"))));
}

// A log that leaves every page readable can still pair one file's table with another's index:
// the copy holds thirteen keywords that a killed program replaced, and its log holds only the
// table page it wrote after its last checkpoint. Replayed, the table would hold keywords that
// its index cannot find, and the next save would store them twice. A copy taken in log mode
// passes every check but the whole one, indexes against their tables.
TEST_F(DatabaseAmongOtherPrograms, ALogThatWouldPairTheTableWithAnotherIndexIsNotReplayed) {
    const QString thirteen = QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 13) "
        "insert into keywords (id, keys) select i, '%1' || i from n");
    for (const bool copyInLogMode : {false, true}) {
        SCOPED_TRACE(copyInLogMode ? "a copy in log mode" : "a copy in journal mode");
        QFile::remove(Path());
        folder.AddFreshDatabase();
        ASSERT_EQ(OtherProgramQuery(Path(), QStringLiteral("create index keywords_keys on "
                                                           "keywords (keys)")),
                  QString());
        ASSERT_EQ(OtherProgramQuery(Path(), thirteen.arg(QStringLiteral("旧"))), QString());
        if (copyInLogMode) {
            ASSERT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma journal_mode = wal")),
                      QStringLiteral("wal"));
        }
        ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("copy.db"))));
        OtherProgramSession killed(
            Path(), {QStringLiteral("pragma journal_mode = wal"),
                     QStringLiteral("pragma wal_autocheckpoint = 0"),
                     QStringLiteral("delete from keywords"), thirteen.arg(QStringLiteral("新")),
                     QStringLiteral("pragma wal_checkpoint(truncate)"),
                     QStringLiteral("update keywords set monthrank = '9'")});
        ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
        killed.Kill();
        PutInPlaceOfTheFile(QStringLiteral("copy.db"));

        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        EXPECT_FALSE(program.SetAsideLogs().isEmpty());
        EXPECT_EQ(program.SetAsideLogs().size(), 1);
        program.Close();
        EXPECT_EQ(IntegritySeenByAnotherProgram(), QStringLiteral("ok"));
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("select count(*) from keywords where "
                                                           "keys like '旧%'")),
                  QStringLiteral("13"));
    }
}

// A killed program's log beside a fresh file copied over the old one (a file that keeps no log
// at all): the fresh file is used as it came, and the old log is kept aside, not deleted.
TEST_F(DatabaseAmongOtherPrograms, AKilledProgramsLogBesideAFreshlyCopiedFileIsSetAside) {
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("fresh.db"))));
    OtherProgramSession killed(Path(), {QStringLiteral("pragma journal_mode = wal"),
                                        QStringLiteral("pragma wal_autocheckpoint = 0"),
                                        QStringLiteral("insert into keywords (keys) values ('旧')"),
                                        QStringLiteral("create table extra (a text)")});
    ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
    killed.Kill();
    PutInPlaceOfTheFile(QStringLiteral("fresh.db"));

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_EQ(program.SetAsideLogs().size(), 1);
    EXPECT_GT(QFile(program.SetAsideLogs().value(0)).size(), 0) << "the old log is kept";
    EXPECT_FALSE(program.HasTable(QStringLiteral("extra")));
    EXPECT_TRUE(InsertKeywords(program, 0, 1));
    program.Close();
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("1"));
}

// A log set aside at an earlier open still lies there when another stray log comes: the new one
// goes under a name of its own, the earlier ones stay as they were, and the file serves.
TEST_F(DatabaseAmongOtherPrograms, AStrayLogGoesBesideTheLogsSetAsideBefore) {
    const struct {
        QStringList earlier;
        const char* next;
    } cases[] = {
        {{QStringLiteral("db.db-wal.stale")}, "db.db-wal.stale2"},
        {{QStringLiteral("db.db-wal.stale"), QStringLiteral("db.db-wal.stale2")},
         "db.db-wal.stale3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        testing_support::TemporaryProgramFolder own;
        const auto at = [&own](const QString& name) { return own.FilePath(name); };
        own.AddFreshDatabase();
        own.AddFreshDatabase(QStringLiteral("fresh.db"));
        for (const QString& earlier : c.earlier) {
            QFile file(at(earlier));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(earlier.toUtf8());
        }
        OtherProgramSession killed(at(QStringLiteral("db.db")),
                                   {QStringLiteral("pragma journal_mode = wal"),
                                    QStringLiteral("pragma wal_autocheckpoint = 0"),
                                    QStringLiteral("insert into keywords (keys) values ('旧')")});
        ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
        killed.Kill();
        ASSERT_TRUE(QFile::remove(at(QStringLiteral("db.db"))));
        ASSERT_TRUE(QFile::rename(at(QStringLiteral("fresh.db")), at(QStringLiteral("db.db"))));

        platform::Connection program;
        ASSERT_TRUE(program.Open(at(QStringLiteral("db.db")))) << program.LastError().toStdString();
        EXPECT_EQ(program.SetAsideLogs().value(0), at(QString::fromUtf8(c.next)));
        EXPECT_GT(QFile(program.SetAsideLogs().value(0)).size(), 0);
        EXPECT_FALSE(QFile::exists(at(QStringLiteral("db.db-wal"))));
        for (const QString& earlier : c.earlier) {
            QFile file(at(earlier));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), earlier.toUtf8()) << "an earlier log was overwritten";
        }
        EXPECT_TRUE(InsertKeywords(program, 0, 1)) << program.LastError().toStdString();
    }
}

// A log of the file's own, left by a killed program, is replayed: its rows are the file's. The
// file is then turned back into one file: a copy of db.db alone holds them.
TEST_F(DatabaseAmongOtherPrograms, AKilledProgramsOwnLogIsReplayedAndTheFileBecomesOneFile) {
    OtherProgramSession killed(Path(),
                               {QStringLiteral("pragma journal_mode = wal"),
                                QStringLiteral("pragma wal_autocheckpoint = 0"),
                                QStringLiteral("insert into keywords (keys) values ('留下')")});
    ASSERT_TRUE(killed.Ready());
    killed.Kill();

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    EXPECT_TRUE(program.SetAsideLogs().isEmpty());
    const std::optional<platform::Recordset> kept =
        program.Query(QStringLiteral("select keys from keywords"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Text(QStringLiteral("keys")), QStringLiteral("留下"));
    for (const char* beside : {"db.db-wal", "db.db-shm"})
        EXPECT_FALSE(QFile::exists(Path(QString::fromUtf8(beside)))) << beside;
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("alone.db"))));
    EXPECT_EQ(OtherProgramQuery(Path(QStringLiteral("alone.db")),
                                QStringLiteral("select keys from keywords")),
              QStringLiteral("留下"));
}

// A killed program's own log is replayed as far as the library reads it: up to its last whole
// transaction whose sums hold. A transaction cut short after it, never committed or torn in its
// last frame, is no reason to take the log for another file's.
TEST_F(DatabaseAmongOtherPrograms, AnOwnLogIsReplayedUpToItsLastWholeTransaction) {
    const QString manyRows = QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
        "insert into keywords (keys, parentkeys) select '丢' || i, hex(randomblob(40)) from n");
    const struct {
        const char* name;
        QStringList after;   // what the program did after its first commit
        bool tearLastFrame;  // its last frame's page half-written
    } cases[] = {
        {"a transaction never committed",
         {QStringLiteral("pragma cache_size = 5"), QStringLiteral("begin"), manyRows},
         false},
        {"a torn last commit", {manyRows}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        folder.AddFreshDatabase();
        OtherProgramSession killed(Path(),
                                   QStringList{QStringLiteral("pragma journal_mode = wal"),
                                               QStringLiteral("pragma wal_autocheckpoint = 0"),
                                               QStringLiteral("insert into keywords (keys) "
                                                              "values ('留下')")} +
                                       c.after);
        ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
        killed.Kill();
        if (c.tearLastFrame) {
            QFile log(Path("db.db-wal"));
            ASSERT_TRUE(log.open(QIODevice::ReadWrite));
            const qint64 pageSize = qFromBigEndian<quint32>(log.read(12).constData() + 8);
            ASSERT_TRUE(log.seek(log.size() - pageSize / 2));
            log.write(QByteArray(pageSize / 2, '\xff'));
        }

        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        EXPECT_TRUE(program.SetAsideLogs().isEmpty())
            << program.SetAsideLogs().join(u' ').toStdString();
        EXPECT_EQ(program.Query(QStringLiteral("select group_concat(keys) from keywords"))
                      ->Field(0)
                      .toString(),
                  QStringLiteral("留下"));
        program.Close();
        EXPECT_EQ(IntegritySeenByAnotherProgram(), QStringLiteral("ok"));
    }
}

// A log the file already holds whole, left beside it in journal mode (its folder once kept it from
// being removed): it goes, with its index, and nothing is set aside or told.
TEST_F(DatabaseAmongOtherPrograms, ALogTheFileAlreadyHoldsIsRemovedAtTheOpen) {
    {
        OtherProgramSession killed(Path(), {QStringLiteral("pragma journal_mode = wal"),
                                            QStringLiteral("pragma wal_autocheckpoint = 0"),
                                            QStringLiteral("insert into keywords (keys) values "
                                                           "('留下')")});
        ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
        killed.Kill();
    }
    ASSERT_TRUE(QFile::copy(Path("db.db-wal"), Path("log")));
    ASSERT_TRUE(QFile::copy(Path("db.db-shm"), Path("index")));
    {
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    }
    ASSERT_FALSE(QFile::exists(Path("db.db-wal")));
    ASSERT_TRUE(QFile::rename(Path("log"), Path("db.db-wal")));
    ASSERT_TRUE(QFile::rename(Path("index"), Path("db.db-shm")));

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_TRUE(program.SetAsideLogs().isEmpty())
        << program.SetAsideLogs().join(u' ').toStdString();
    EXPECT_EQ(program.Query(QStringLiteral("select keys from keywords"))->Field(0).toString(),
              QStringLiteral("留下"));
    program.Close();
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList({QStringLiteral("db.db")}));
}

// A log beside db.db, without its index, in a folder an ordinary user cannot write: the library
// could read it only through an index it cannot make there, and another file's log cannot be set
// aside. The file is opened for reading as it stands, the log kept out of it where it lies, and a
// save is told as the read-only folder it meets.
TEST_F(DatabaseAmongOtherPrograms, ALogInAReadOnlyFolderIsKeptOutAndTheFileRead) {
    using At = std::function<QString(const char*)>;  // a file of the case's own folder
    const struct {
        const char* name;
        std::function<void(const testing_support::TemporaryProgramFolder&, const At&)> leave;
        const char* keywords;  // what the program reads
    } cases[] = {
        {"a log the file holds already",
         [](const testing_support::TemporaryProgramFolder&, const At& at) {
             ASSERT_NO_FATAL_FAILURE(
                 LeaveALogOfAKilledProgram(at("db.db"), QStringLiteral("日志")));
             ASSERT_TRUE(QFile::copy(at("db.db-wal"), at("log")));
             ASSERT_TRUE(platform::Connection().Open(at("db.db")));
             ASSERT_TRUE(QFile::rename(at("log"), at("db.db-wal")));
         },
         "原有 日志"},
        {"another database's log",
         [](const testing_support::TemporaryProgramFolder& own, const At& at) {
             own.AddFreshDatabase(QStringLiteral("other.db"));
             ASSERT_NO_FATAL_FAILURE(
                 LeaveALogOfAKilledProgram(at("other.db"), QStringLiteral("其他")));
             ASSERT_TRUE(QFile::rename(at("other.db-wal"), at("db.db-wal")));
             QFile::remove(at("other.db-shm"));
             QFile::remove(at("other.db"));
         },
         "原有"},
        {"the file's own log, not played yet",
         [](const testing_support::TemporaryProgramFolder&, const At& at) {
             ASSERT_NO_FATAL_FAILURE(
                 LeaveALogOfAKilledProgram(at("db.db"), QStringLiteral("日志")));
         },
         "原有"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TemporaryProgramFolder own;
        const At at = [&own](const char* name) { return own.FilePath(QString::fromUtf8(name)); };
        own.AddFreshDatabase();
        ASSERT_EQ(OtherProgramQuery(at("db.db"),
                                    QStringLiteral("insert into keywords (keys) values ('原有')")),
                  QString());
        ASSERT_NO_FATAL_FAILURE(c.leave(own, at));
        QFile::remove(at("db.db-shm"));
        const auto bytes = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray log = bytes(at("db.db-wal"));
        ASSERT_FALSE(log.isEmpty());
        const QStringList before = QDir(own.Path()).entryList(QDir::Files);
        for (const QString& file : before)
            ASSERT_TRUE(QFile::setPermissions(own.FilePath(file), QFile::Permissions(0x6666)));
        ASSERT_TRUE(QFile::setPermissions(own.Path(), QFile::Permissions(0x5555)));
        platform::Connection program;
        bool opened, saved;
        QStringList keywords;
        {
            const testing_support::OrdinaryUserFileAccess ordinaryUser;
            opened = program.Open(at("db.db"));
            program.ReadRows(
                QStringLiteral("select keys from keywords order by id"), {},
                [&keywords](const platform::RowReader& row) { keywords << row.Text(0); });
            saved = InsertKeywords(program, 0, 1);
        }
        QFile::setPermissions(own.Path(), QFile::Permissions(0x7755));
        ASSERT_TRUE(opened) << program.LastError().toStdString();
        EXPECT_EQ(keywords.join(u' '), QString::fromUtf8(c.keywords));
        ASSERT_EQ(program.KeptLogs().size(), 1);
        EXPECT_EQ(program.KeptLogs()[0].path, at("db.db-wal"));
        EXPECT_EQ(program.KeptLogs()[0].why, QStringLiteral("文件夹是只读的"));
        EXPECT_FALSE(saved);
        EXPECT_EQ(program.LastFailure(), platform::Failure::ReadOnly)
            << program.LastError().toStdString();
        program.Close();
        EXPECT_EQ(bytes(at("db.db-wal")), log) << "the log was touched";
        EXPECT_EQ(QDir(own.Path()).entryList(QDir::Files), before);
    }
}

// Another file's journal and another file's log both beside db.db: each is set aside, and the
// file is read as it was put, neither played into it.
TEST_F(DatabaseAmongOtherPrograms, AnotherFilesJournalAndLogAreBothSetAside) {
    folder.AddFreshDatabase(QStringLiteral("other.db"));
    ASSERT_NO_FATAL_FAILURE(LeaveALogOfAKilledProgram(Path("other.db"), QStringLiteral("其他")));
    ASSERT_TRUE(QFile::rename(Path("other.db-wal"), Path("db.db-wal")));
    {
        OtherProgramSession job(Path("other.db"),
                                {QStringLiteral("pragma journal_mode = delete"),
                                 QStringLiteral("pragma cache_size = 5"), QStringLiteral("begin"),
                                 QStringLiteral("with recursive n(i) as (select 1 union all select "
                                                "i + 1 from n where i < 2000) insert into keywords "
                                                "(keys) select 'o' || i from n")});
        ASSERT_TRUE(job.Ready()) << job.Said().toStdString();
        job.Kill();
    }
    ASSERT_TRUE(QFile::rename(Path("other.db-journal"), Path("db.db-journal")));
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray asPut = file.readAll();
    file.close();

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_EQ(program.SetAsideLogs(),
              QStringList({Path("db.db-journal.stale"), Path("db.db-wal.stale")}));
    EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0).toInt(), 0);
    program.Close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), asPut) << "another file's log was played";
}

// A log whose own schema page leads to pages only its own file has: replayed into a copy that
// was in log mode too, not even the list of tables reads. The log is another file's, and is
// told as such, not as one that could not be checked.
TEST_F(DatabaseAmongOtherPrograms, ALogThatLeavesTheFileUnreadableIsSetAsideAsAnotherFilesLog) {
    ASSERT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma journal_mode = wal")),
              QStringLiteral("wal"));
    ASSERT_TRUE(QFile::copy(Path(), Path("copy.db")));
    // Enough tables that their list spans pages beyond the copy's end.
    QStringList statements = {QStringLiteral("pragma wal_autocheckpoint = 0")};
    for (int i = 0; i < 100; ++i)
        statements << QStringLiteral("create table t%1_%2 (a text)").arg(i).arg(QString(60, u'x'));
    statements << QStringLiteral("pragma wal_checkpoint(truncate)")
               << QStringLiteral("create table extra (a text)");
    OtherProgramSession killed(Path(), statements);
    ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
    killed.Kill();
    ASSERT_TRUE(QFile::remove(Path()));
    ASSERT_TRUE(QFile::rename(Path("copy.db"), Path()));

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_FALSE(program.SetAsideLogs().isEmpty());
    EXPECT_FALSE(program.HasTable(QStringLiteral("extra")));
    EXPECT_TRUE(InsertKeywords(program, 0, 1)) << program.LastError().toStdString();
}

// A damaged file fails the check with its own log as without it: the damage is the file's, and
// the log, which may hold its last rows, is replayed.
TEST_F(DatabaseAmongOtherPrograms, ADamagedFilesOwnLogIsReplayedNotSetAside) {
    ASSERT_EQ(
        OtherProgramQuery(
            Path(), QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                   "where i < 2000) insert into keywords (keys) select "
                                   "hex(randomblob(30)) from n")),
        QString());
    OtherProgramSession killed(Path(), {QStringLiteral("pragma journal_mode = wal"),
                                        QStringLiteral("pragma wal_autocheckpoint = 0"),
                                        QStringLiteral("create table extra (a text)"),
                                        QStringLiteral("insert into extra (a) values ('留下')")});
    ASSERT_TRUE(killed.Ready()) << killed.Said().toStdString();
    killed.Kill();
    testing_support::DamagePages(Path());

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_TRUE(program.SetAsideLogs().isEmpty()) << program.SetAsideLogs().value(0).toStdString();
    const std::optional<platform::Recordset> kept =
        program.Query(QStringLiteral("select a from extra"));
    ASSERT_TRUE(kept) << program.LastError().toStdString();
    EXPECT_EQ(kept->Text(QStringLiteral("a")), QStringLiteral("留下"));
}

// A log is judged in place: with no temporary folder to copy db.db into, the file's own log is
// still found to be its own and replayed, and nothing is written anywhere else.
TEST_F(DatabaseAmongOtherPrograms, ALogIsJudgedWithoutATemporaryFolder) {
    OtherProgramSession killed(Path(),
                               {QStringLiteral("pragma journal_mode = wal"),
                                QStringLiteral("pragma wal_autocheckpoint = 0"),
                                QStringLiteral("insert into keywords (keys) values ('日志中')")});
    ASSERT_TRUE(killed.Ready());
    killed.Kill();
    // A temporary folder that is a file: nothing can be made in it, whoever runs the test.
    const QString notAFolder = Path("not a folder");
    ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
    platform::Connection program;
    bool opened;
    {
        const testing_support::TemporaryFolderVariable pointed(notAFolder);
        opened = program.Open(Path());
    }

    ASSERT_TRUE(opened) << program.LastError().toStdString();
    EXPECT_TRUE(program.SetAsideLogs().isEmpty())
        << program.SetAsideLogs().join(u' ').toStdString();
    program.Close();
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("1"));
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files),
              QStringList({QStringLiteral("db.db"), QStringLiteral("not a folder")}));
}

// A file that another program holds in log mode takes no save of the program's: the save waits
// as for a lock and is told so, and nothing goes into the other program's log. Once the other
// program is gone, the next save turns the file back into one file and goes into it.
TEST_F(DatabaseAmongOtherPrograms, AFileInLogModeTakesSavesOnlyOnceTheOtherProgramLetsGo) {
    OtherProgramSession other(Path(), {QStringLiteral("pragma journal_mode = wal"),
                                       QStringLiteral("insert into keywords (keys) values ('x')")});
    ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
    platform::Connection program;
    program.SetLockWait(kShortLockWait);
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    const qint64 logBefore = QFile(Path(QStringLiteral("db.db-wal"))).size();
    EXPECT_FALSE(InsertKeywords(program, 0, 2));
    EXPECT_EQ(program.LastFailure(), platform::Failure::Locked)
        << program.LastError().toStdString();
    EXPECT_EQ(QFile(Path(QStringLiteral("db.db-wal"))).size(), logBefore);
    other.End();
    ASSERT_TRUE(InsertKeywords(program, 0, 2)) << program.LastError().toStdString();
    for (const char* beside : {"db.db-wal", "db.db-shm"})
        EXPECT_FALSE(QFile::exists(Path(QString::fromUtf8(beside)))) << beside;
    EXPECT_EQ(program.Query(QStringLiteral("pragma journal_mode"))->Field(0).toString(),
              QStringLiteral("delete"));
    program.Close();
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("3"));
}

// A transaction whose file is moved, deleted, replaced, written over or cut short before it
// commits keeps nothing, although its pages began to go into the file (its cache is small): the
// commit is refused with that cause, the transaction is taken back without the rollback's own
// outcome taking the cause's place, and a file another program put at the path, or wrote over
// the old one, holds exactly what that program put there.
TEST_F(DatabaseAmongOtherPrograms, ATransactionWhoseFileChangedUnderItIsTakenBackAndTold) {
    using Folder = testing_support::TemporaryProgramFolder;
    const auto path = [](const Folder& f, const char* name = "db.db") {
        return f.FilePath(QString::fromUtf8(name));
    };
    const struct {
        const char* name;
        std::function<bool(const Folder&)> change;
        const char* countAtPath;  // what another program counts at the path afterwards, if known
    } cases[] = {
        {"moved", [&](const Folder& f) { return QFile::rename(path(f), path(f, "moved.db")); },
         nullptr},
        {"deleted", [&](const Folder& f) { return QFile::remove(path(f)); }, nullptr},
        {"replaced",
         [&](const Folder& f) {
             return ::rename(QFile::encodeName(path(f, "other.db")).constData(),
                             QFile::encodeName(path(f)).constData()) == 0;
         },
         "0"},
        {"written over",
         [&](const Folder& f) {
             return testing_support::OtherProgramOverwrite(path(f), path(f, "other.db"));
         },
         "0"},
        {"cut short",
         [&](const Folder& f) {
             return ::truncate(QFile::encodeName(path(f)).constData(), 0) == 0;
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        folder.AddFreshDatabase();
        folder.AddFreshDatabase(QStringLiteral("other.db"));
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path()));
        ASSERT_TRUE(InsertKeywords(program, 0, 3));
        ASSERT_TRUE(program.Execute(QStringLiteral("pragma cache_size = 5")));
        QByteArray put;
        {
            platform::WriteTransaction transaction(program);
            ASSERT_TRUE(transaction.Begun());
            ASSERT_TRUE(InsertKeywords(program, 3, 100));
            ASSERT_TRUE(c.change(folder));
            QFile atPath(Path());
            if (atPath.open(QIODevice::ReadOnly)) put = atPath.readAll();
            for (int i = 103; i < 2000 && InsertKeywords(program, i, 1);) ++i;
            EXPECT_FALSE(transaction.Commit());
            EXPECT_EQ(program.LastFailure(), platform::Failure::Changed);
            EXPECT_EQ(program.LastError(),
                      QStringLiteral("数据库文件在软件运行期间被其他程序移动、删除、替换或改写"));
        }
        program.Close();
        QFile atPath(Path());
        if (atPath.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(atPath.readAll(), put) << "the job wrote into the file at the path";
        }
        EXPECT_FALSE(QFile::exists(Path("db.db-journal"))) << "its journal lies beside it";
        const QString atPathCount = CountSeenByAnotherProgram();
        EXPECT_LT(atPathCount.toInt(), 103) << "the transaction's rows were kept";
        if (c.countAtPath) {
            EXPECT_EQ(atPathCount, QString::fromUtf8(c.countAtPath));
        }
        if (QFile::exists(Path("moved.db"))) {
            EXPECT_EQ(OtherProgramQuery(Path("moved.db"),
                                        QStringLiteral("select count(*) from keywords")),
                      QStringLiteral("3"));
        }
        QFile::remove(Path(QStringLiteral("moved.db")));
    }
}

// A file written over between two jobs with a copy whose header says the same version (two
// files that took the same number of commits since they were one): the next job reads the new
// bytes, not the pages it kept from the old ones, and its row goes in beside the copy's.
TEST_F(DatabaseAmongOtherPrograms, AFileWrittenOverBetweenJobsIsReadAfreshWhateverItsHeader) {
    ASSERT_TRUE(QFile::copy(Path(), Path("twin.db")));
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    ASSERT_TRUE(program.Execute(
        QStringLiteral("insert into keywords (keys) values ('甲'), ('乙'), ('丙')")));
    ASSERT_EQ(OtherProgramQuery(Path("twin.db"),
                                QStringLiteral("with recursive n(i) as (select 1 union all select "
                                               "i + 1 from n where i < 10) insert into keywords "
                                               "(keys) select '副本' || i from n")),
              QString());
    const auto version = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll().mid(24, 16) : QByteArray();
    };
    ASSERT_EQ(version(Path()), version(Path("twin.db"))) << "the headers differ: no such case";

    ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path(), Path("twin.db")));
    ASSERT_TRUE(InsertKeywords(program, 0, 1)) << program.LastError().toStdString();
    program.Close();
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("11"));
    EXPECT_EQ(IntegritySeenByAnotherProgram(), QStringLiteral("ok"));
}

// Another program's read that lasts through a long write job holds the job up once: its pages
// cannot go into the file, the wait outlasts itself once, and the job stops there with the
// lock's cause, keeping nothing.
TEST_F(DatabaseAmongOtherPrograms, AReaderHoldsUpAWriteJobOnceAndTheJobKeepsNothing) {
    OtherProgramSession reader(
        Path(), {QStringLiteral("begin"), QStringLiteral("select count(*) from keywords")});
    ASSERT_TRUE(reader.Ready()) << reader.Said().toStdString();
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    ASSERT_TRUE(program.Execute(QStringLiteral("pragma cache_size = 5")));
    program.SetLockWait(kShortLockWait);
    const int waits = program.LockWaits();
    {
        platform::WriteTransaction job(program);
        ASSERT_TRUE(job.Begun());
        int written = 0;
        while (written < 3000 && InsertKeywords(program, written, 1)) ++written;
        EXPECT_LT(written, 3000) << "the job went on past the lock";
        EXPECT_EQ(program.LastFailure(), platform::Failure::Locked);
        EXPECT_FALSE(job.Commit());
    }
    EXPECT_EQ(program.LockWaits() - waits, 1);
    reader.End();
    program.Close();
    EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("0"));
}

// A folder made read-only under a job is told as such, whether the job meets it making its
// journal or removing it at the commit, never as a fault of the disk; the job keeps nothing.
TEST_F(DatabaseAmongOtherPrograms, AFolderMadeReadOnlyUnderAJobIsToldAsReadOnly) {
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                                        QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QFile::Permissions writable =
        readOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    for (const bool journalMade : {false, true}) {
        SCOPED_TRACE(journalMade ? "before the commit" : "before the first write");
        ASSERT_TRUE(QFile::setPermissions(folder.Path(), writable));
        QFile::remove(Path());
        folder.AddFreshDatabase();
        ASSERT_TRUE(QFile::setPermissions(
            Path(), writable & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
        {
            std::optional<testing_support::OrdinaryUserFileAccess> user(std::in_place);
            platform::Connection program;
            ASSERT_TRUE(program.Open(Path()));
            platform::WriteTransaction job(program);
            ASSERT_TRUE(job.Begun());
            if (journalMade) {
                ASSERT_TRUE(InsertKeywords(program, 0, 1));
            }
            user.reset();  // the folder's owner makes it read-only
            ASSERT_TRUE(QFile::setPermissions(folder.Path(), readOnly));
            user.emplace();
            EXPECT_FALSE(InsertKeywords(program, 1, 1) && job.Commit());
            EXPECT_EQ(program.LastFailure(), platform::Failure::ReadOnly)
                << program.LastError().toStdString();
            EXPECT_EQ(program.LastError(), QStringLiteral("数据库文件或它所在的文件夹是只读的"));
        }
        ASSERT_TRUE(QFile::setPermissions(folder.Path(), writable));
        EXPECT_EQ(CountSeenByAnotherProgram(), QStringLiteral("0"));
    }
}

// Every failure is told in the user's words; the library's English never stands alone.
TEST_F(DatabaseAmongOtherPrograms, FailuresAreToldByTheirCause) {
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    program.SetLockWait(kShortLockWait);
    {
        OtherProgramSession writing(Path(), {QStringLiteral("begin immediate")});
        ASSERT_TRUE(writing.Ready());
        EXPECT_FALSE(program.BeginWrite());
        EXPECT_EQ(program.LastError(), QStringLiteral("数据库文件正被其他程序占用"));
    }
    ASSERT_TRUE(program.Execute(QStringLiteral("pragma max_page_count = 1")));
    EXPECT_FALSE(program.Execute(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
        "insert into keywords (keys) select hex(randomblob(100)) from n")));
    EXPECT_EQ(program.LastFailure(), platform::Failure::DiskFull);
    EXPECT_EQ(program.LastError(), QStringLiteral("磁盘已满，数据库文件无法写入"));
    EXPECT_FALSE(program.Execute(QStringLiteral("insert into nowhere values (1)")));
    EXPECT_EQ(program.LastError(),
              QStringLiteral("数据库操作失败\r\n详细信息：no such table: nowhere"));
    ASSERT_TRUE(QFile::remove(Path()));
    EXPECT_FALSE(InsertKeywords(program, 0, 1));
    EXPECT_EQ(program.LastError(),
              QStringLiteral("数据库文件在软件运行期间被其他程序移动、删除、替换或改写"));
}

// A program folder whose path is longer than the library can open a file under is told so, not
// as a file that cannot be opened for no reason given.
TEST_F(DatabaseAmongOtherPrograms, APathTooLongForTheLibraryIsToldSo) {
    QString deep = folder.Path();
    while (QFile::encodeName(deep).size() < 600) deep += QStringLiteral("/一个很长的文件夹名");
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString path = deep + QStringLiteral("/db.db");
    ASSERT_TRUE(QFile::copy(Path(), path));
    platform::Connection program;
    EXPECT_FALSE(program.Open(path));
    EXPECT_EQ(program.LastFailure(), platform::Failure::PathTooLong);
    EXPECT_EQ(program.LastError(),
              QStringLiteral("数据库文件的路径太长，无法打开：请把软件放到路径较短的文件夹中"));
}

// Another program's job on db.db dies in mid-write while the program's long job (a run that saves
// what it finds) goes on between its saves: the dead job's pages had grown the file, and its
// journal is the file's own. The long job's later saves, and the save after it ends, go into the
// file as that journal leaves it: every one saved, the file sound, none of the dead job's rows in
// it.
TEST_F(DatabaseAmongOtherPrograms, ALongJobGoesOnPastAnotherProgramsDeadJob) {
    ASSERT_EQ(OtherProgramQuery(Path(), QStringLiteral("with recursive n(i) as (select 1 union all "
                                                       "select i + 1 from n where i < 300) insert "
                                                       "into keywords (keys) select '原有' || i "
                                                       "from n")),
              QString());
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    {
        const platform::LongJob run(program);
        ASSERT_TRUE(InsertKeywords(program, 0, 1)) << program.LastError().toStdString();
        const qint64 length = QFile(Path()).size();
        OtherProgramSession dead(
            Path(), {QStringLiteral("pragma cache_size = 5"), QStringLiteral("begin"),
                     QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from "
                                    "n where i < 2000) insert into keywords (keys, parentkeys) "
                                    "select 'dead' || i, hex(randomblob(60)) from n")});
        ASSERT_TRUE(dead.Ready()) << dead.Said().toStdString();
        dead.Kill();
        ASSERT_GT(QFile(Path()).size(), length) << "the dead job's pages did not grow the file";
        for (const int saved : {1, 2})
            EXPECT_TRUE(InsertKeywords(program, saved, 1)) << program.LastError().toStdString();
    }
    EXPECT_TRUE(InsertKeywords(program, 3, 1)) << program.LastError().toStdString();
    program.Close();
    EXPECT_EQ(IntegritySeenByAnotherProgram(), QStringLiteral("ok"));
    EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("select count(*) from keywords where keys "
                                                       "like '词%'")),
              QStringLiteral("4"));
    EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("select count(*) from keywords where keys "
                                                       "like 'dead%'")),
              QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(Path("db.db-journal")));
}

}  // namespace

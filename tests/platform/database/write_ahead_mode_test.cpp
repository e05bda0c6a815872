// db.db stays one file in the rollback journal's mode whatever mode another program leaves it in:
// the program writes it only in that mode, and after any job, and at its end, db.db alone is the
// whole database. Every other program is a process of its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>

#include "platform/database/database.h"
#include "support/database_files.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/qt_printers.h"

namespace {

using testing_support::Bytes;
using testing_support::InsertKeywords;
using testing_support::OtherProgramQuery;
using testing_support::OtherProgramSession;

// A job of the program that saves rows "词`first`" on: how many when it was told saved.
struct Job {
    const char* name;
    std::function<bool(platform::Connection&, int first)> run;
    int rows;
};

const Job kJobs[] = {
    {"a submit",
     [](platform::Connection& db, int first) {
         platform::WriteTransaction submit(db);
         return submit.Begun() && InsertKeywords(db, first, 50) && submit.Commit();
     },
     50},
    {"a save of its own",
     [](platform::Connection& db, int first) { return InsertKeywords(db, first, 1); }, 1},
};

class WriteAheadMode : public ::testing::Test {
  protected:
    WriteAheadMode() { folder.AddFreshDatabase(); }

    QString Path(const char* name = "db.db") const {
        return folder.FilePath(QString::fromUtf8(name));
    }
    QString Query(const QString& sql, const char* file = "db.db") const {
        return OtherProgramQuery(Path(file), sql);
    }
    QString ProgramsRows(const char* file = "db.db") const {
        return Query(QStringLiteral("select count(*) from keywords where keys like '词%'"), file);
    }
    // A fresh db.db, which `program` opens and saves `rows` rows into.
    void OpenAFreshFile(platform::Connection& program, int rows) const {
        QFile::remove(Path());
        folder.AddFreshDatabase();
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        ASSERT_TRUE(InsertKeywords(program, 0, rows));
    }
    // The modes the file's header names for writing and reading it (bytes 18 and 19): "1 1" for
    // the rollback journal, "2 2" for a write-ahead log.
    QString HeaderModes() const {
        const QByteArray header = Bytes(Path());
        return header.size() < 20
                   ? QString()
                   : QStringLiteral("%1 %2").arg(int(header[18])).arg(int(header[19]));
    }
    // Another program switches db.db to a write-ahead log and commits 10 rows; as it closes, the
    // library moves them into db.db, which stays in that mode.
    void SwitchedByAnotherProgram() const {
        ASSERT_EQ(Query(QStringLiteral("pragma journal_mode = wal; with recursive n(i) as (select "
                                       "1 union all select i + 1 from n where i < 10) insert into "
                                       "keywords (keys) select '其他' || i from n")),
                  QStringLiteral("wal"));
        ASSERT_EQ(HeaderModes(), QStringLiteral("2 2"));
    }
    // After the program has closed the file: it is in the journal's mode, sound, and nothing lies
    // beside it.
    void ExpectOneFile() const {
        EXPECT_EQ(HeaderModes(), QStringLiteral("1 1"));
        for (const char* beside : {"db.db-wal", "db.db-shm", "db.db-journal"})
            EXPECT_FALSE(QFile::exists(Path(beside))) << beside;
        EXPECT_EQ(Query(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    }

    testing_support::TemporaryProgramFolder folder;
};

// Another program switches db.db to a write-ahead log between two jobs of the program, which has
// the file open all along, and commits rows. The program's next jobs save, and a copy of db.db
// alone, taken by another program after each, holds every row the program was told saved; at the
// end the file is in the journal's mode with nothing beside it.
TEST_F(WriteAheadMode, AFileSwitchedBetweenJobsIsOneFileAfterEachJob) {
    for (const Job& job : kJobs) {
        SCOPED_TRACE(job.name);
        platform::Connection program;
        ASSERT_NO_FATAL_FAILURE(OpenAFreshFile(program, 3));
        ASSERT_NO_FATAL_FAILURE(SwitchedByAnotherProgram());
        int saved = 3;
        for (const int first : {100, 200}) {
            EXPECT_TRUE(job.run(program, first)) << program.LastError().toStdString();
            saved += job.rows;
            QFile::remove(Path("alone.db"));
            ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path("alone.db"), Path()));
            EXPECT_EQ(ProgramsRows("alone.db"), QString::number(saved));
        }
        program.Close();
        ExpectOneFile();
        EXPECT_EQ(ProgramsRows(), QString::number(saved));
    }
}

// A backup copied over db.db in place during a submit, after another program switched the file to
// a write-ahead log: before the submit wrote anything, or after its pages began to go out (its
// page cache is small). The submit is refused as a change of the file, and the backup stays byte
// for byte as it was put.
TEST_F(WriteAheadMode, ABackupCopiedOverTheFileUnderASubmitAfterASwitchIsKept) {
    for (const int rowsBefore : {0, 2000}) {
        SCOPED_TRACE(testing::Message() << "copied after " << rowsBefore << " rows");
        platform::Connection program;
        ASSERT_NO_FATAL_FAILURE(OpenAFreshFile(program, 300));
        ASSERT_TRUE(program.Execute(QStringLiteral("pragma cache_size = 5")));
        QFile::remove(Path("backup.db"));
        ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path("backup.db"), Path()));
        ASSERT_NO_FATAL_FAILURE(SwitchedByAnotherProgram());
        {
            platform::WriteTransaction submit(program);
            ASSERT_TRUE(submit.Begun()) << program.LastError().toStdString();
            ASSERT_TRUE(InsertKeywords(program, 1000, rowsBefore));
            ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path(), Path("backup.db")));
            // The submit goes on as a job does: the commit tells what became of it.
            InsertKeywords(program, 5000, 100);
            EXPECT_FALSE(submit.Commit());
            EXPECT_EQ(program.LastFailure(), platform::Failure::Changed)
                << program.LastError().toStdString();
        }
        program.Close();
        EXPECT_TRUE(Bytes(Path()) == Bytes(Path("backup.db")))
            << "the submit wrote into the backup";
        EXPECT_EQ(Query(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(ProgramsRows(), QStringLiteral("300"));
    }
}

// A file in write-ahead mode whose committed rows lie only in its own log (the program that wrote
// them was killed) is renamed, with its log, over db.db between two jobs: the next job takes it
// as a start would, its log read in, and saves into it; at the end it is one file with every row.
TEST_F(WriteAheadMode, AFileWithItsOwnLogRenamedOverItBetweenJobsIsTakenAndTurnedBack) {
    for (const Job& job : kJobs) {
        SCOPED_TRACE(job.name);
        platform::Connection program;
        ASSERT_NO_FATAL_FAILURE(OpenAFreshFile(program, 3));
        folder.AddFreshDatabase(QStringLiteral("other.db"));
        ASSERT_NO_FATAL_FAILURE(
            testing_support::LeaveALogOfAKilledProgram(Path("other.db"), QStringLiteral("其他")));
        ASSERT_GT(QFile(Path("other.db-wal")).size(), 0);
        QFile::remove(Path("other.db-shm"));
        for (const char* log : {"", "-wal"}) {
            const QString name = QString::fromUtf8(log);
            ASSERT_EQ(std::rename(QFile::encodeName(Path("other.db") + name).constData(),
                                  QFile::encodeName(Path() + name).constData()),
                      0);
        }

        EXPECT_TRUE(job.run(program, 100)) << program.LastError().toStdString();
        EXPECT_TRUE(program.SetAsideLogs().isEmpty())
            << program.SetAsideLogs().join(u' ').toStdString();
        program.Close();
        ExpectOneFile();
        EXPECT_EQ(Query(QStringLiteral("select count(*) from keywords where keys = '其他'")),
                  QStringLiteral("1"));
        EXPECT_EQ(ProgramsRows(), QString::number(job.rows));
    }
}

// Another program keeps db.db open in write-ahead mode, so that the file cannot be turned back:
// the program's job waits for it as for a lock and is then told so, having written nothing, into
// the log least of all. Once that program has let go, the next job saves into one file.
TEST_F(WriteAheadMode, AFileAnotherProgramKeepsInWriteAheadModeIsWaitedForNeverWritten) {
    for (const Job& job : kJobs) {
        SCOPED_TRACE(job.name);
        platform::Connection program;
        ASSERT_NO_FATAL_FAILURE(OpenAFreshFile(program, 3));
        program.SetLockWait(std::chrono::milliseconds(200));
        OtherProgramSession other(Path(),
                                  {QStringLiteral("pragma journal_mode = wal"),
                                   QStringLiteral("insert into keywords (keys) values ('其他')")});
        ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
        const qint64 log = QFileInfo(Path("db.db-wal")).size();
        const int waits = program.LockWaits();

        EXPECT_FALSE(job.run(program, 100)) << "saved while the file was in write-ahead mode";
        EXPECT_EQ(program.LastFailure(), platform::Failure::Locked)
            << program.LastError().toStdString();
        EXPECT_GT(program.LockWaits(), waits);
        EXPECT_EQ(QFileInfo(Path("db.db-wal")).size(), log) << "the program wrote into the log";
        other.End();
        EXPECT_EQ(ProgramsRows(), QStringLiteral("3"));

        EXPECT_TRUE(job.run(program, 200)) << program.LastError().toStdString();
        program.Close();
        ExpectOneFile();
        EXPECT_EQ(ProgramsRows(), QString::number(3 + job.rows));
    }
}

}  // namespace

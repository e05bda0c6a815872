// Backup, sync and indexing tools change db.db's status without touching what it holds: a hard
// link made to it, its mode set again, an extended attribute, new times. Only what the file holds
// tells that another program changed it under a job. Every other program is a process of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <QFile>
#include <iostream>

#include "platform/database/database.h"
#include "support/cut_job.h"
#include "support/database_files.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/qt_printers.h"

namespace {

using testing_support::Bytes;
using testing_support::CutJob;
using testing_support::JobRun;
using testing_support::OtherProgramQuery;

// Each change lands after a job began and before its first page write into db.db: right after its
// first write into its journal. A change of the status alone fails nothing, in a job or in a long
// job that has read and not saved yet: every row is saved and in the file. A copy of the file one
// commit on, of the same length and header version but with other rows on the pages the job reads
// first, written over it at that moment, is never written into: the job fails as changed, and the
// copy stays as it was put, and sound.
TEST(DatabaseStatusChanges, OnlyWhatTheFileHoldsTellsThatItChangedUnderAJob) {
    testing_support::TemporaryProgramFolder folder;
    const auto path = [&folder](const char* name = "db.db") {
        return folder.FilePath(QString::fromUtf8(name));
    };
    folder.AddFreshDatabase();
    ASSERT_EQ(OtherProgramQuery(path(), QStringLiteral("with recursive n(i) as (select 1 union "
                                                       "all select i + 1 from n where i < 300) "
                                                       "insert into keywords (keys) select '原有' "
                                                       "|| i from n")),
              QString());
    // Two files one commit on from the same one, with their last keywords changed each its own
    // way: where a job that adds keywords reads first.
    ASSERT_TRUE(QFile::copy(path(), path("copy.db")));
    const QString lastKeywords =
        QStringLiteral("update keywords set monthrank = '%1' where id > 280");
    ASSERT_EQ(OtherProgramQuery(path(), lastKeywords.arg(1)), QString());
    ASSERT_EQ(OtherProgramQuery(path("copy.db"), lastKeywords.arg(2)), QString());
    ASSERT_EQ(QFile(path()).size(), QFile(path("copy.db")).size());
    ASSERT_EQ(Bytes(path()).mid(24, 16), Bytes(path("copy.db")).mid(24, 16))
        << "the copy's header version is not the file's";
    ASSERT_TRUE(QFile::copy(path(), path("before.db")));
    ASSERT_TRUE(QFile(path("probe")).open(QIODevice::WriteOnly));
    const bool takesAttributes =
        ::setxattr(QFile::encodeName(path("probe")).constData(), "user.tag", "1", 1, 0) == 0;
    const QString peer = QStringLiteral(TARNWICK_DB_PEER);

    const auto quoted = [](const QString& text) { return u'\'' + text + u'\''; };
    const struct {
        const char* name;
        QString command;
        bool changesWhatItHolds;
        bool possible = true;  // where the file system takes it
    } changes[] = {
        {"a hard link made to it",
         QStringLiteral("ln %1 %2").arg(quoted(path()), quoted(path("link"))), false},
        {"its mode set again", QStringLiteral("chmod 644 ") + quoted(path()), false},
        {"an extended attribute set", quoted(peer) + QStringLiteral(" tag ") + quoted(path()),
         false, takesAttributes},
        {"touched", QStringLiteral("touch ") + quoted(path()), false},
        {"a copy one commit on written over it",
         QStringLiteral("cp %1 %2").arg(quoted(path("copy.db")), quoted(path())), true},
    };
    const struct {
        const char* name;
        CutJob job;
        int rows;
    } jobs[] = {
        {"in a job", CutJob(path()), 2000},
        {"in a long job", CutJob(path()).Long().Rows(20), 20},
    };
    for (const auto& change : changes) {
        if (!change.possible) {
            std::cout << "left out, the file system refuses it: " << change.name << std::endl;
            continue;
        }
        for (const auto& job : jobs) {
            SCOPED_TRACE(testing::Message() << change.name << ", " << job.name);
            QFile::remove(path());
            QFile::remove(path("link"));
            ASSERT_TRUE(QFile::copy(path("before.db"), path()));
            ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
            const JobRun run = CutJob(job.job)
                                   .CountingWritesInto(path("db.db-journal"))
                                   .After(1, change.command)
                                   .Run();
            if (change.changesWhatItHolds) {
                EXPECT_EQ(
                    run.said,
                    QStringLiteral("failed %1").arg(static_cast<int>(platform::Failure::Changed)));
                EXPECT_TRUE(Bytes(path()) == Bytes(path("copy.db")))
                    << "the job wrote into the copy";
            } else {
                EXPECT_EQ(run.said, QStringLiteral("saved"));
                EXPECT_EQ(OtherProgramQuery(path(), QStringLiteral("select count(*) from keywords "
                                                                   "where keys like '任务%'")),
                          QString::number(job.rows));
            }
            EXPECT_EQ(OtherProgramQuery(path(), QStringLiteral("pragma integrity_check")),
                      QStringLiteral("ok"));
            EXPECT_FALSE(QFile::exists(path("db.db-journal")));
        }
    }
}

}  // namespace

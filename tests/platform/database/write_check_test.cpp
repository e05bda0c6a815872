// A job's writes are kept only when db.db holds them. Another program that cuts the file short,
// writes another database over it, or moves, deletes or replaces it right after one of the job's
// page writes (the first, one in the middle, the last, inside the commit) finds its file as it
// left it: the job writes nothing more into it, not even its rollback, leaves no journal beside
// it, and is never told saved but that the file was changed. On a system without the newer status
// call (statx) it is alike. A page write the system refuses is told by its cause.
#include <gtest/gtest.h>

#include <cerrno>

#include <QFile>

#include "platform/database/database.h"
#include "support/cut_job.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/qt_printers.h"

namespace {

using testing_support::CutJob;
using testing_support::JobRun;

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DatabaseWriteCheck, AFileChangedRightAfterAPageWriteIsNeverToldSavedNorWrittenAgain) {
    testing_support::TemporaryProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("db.db"));
    const QString other = folder.FilePath(QStringLiteral("other.db"));
    const QString before = folder.FilePath(QStringLiteral("before.db"));
    folder.AddFreshDatabase();
    folder.AddFreshDatabase(QStringLiteral("other.db"));
    ASSERT_EQ(testing_support::OtherProgramQuery(
                  other, QStringLiteral("insert into keywords (keys) values ('另一个')")),
              QString());
    ASSERT_TRUE(QFile::copy(path, before));
    const QString snapshot = folder.FilePath(QStringLiteral("snapshot.db"));
    const auto quoted = [](const QString& text) { return u'\'' + text + u'\''; };
    const QString peer = quoted(QStringLiteral(TARNWICK_DB_PEER));
    const QString snapshotTaken =
        QStringLiteral(" && cp ") + quoted(path) + u' ' + quoted(snapshot);

    const JobRun alone = CutJob(path).Run();
    ASSERT_EQ(alone.said, QStringLiteral("saved"));
    ASSERT_GE(alone.pageWrites, 3) << "the job's pages went into the file only at its end";
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(before, path));
    ASSERT_EQ(CutJob(path).Statx(false).Run().said, QStringLiteral("saved"))
        << "a system without statx took no save";

    const struct {
        const char* name;
        QString command;
        QString source;                // what the file holds afterwards
        bool inTheCommitOnly = false;  // a change the job's later pages would undo
    } changes[] = {
        {"cut short",
         peer + QStringLiteral(" overwrite ") + quoted(path) + QStringLiteral(" /dev/null"),
         QStringLiteral("/dev/null")},
        {"written over", peer + QStringLiteral(" overwrite ") + quoted(path) + u' ' + quoted(other),
         other},
        // Its length alone changes: the header the job wrote stays.
        {"cut short past its first page",
         QStringLiteral("truncate -s 4096 ") + quoted(path) + snapshotTaken, snapshot},
        {"grown past its end", QStringLiteral("truncate -s +65536 ") + quoted(path) + snapshotTaken,
         snapshot},
        // Its header's version alone changes, as another program's commit changes it.
        {"its version changed in place",
         QStringLiteral("printf abcd | dd of=") + quoted(path) +
             QStringLiteral(" bs=1 seek=24 conv=notrunc status=none") + snapshotTaken,
         snapshot},
        // A page's bytes alone change: the job's last page write is followed by its commit.
        {"a page written over in place",
         QStringLiteral("printf abcd | dd of=") + quoted(path) +
             QStringLiteral(" bs=1 seek=2000 conv=notrunc status=none") + snapshotTaken,
         snapshot, true},
        // The job's file is its own: what the user finds at the path is another file.
        {"moved away, another file put at the path",
         QStringLiteral("mv ") + quoted(path) + u' ' + quoted(before + QStringLiteral(".moved")) +
             QStringLiteral(" && cp ") + quoted(other) + u' ' + quoted(path),
         other},
        {"deleted", QStringLiteral("rm ") + quoted(path), snapshot},
    };
    for (const auto& change : changes) {
        for (const bool statx : {true, false}) {
            for (const int after : {1, alone.pageWrites / 2, alone.pageWrites}) {
                if (change.inTheCommitOnly && after != alone.pageWrites) continue;
                SCOPED_TRACE(testing::Message() << change.name << " after page write " << after
                                                << (statx ? "" : ", without statx"));
                QFile::remove(path);
                ASSERT_TRUE(QFile::copy(before, path));
                QFile::remove(snapshot);
                const JobRun run = CutJob(path).After(after, change.command).Statx(statx).Run();
                EXPECT_EQ(
                    run.said,
                    QStringLiteral("failed %1").arg(static_cast<int>(platform::Failure::Changed)));
                EXPECT_EQ(Bytes(path), Bytes(change.source)) << "the job wrote into the file";
                EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
            }
        }
    }
}

// A backup of db.db from before the job, of the same length and header, copied over it in place
// right after one of the job's page writes (the first, one in the middle, the last): whether the
// job is a submit or the save of a row, it writes nothing more into the file, not even its
// rollback, and is told that the file was changed. The backup stays byte for byte as it was put,
// and sound.
TEST(DatabaseWriteCheck, ABackupCopiedOverTheFileUnderAJobIsLeftAsItWasPut) {
    testing_support::TemporaryProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("db.db"));
    const QString backup = folder.FilePath(QStringLiteral("backup.db"));
    folder.AddFreshDatabase();
    // Keywords with an index, and free pages inside the file, which the job fills before it would
    // make the file longer.
    for (const char* statement :
         {"create index keywords_keys on keywords (keys)",
          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) insert "
          "into keywords (keys, parentkeys) select '原有' || i, hex(randomblob(60)) from n",
          "delete from keywords where id between 1000 and 1600"})
        ASSERT_EQ(testing_support::OtherProgramQuery(path, QString::fromUtf8(statement)),
                  QString());
    ASSERT_TRUE(QFile::copy(path, backup));
    const QString copyTheBackupOver = QStringLiteral("cp '%1' '%2'").arg(backup, path);
    const struct {
        const char* name;
        CutJob job;
    } jobs[] = {
        {"a submit", CutJob(path).Rows(50)},
        {"the save of a row", CutJob(path).Rows(1).OneStatement()},
    };
    for (const auto& c : jobs) {
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(backup, path));
        const JobRun alone = CutJob(c.job).Run();
        ASSERT_EQ(alone.said, QStringLiteral("saved")) << c.name;
        ASSERT_EQ(QFile(path).size(), QFile(backup).size()) << c.name << " made the file longer";
        for (const int after : {1, (alone.pageWrites + 1) / 2, alone.pageWrites}) {
            SCOPED_TRACE(testing::Message() << c.name << ", copied after page write " << after
                                            << " of " << alone.pageWrites);
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(backup, path));
            const JobRun run = CutJob(c.job).After(after, copyTheBackupOver).Run();
            EXPECT_EQ(
                run.said,
                QStringLiteral("failed %1").arg(static_cast<int>(platform::Failure::Changed)));
            EXPECT_EQ(Bytes(path), Bytes(backup)) << "the job wrote into the backup";
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
            EXPECT_EQ(
                testing_support::OtherProgramQuery(path, QStringLiteral("pragma integrity_check")),
                QStringLiteral("ok"));
        }
    }
}

// The system refuses one of the job's page writes, the first or the last, inside the commit: the
// user is told why (a full disk or quota, a file system mounted read-only, a failing disk), and
// the file holds none of the job's rows.
TEST(DatabaseWriteCheck, APageWriteTheSystemRefusesIsToldByItsCauseAndKeepsNothing) {
    testing_support::TemporaryProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("db.db"));
    folder.AddFreshDatabase();
    const QByteArray fresh = Bytes(path);
    const JobRun alone = CutJob(path).Run();
    ASSERT_EQ(alone.said, QStringLiteral("saved"));
    const struct {
        int error;
        platform::Failure told;
    } cases[] = {
        {ENOSPC, platform::Failure::DiskFull}, {EDQUOT, platform::Failure::DiskFull},
        {EROFS, platform::Failure::ReadOnly},  {EACCES, platform::Failure::ReadOnly},
        {EIO, platform::Failure::Other},
    };
    for (const auto& c : cases) {
        for (const int failing : {1, alone.pageWrites}) {
            SCOPED_TRACE(testing::Message() << "error " << c.error << " at page write " << failing);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(fresh), fresh.size());
            file.close();
            const JobRun run = CutJob(path).Failing(failing, c.error).Run();
            EXPECT_EQ(run.said, QStringLiteral("failed %1").arg(static_cast<int>(c.told)));
            EXPECT_EQ(testing_support::OtherProgramQuery(
                          path, QStringLiteral("select count(*) from keywords")),
                      QStringLiteral("0"));
            EXPECT_EQ(
                testing_support::OtherProgramQuery(path, QStringLiteral("pragma integrity_check")),
                QStringLiteral("ok"));
        }
    }
}

// A save of many rows in one statement of its own, outside a transaction, whose file is moved
// away or deleted while its pages go in, its commit included: the rows are in no file at the path,
// and the save is told as changed, never as saved.
TEST(DatabaseWriteCheck, AOneStatementSaveWhoseFileIsMovedAwayIsToldAsChanged) {
    testing_support::TemporaryProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("db.db"));
    folder.AddFreshDatabase();
    const QString before = folder.FilePath(QStringLiteral("before.db"));
    ASSERT_TRUE(QFile::copy(path, before));
    const JobRun alone = CutJob(path).OneStatement().Run();
    ASSERT_EQ(alone.said, QStringLiteral("saved"));
    ASSERT_GE(alone.pageWrites, 3) << "the save's pages went into the file only at its end";
    const QString moved = u'\'' + folder.FilePath(QStringLiteral("moved.db")) + u'\'';
    const QString atPath = u'\'' + path + u'\'';
    for (const QString& command :
         {QStringLiteral("mv ") + atPath + u' ' + moved, QStringLiteral("rm ") + atPath}) {
        for (const int after : {1, alone.pageWrites}) {
            SCOPED_TRACE(testing::Message()
                         << command.toStdString() << " after page write " << after);
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(before, path));
            const JobRun run = CutJob(path).After(after, command).OneStatement().Run();
            EXPECT_EQ(
                run.said,
                QStringLiteral("failed %1").arg(static_cast<int>(platform::Failure::Changed)));
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
        }
    }
}

}  // namespace

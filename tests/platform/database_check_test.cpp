// The whole-file check finds damage that the open cannot see, says nothing of free pages that
// nothing uses, and keeps out of the way: of the program's jobs, of other programs' writes, and of
// the temporary folder.
#include "platform/database_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <functional>
#include <optional>

#include "platform/database.h"
#include "support/bytes_written.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/temporary_folder.h"

namespace {

using testing_support::OtherProgramQuery;
using testing_support::OtherProgramSession;
using Outcome = platform::FullCheck::Outcome;

constexpr qint64 kPageSize = 4096;

class FullCheckTest : public ::testing::Test {
  public:
    FullCheckTest() { MakeDatabase(); }
    // 3,000 keywords with their index: tables and an index of more than one level.
    void MakeDatabase() const {
        QFile::remove(Path());
        folder.AddFreshDatabase();
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("create index keywords_keys on "
                                                           "keywords (keys)")),
                  QString());
        EXPECT_EQ(OtherProgramQuery(
                      Path(), QStringLiteral("with recursive n(i) as (select 1 union all select "
                                             "i + 1 from n where i < 3000) insert into keywords "
                                             "(keys, parentkeys) select 'k' || i, "
                                             "hex(randomblob(20)) from n")),
                  QString());
    }
    QString Path() const { return folder.FilePath(QStringLiteral("db.db")); }
    qint64 FirstPage(const QString& sql) const {
        return OtherProgramQuery(Path(), sql).section(u'\n', 0, 0).toLongLong();
    }
    void Write(qint64 at, const QByteArray& bytes) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(at));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray Read(qint64 at, int size) const {
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(at)) return {};
        return file.read(size);
    }
    // A check that begins as soon as the program leaves the file alone, and tries again at once
    // after another program's write.
    static constexpr platform::FullCheckPace kAtOnce{std::chrono::milliseconds::zero(),
                                                     std::chrono::milliseconds::zero()};

    testing_support::TemporaryProgramFolder folder;
};

TEST_F(FullCheckTest, TellsDamageTheOpenCannotSeeAndNoneInFreePages) {
    const struct {
        const char* name;
        std::function<void(FullCheckTest&)> change;
        Outcome outcome;
    } cases[] = {
        {"sound", [](FullCheckTest&) {}, Outcome::Sound},
        {"a page nothing uses",
         [](FullCheckTest& t) {
             const QByteArray header = t.Read(28, 4);
             const quint32 pages = qFromBigEndian<quint32>(header.constData());
             t.Write(pages * kPageSize, QByteArray(kPageSize, '\0'));
             QByteArray more(4, '\0');
             qToBigEndian<quint32>(pages + 1, more.data());
             t.Write(28, more);
         },
         Outcome::Sound},
        {"a damaged index leaf",
         [](FullCheckTest& t) {
             const qint64 leaf = t.FirstPage(QStringLiteral(
                 "select pageno from dbstat where name = 'keywords_keys' and pagetype = 'leaf' "
                 "order by pageno limit 1 offset 3"));
             t.Write((leaf - 1) * kPageSize + kPageSize - 400, QByteArray(24, '\xA5'));
         },
         Outcome::Damaged},
        {"a lowered page count",
         [](FullCheckTest& t) {
             const quint32 pages = qFromBigEndian<quint32>(t.Read(28, 4).constData());
             QByteArray fewer(4, '\0');
             qToBigEndian<quint32>(pages - 5, fewer.data());
             t.Write(28, fewer);
         },
         Outcome::Damaged},
        {"two pointers of a table's inner page swapped",
         [](FullCheckTest& t) {
             const qint64 inner = t.FirstPage(
                 QStringLiteral("select rootpage from sqlite_master where name = 'keywords'"));
             const qint64 page = (inner - 1) * kPageSize;
             const QByteArray offsets = t.Read(page + 12, 4);
             const quint16 first = qFromBigEndian<quint16>(offsets.constData());
             const quint16 second = qFromBigEndian<quint16>(offsets.constData() + 2);
             const QByteArray a = t.Read(page + first, 4), b = t.Read(page + second, 4);
             t.Write(page + first, b);
             t.Write(page + second, a);
         },
         Outcome::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDatabase();
        c.change(*this);
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        platform::FullCheck check(Path(), {}, kAtOnce);
        check.Wait();
        EXPECT_EQ(check.Result(), c.outcome) << check.Findings().toStdString();
        EXPECT_EQ(check.Findings().isEmpty(), c.outcome == Outcome::Sound);
    }
}

// The check begins only once the program has the file open and no job of its own holds it: a
// job's transaction is never read half-made, and its rows are checked once it has ended.
TEST_F(FullCheckTest, TheCheckWaitsForTheFileAndForTheProgramsJobs) {
    {
        platform::FullCheck check(Path(), {}, kAtOnce);
        EXPECT_EQ(check.Result(), Outcome::Pending) << "checked a file the program has not open";
    }
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    std::optional<platform::FullCheck> check;
    {
        platform::WriteTransaction job(program);
        ASSERT_TRUE(job.Begun());
        ASSERT_TRUE(program.Execute(QStringLiteral("insert into keywords (keys) values ('新')")));
        check.emplace(Path(), std::function<void()>{}, kAtOnce);
        EXPECT_EQ(check->Result(), Outcome::Pending) << "checked while a job held the file";
        ASSERT_TRUE(job.Commit());
    }
    check->Wait();
    EXPECT_EQ(check->Result(), Outcome::Sound) << check->Findings().toStdString();
}

// Stopped, the check has ended when Stop returns: nothing of it runs on.
TEST_F(FullCheckTest, AStoppedCheckHasEndedWhenStopReturns) {
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    for (const bool fileOpen : {true, false}) {
        SCOPED_TRACE(fileOpen ? "checking" : "waiting for the file");
        if (!fileOpen) program.Close();
        platform::FullCheck check(Path(), {}, kAtOnce);
        check.Stop();
        EXPECT_NE(check.Result(), Outcome::Pending);
    }
}

// Another program that writes all along, without waiting for any lock: none of its commits fails
// for the check, every row it committed is in the file, no chance read of a page it was writing is
// told as damage, and the check writes nothing, into the temporary folder or anywhere else.
TEST_F(FullCheckTest, AnotherProgramsWritesNeverFailForTheCheckNorReadAsDamage) {
    const QString temporary = folder.FilePath(QStringLiteral("temporary"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    const testing_support::TemporaryFolderVariable pointed(temporary);
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    const std::unique_ptr<OtherProgramSession> writer =
        OtherProgramSession::Committing(Path(), std::chrono::milliseconds::zero());
    ASSERT_TRUE(writer->Ready()) << writer->Said().toStdString();
    const long long writtenBefore = testing_support::BytesWrittenByThisProcess();
    Outcome outcome;
    {
        platform::FullCheck check(Path(), {}, kAtOnce);
        check.Wait();
        outcome = check.Result();
    }
    const long long written = testing_support::BytesWrittenByThisProcess() - writtenBefore;
    const QStringList said = writer->End().split(u' ');

    EXPECT_NE(outcome, Outcome::Damaged);
    ASSERT_EQ(said.size(), 2);
    EXPECT_GT(said[0].toInt(), 0);
    EXPECT_EQ(said[1], QStringLiteral("0")) << "commits failed";
    EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("select count(*) from keywords where keys "
                                                       "like 'other%'")),
              said[0]);
    EXPECT_LT(written, 4096) << "bytes written by the check";
    EXPECT_TRUE(QDir(temporary).isEmpty());
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{QStringLiteral("db.db")});
}

}  // namespace

// The whole-file check finds damage that the open cannot see, says nothing of free pages that
// nothing uses, and keeps out of the way: of the program's jobs, of other programs' writes, and of
// the temporary folder.
#include "platform/database/full_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <semaphore>
#include <thread>

#include "platform/database/database.h"
#include "platform/database/run_folder.h"
#include "support/awaited_check.h"
#include "support/bytes_written.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/temporary_folder.h"

namespace {

using testing_support::AwaitedCheck;
using testing_support::OtherProgramQuery;
using testing_support::OtherProgramSession;
using Outcome = platform::FullCheck::Outcome;

constexpr qint64 kPageSize = 4096;

// The threads of this process, by their ids.
QStringList Threads() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// Waits until the thread `id` of this process sleeps in a wait, or has ended. Its state, after
// its name in parentheses, says so on every kernel; what it waits in is not always told.
void UntilAsleep(const QString& id) {
    for (QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(id));
         stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") S "); stat.close())
        std::this_thread::yield();
}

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
    // Runs `sql` on the keywords table, from another program, while the table's index is
    // hidden from it: the index is left as it was.
    void BehindTheIndex(const char* sql) const {
        const QString hide = QStringLiteral(
            "pragma writable_schema = on; update sqlite_master set sql = sql || ' where 0' "
            "where name = 'keywords_keys'");
        const QString show = QStringLiteral(
            "pragma writable_schema = on; update sqlite_master set sql = "
            "replace(sql, ' where 0', '') where name = 'keywords_keys'");
        for (const QString& step : {hide, QString::fromUtf8(sql), show})
            ASSERT_EQ(OtherProgramQuery(Path(), step), QString()) << step.toStdString();
        ASSERT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma quick_check")),
                  QStringLiteral("ok"));
    }
    QByteArray Read(qint64 at, int size) const {
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(at)) return {};
        return file.read(size);
    }
    // A check that begins as soon as the program leaves the file alone, and tries again at once
    // after another program's write.
    static inline const platform::FullCheckPace kAtOnce{
        std::chrono::milliseconds::zero(), std::chrono::milliseconds::zero(), {}};
    // Whether the program folder holds nothing but db.db, and the temporary folder nothing but the
    // run's own folder with its lock and the notes of its jobs' journals: no copy of the file.
    ::testing::AssertionResult NothingLeftBeside() const {
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        const QStringList run = QDir(platform::RunFolder()).entryList(all);
        if (QDir(temporary).entryList(all) !=
                QStringList{QFileInfo(platform::RunFolder()).fileName()} ||
            run.filter(QRegularExpression(QStringLiteral("^(run\\.lock|journal-[0-9-]+)$"))) != run)
            return ::testing::AssertionFailure()
                   << "in the temporary folder: "
                   << QDir(temporary).entryList(all).join(' ').toStdString()
                   << "; in the run's folder: " << run.join(' ').toStdString();
        const QStringList beside = QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden);
        if (beside != QStringList{QStringLiteral("db.db")})
            return ::testing::AssertionFailure()
                   << "beside db.db: " << beside.join(' ').toStdString();
        return ::testing::AssertionSuccess();
    }

    testing_support::TemporaryProgramFolder folder;
    // Outside the program folder, whose contents the tests look at.
    QTemporaryDir temporaryParent;
    const QString temporary = temporaryParent.filePath(QStringLiteral("temporary"));
    const bool temporaryMade = QDir().mkpath(temporary);
    const testing_support::TemporaryFolderVariable pointed{temporary};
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
        // Every page sound, the index no longer what its table holds: only a check of each
        // index against its table finds it.
        {"an index lacking a row of its table",
         [](FullCheckTest& t) { t.BehindTheIndex("insert into keywords (keys) values ('新词')"); },
         Outcome::Damaged},
        {"an index keeping a row its table lost",
         [](FullCheckTest& t) { t.BehindTheIndex("delete from keywords where id = 1500"); },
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
        AwaitedCheck check(Path(), kAtOnce);
        EXPECT_EQ(check.Told(), c.outcome) << check->Findings().toStdString();
        EXPECT_EQ(check->Findings().isEmpty(), c.outcome == Outcome::Sound);
        EXPECT_TRUE(NothingLeftBeside());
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
    std::atomic<bool> jobHolds{false};
    std::atomic<int> readsWhileHeld{0};
    platform::FullCheckPace pace = kAtOnce;
    pace.beforeRead = [&](std::int64_t) {
        if (jobHolds) ++readsWhileHeld;
        return true;
    };
    std::optional<AwaitedCheck> check;
    {
        platform::WriteTransaction job(program);
        ASSERT_TRUE(job.Begun());
        ASSERT_TRUE(program.Execute(QStringLiteral("insert into keywords (keys) values ('新')")));
        jobHolds = true;
        const QStringList before = Threads();
        check.emplace(Path(), pace);
        // Its thread has looked at the file and waits, or has read and ended.
        for (const QString& thread : Threads())
            if (!before.contains(thread)) UntilAsleep(thread);
        EXPECT_EQ((*check)->Result(), Outcome::Pending) << "checked while a job held the file";
        EXPECT_EQ(readsWhileHeld, 0) << "read while a job held the file";
        jobHolds = false;
        ASSERT_TRUE(job.Commit());
    }
    EXPECT_EQ(check->Told(), Outcome::Sound) << (*check)->Findings().toStdString();
}

// A job that the program begins while the check reads stops the check until the job has ended;
// then the check reads the file again, as the job left it.
TEST_F(FullCheckTest, AJobBegunMidwayHoldsTheCheckUntilItEnds) {
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    std::promise<void> reading;
    std::promise<void> jobHolds;
    const std::shared_future<void> held = jobHolds.get_future().share();
    std::atomic<bool> first{true};
    platform::FullCheckPace pace = kAtOnce;
    pace.beforeRead = [&](std::int64_t) {
        if (first.exchange(false)) {
            reading.set_value();
            held.wait();
        }
        return true;
    };
    AwaitedCheck check(Path(), pace);
    reading.get_future().wait();
    {
        platform::WriteTransaction job(program);
        const bool wrote =
            program.Execute(QStringLiteral("insert into keywords (keys) values ('新')"));
        jobHolds.set_value();
        ASSERT_TRUE(wrote);
        EXPECT_EQ(check->Result(), Outcome::Pending) << "checked while a job held the file";
        ASSERT_TRUE(job.Commit());
    }
    EXPECT_EQ(check.Told(), Outcome::Sound) << check->Findings().toStdString();
}

// A busy user's jobs write into the file while the check reads it, and hold it half-written: the
// check gives way to each at its next read, reads nothing while the job holds the file, and begins
// again once the job has ended. Each is the program's own, not another program's write that spoils
// a check, so the check never gives up for them; it tells no damage of a sound file for the pages
// it met half-written, and tells the damage of a file with an index that lacks a row of its table
// once the jobs leave it alone.
TEST_F(FullCheckTest, TheProgramsOwnJobsAreNeverReadThroughNorMakeTheCheckGiveUp) {
    // Rows enough for a job to write pages into the file long before it commits.
    const QString rows = QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) insert "
        "into keywords (keys, parentkeys) select ? || i, hex(randomblob(60)) from n");
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged file" : "a sound file");
        MakeDatabase();
        if (damaged) BehindTheIndex("insert into keywords (keys) values ('新词')");
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path()));
        ASSERT_TRUE(program.Execute(QStringLiteral("pragma cache_size = 5")));
        constexpr int kJobs = 5;  // more than the attempts another program's writes may spoil
        // One job in each attempt, at this read of it: past the open's, while the file is checked.
        constexpr int kReadsBeforeTheJob = 10;
        std::counting_semaphore<> reading(0), jobWrote(0);
        std::atomic<int> jobsLeft{kJobs};
        std::atomic<bool> jobHolds{false};
        std::atomic<int> readsWhileHeld{0};
        int reads = 0;  // of the attempt under way, in the check's thread
        platform::FullCheckPace pace = kAtOnce;
        pace.beforeRead = [&](std::int64_t offset) {
            if (jobHolds) ++readsWhileHeld;
            if (offset == 0 && reads > kReadsBeforeTheJob) reads = 0;  // an attempt begins
            if (jobsLeft > 0 && ++reads == kReadsBeforeTheJob) {
                reading.release();
                jobWrote.acquire();  // this read, under way as the job began, goes on
            }
            return true;
        };
        std::atomic<bool> ended{false};
        AwaitedCheck check(Path(), pace, [&] {
            ended = true;
            reading.release();
        });
        for (int job = 0; job < kJobs; ++job) {
            reading.acquire();
            if (ended) break;  // it gave up, or ended without reading again
            const QString name = QStringLiteral("任务%1-").arg(job);
            platform::WriteTransaction write(program);
            const qint64 size = QFileInfo(Path()).size();
            EXPECT_TRUE(write.Begun() && program.Execute(rows, {name}))
                << program.LastError().toStdString();
            EXPECT_GT(QFileInfo(Path()).size(), size) << "the job wrote nothing into the file";
            --jobsLeft;
            jobHolds = true;
            jobWrote.release();
            // It goes on writing while the check may read.
            EXPECT_TRUE(program.Execute(rows, {name + u'+'})) << program.LastError().toStdString();
            jobHolds = false;
            EXPECT_TRUE(write.Commit()) << program.LastError().toStdString();
        }
        EXPECT_EQ(check.Told(), damaged ? Outcome::Damaged : Outcome::Sound)
            << check->Findings().toStdString();
        EXPECT_EQ(readsWhileHeld, 0) << "read through a job";
    }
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

// The program's close of the file ends a check under way, wherever it stands: when Close returns
// nothing of it reads the file any more, and it tells nothing, leaving nothing behind.
TEST_F(FullCheckTest, ClosingTheFileEndsACheckUnderWay) {
    using std::chrono::hours;
    using std::chrono::milliseconds;
    const struct {
        const char* name;
        platform::FullCheckPace pace;
        QStringList otherProgram;   // what another program keeps doing on the file meanwhile
        bool closedBefore = false;  // the connection closed the file before the check began
    } cases[] = {
        {"waiting for the program to leave the file alone",
         {hours(1), milliseconds::zero(), {}},
         {}},
        {"waiting after another program's write",
         {milliseconds::zero(), hours(1), {}},
         {QStringLiteral("begin immediate"),
          QStringLiteral("insert into keywords (keys) values ('别的')")}},
        {"waiting for the file, which its connection closed already", kAtOnce, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path()));
        std::optional<OtherProgramSession> other;
        if (!c.otherProgram.isEmpty()) {
            other.emplace(Path(), c.otherProgram);
            ASSERT_TRUE(other->Ready()) << other->Said().toStdString();
        }
        if (c.closedBefore) program.Close();
        int told = 0;
        const QStringList before = Threads();
        platform::FullCheck check(
            Path(), [&] { ++told; }, c.pace);
        for (const QString& thread : Threads())
            if (!before.contains(thread)) UntilAsleep(thread);
        program.Close();
        EXPECT_EQ(check.Result(), Outcome::Unchecked);
        EXPECT_EQ(told, 0);
        other.reset();
        EXPECT_TRUE(NothingLeftBeside());
    }
}

// A change of the file by another program while the check reads it spoils what was read: the
// check is made again at once, and given up, without a word, once three were spoiled.
TEST_F(FullCheckTest, ChecksSpoiledByAnotherProgramAreGivenUpAfterTheThird) {
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    std::atomic<int> reads{0};
    platform::FullCheckPace counting = kAtOnce;
    counting.beforeRead = [&](std::int64_t) {
        ++reads;
        return true;
    };
    {
        AwaitedCheck check(Path(), counting);
        ASSERT_EQ(check.Told(), Outcome::Sound);
    }
    const int readsOfACheck = reads;
    for (const int spoiled : {2, 3}) {
        SCOPED_TRACE(spoiled);
        reads = 0;
        platform::FullCheckPace spoiling = kAtOnce;
        // At the last read of each of the first checks, the file's times change as a write
        // changes them.
        spoiling.beforeRead = [&](std::int64_t) {
            const int read = reads++;
            if (read % readsOfACheck == readsOfACheck - 1 && read / readsOfACheck < spoiled) {
                const timespec written{1000 + read / readsOfACheck, 0};
                const timespec times[2] = {written, written};
                ::utimensat(AT_FDCWD, QFile::encodeName(Path()).constData(), times, 0);
            }
            return true;
        };
        AwaitedCheck check(Path(), spoiling);
        EXPECT_EQ(check.Told(), spoiled < 3 ? Outcome::Sound : Outcome::Unchecked);
        check->Stop();
        EXPECT_EQ(check.Tells(), 1);
    }
}

// A journal that another program left beside the file may yet change it: the file is not judged
// as it stands, damaged or not.
TEST_F(FullCheckTest, AFileWithAnotherProgramsJournalBesideItIsNotJudged) {
    BehindTheIndex("delete from keywords where id = 1500");
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    OtherProgramSession other(Path(),
                              {QStringLiteral("begin immediate"),
                               QStringLiteral("insert into keywords (keys) values ('别的')")});
    ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
    other.Kill();
    ASSERT_TRUE(QFileInfo::exists(Path() + QStringLiteral("-journal")));
    AwaitedCheck check(Path(), kAtOnce);
    EXPECT_EQ(check.Told(), Outcome::Unchecked) << check->Findings().toStdString();
}

// Another program that writes all along, without waiting for any lock: none of its commits fails
// for the check, every row it committed is in the file, no chance read of a page it was writing is
// told as damage, and the check writes nothing, into the temporary folder or anywhere else.
TEST_F(FullCheckTest, AnotherProgramsWritesNeverFailForTheCheckNorReadAsDamage) {
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path()));
    const std::unique_ptr<OtherProgramSession> writer =
        OtherProgramSession::Committing(Path(), std::chrono::milliseconds::zero());
    ASSERT_TRUE(writer->Ready()) << writer->Said().toStdString();
    const long long writtenBefore = testing_support::BytesWrittenByThisProcess();
    Outcome outcome;
    {
        AwaitedCheck check(Path(), kAtOnce);
        outcome = check.Told();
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
    EXPECT_TRUE(NothingLeftBeside());
}

// A header that another program destroyed while the program has the file open is damage, as the
// program's own next use of the file will find: the check does not take it for another
// program's change of the file's mode, and gives up in silence.
TEST_F(FullCheckTest, AHeaderDestroyedWhileTheProgramRunsIsDamage) {
    for (const char fill : {'\0', '\xA5'}) {
        SCOPED_TRACE(int(fill));
        MakeDatabase();
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path()));
        QByteArray bytes = Read(0, int(QFileInfo(Path()).size()));
        bytes.replace(0, 100, QByteArray(100, fill));
        const QString source = temporaryParent.filePath(QStringLiteral("destroyed"));
        QFile destroyed(source);
        ASSERT_TRUE(destroyed.open(QIODevice::WriteOnly));
        ASSERT_EQ(destroyed.write(bytes), bytes.size());
        destroyed.close();
        ASSERT_TRUE(testing_support::OtherProgramOverwrite(Path(), source));

        AwaitedCheck check(Path(), kAtOnce);
        EXPECT_EQ(check.Told(), Outcome::Damaged);
        EXPECT_FALSE(check->Findings().isEmpty());
    }
}

// A check that could not read the file to its end, as on a failing disk, tells nothing: not
// damage, whatever it had read by then, and not a sound file either.
TEST_F(FullCheckTest, AReadThatFailsIsNoDamage) {
    const struct {
        const char* name;
        int readable;  // reads that go through before they fail
        bool damaged;
    } cases[] = {
        {"sound, failing from the first read", 0, false},
        {"sound, failing midway", 10, false},
        {"damaged, failing midway", 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDatabase();
        if (c.damaged) BehindTheIndex("delete from keywords where id = 1500");
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path()));
        std::atomic<int> reads{0};
        platform::FullCheckPace failing = kAtOnce;
        failing.beforeRead = [&](std::int64_t) { return reads++ < c.readable; };
        AwaitedCheck check(Path(), failing);
        EXPECT_EQ(check.Told(), Outcome::Unchecked) << check->Findings().toStdString();
        EXPECT_TRUE(check->Findings().isEmpty());
        check->Stop();
        EXPECT_EQ(check.Tells(), 1);
        EXPECT_TRUE(NothingLeftBeside());
    }
}

}  // namespace

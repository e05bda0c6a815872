// The rollback journal that a killed job leaves beside db.db is played only into the file it was
// written for: a backup or another database put in that file's place is used as it came, and
// the journal is kept aside under a name of its own. Every other program is a process of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/database/database.h"
#include "platform/database/run_folder.h"
#include "support/cut_job.h"
#include "support/database_files.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/qt_printers.h"
#include "support/temporary_folder.h"

namespace {

using testing_support::OtherProgramQuery;
using testing_support::OtherProgramSession;

// A job of another program that has written many rows, some of them into the file itself
// (its page cache is small), and not committed: its journal is live and complete.
const QStringList kJobWritingIntoTheFile = {
    QStringLiteral("pragma cache_size = 5"), QStringLiteral("begin"),
    QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                   "insert into keywords (keys, parentkeys) select 'job' || i, "
                   "hex(randomblob(60)) from n"),
    QStringLiteral("update keywords set monthrank = '7'")};

class RollbackJournal : public ::testing::Test {
  public:
    RollbackJournal() {
        folder.AddFreshDatabase();
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("create index keywords_keys on "
                                                           "keywords (keys)")),
                  QString());
        AddKeywords(Path(), QStringLiteral("原有"), 30);
    }

    QString Path(const QString& name = QStringLiteral("db.db")) const {
        return folder.FilePath(name);
    }
    static void AddKeywords(const QString& file, const QString& prefix, int count) {
        EXPECT_EQ(OtherProgramQuery(
                      file, QStringLiteral("with recursive n(i) as (select 1 union all select i + "
                                           "1 from n where i < %1) insert into keywords (keys) "
                                           "select '%2' || i from n")
                                .arg(count)
                                .arg(prefix)),
                  QString());
    }
    static QByteArray Bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Journal() const { return Path(QStringLiteral("db.db-journal")); }
    QStringList SetAside() const {
        return QDir(folder.Path()).entryList({QStringLiteral("db.db-journal.stale*")});
    }
    QStringList SetAsideFullPaths() const {
        QStringList paths;
        for (const QString& name : SetAside()) paths << Path(name);
        return paths;
    }
    // Leaves the journal of a job killed in the middle of its writes beside db.db.
    void KillAJobMidway() {
        OtherProgramSession job(Path(), kJobWritingIntoTheFile);
        ASSERT_TRUE(job.Ready()) << job.Said().toStdString();
        job.Kill();
        ASSERT_GT(QFile(Journal()).size(), 0) << "the killed job left no journal";
    }

    testing_support::TemporaryProgramFolder folder;
};

// The file's own journal rolls the killed job back: the file holds what it held before it.
TEST_F(RollbackJournal, AKilledJobsOwnJournalRollsItsFileBack) {
    KillAJobMidway();
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_TRUE(program.SetAsideLogs().isEmpty());
    EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0).toInt(), 30);
    program.Close();
    EXPECT_FALSE(QFile::exists(Journal()));
    EXPECT_TRUE(SetAside().isEmpty());
    EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma integrity_check")),
              QStringLiteral("ok"));
}

// The file's own journal in a folder that takes no writes, the file itself writable: the library
// rolls the file back but cannot remove the journal. The file is shown as its last commit left
// it, read only, the journal kept out where it lies and told as the read-only folder keeps it;
// once the folder takes writes again, the journal goes and the file takes saves.
TEST_F(RollbackJournal, AnOwnJournalAReadOnlyFolderKeepsIsPlayedAndTheFileShown) {
    const QByteArray committed = Bytes(Path());
    KillAJobMidway();
    // Ordinary users may write the file and the journal, but not the folder.
    for (const QString& file : {Path(), Journal()})
        ASSERT_TRUE(QFile::setPermissions(file, QFile::Permissions(0x6666)));
    ASSERT_TRUE(QFile::setPermissions(folder.Path(), QFile::Permissions(0x5555)));
    platform::Connection program;
    bool opened, saved;
    std::optional<platform::Recordset> rows;
    QList<platform::KeptLog> kept;
    {
        const testing_support::OrdinaryUserFileAccess ordinaryUser;
        opened = program.Open(Path());
        rows = program.Query(QStringLiteral("select count(*) from keywords"));
        saved = testing_support::InsertKeywords(program, 0, 1);
        kept = program.KeptLogs();
    }
    QFile::setPermissions(folder.Path(), QFile::Permissions(0x7755));
    ASSERT_TRUE(opened) << program.LastError().toStdString();
    ASSERT_TRUE(rows) << program.LastError().toStdString();
    EXPECT_EQ(rows->Field(0).toInt(), 30);
    EXPECT_FALSE(saved);
    EXPECT_EQ(program.LastFailure(), platform::Failure::ReadOnly)
        << program.LastError().toStdString();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].path, Journal());
    EXPECT_EQ(kept[0].why, QStringLiteral("文件夹是只读的"));
    EXPECT_EQ(Bytes(Path()), committed) << "not rolled back to the last commit";
    EXPECT_TRUE(QFile::exists(Journal()));

    EXPECT_TRUE(testing_support::InsertKeywords(program, 0, 1))
        << program.LastError().toStdString();
    EXPECT_FALSE(QFile::exists(Journal()));
    EXPECT_TRUE(SetAside().isEmpty());
    program.Close();
    EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("select count(*) from keywords")),
              QStringLiteral("31"));
}

// A file put at the path after the kill is not the journal's: it is used exactly as it came,
// and the journal is kept aside and told.
TEST_F(RollbackJournal, AKilledJobsJournalIsNeverPlayedIntoAFilePutInItsPlace) {
    const struct {
        const char* name;
        std::function<void(RollbackJournal&)> make;  // makes "other.db"
        const char* count;
    } cases[] = {
        {"an older backup",
         [](RollbackJournal& t) {
             ASSERT_TRUE(QFile::copy(t.Path(), t.Path(QStringLiteral("other.db"))));
             AddKeywords(t.Path(), QStringLiteral("后来"), 200);
         },
         "30"},
        {"another database",
         [](RollbackJournal& t) {
             t.folder.AddFreshDatabase(QStringLiteral("other.db"));
             for (const char* prefix : {"甲", "乙", "丙"})
                 AddKeywords(t.Path(QStringLiteral("other.db")), QString::fromUtf8(prefix), 5);
         },
         "15"},
        {"a fresh database",
         [](RollbackJournal& t) { t.folder.AddFreshDatabase(QStringLiteral("other.db")); }, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        folder.AddFreshDatabase();
        AddKeywords(Path(), QStringLiteral("原有"), 30);
        c.make(*this);
        KillAJobMidway();
        const QStringList before = SetAside();
        ASSERT_TRUE(QFile::remove(Path()));
        ASSERT_TRUE(QFile::rename(Path(QStringLiteral("other.db")), Path()));
        const QByteArray asPut = Bytes(Path());

        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        EXPECT_EQ(program.SetAsideLogs().size(), 1);
        EXPECT_TRUE(QFile::exists(program.SetAsideLogs().value(0)))
            << program.SetAsideLogs().value(0).toStdString();
        EXPECT_EQ(SetAside().size(), before.size() + 1);
        EXPECT_EQ(Bytes(Path()), asPut) << "the journal was played into the file";
        EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0),
                  QString::fromUtf8(c.count).toInt());
        program.Close();
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma integrity_check")),
                  QStringLiteral("ok"));
    }
}

// Where the last page record that the library plays from the journal `bytes` starts: the last
// that its segments' headers count.
qint64 LastPlayedRecord(const QByteArray& bytes) {
    const auto word = [&bytes](qint64 at) {
        return qFromBigEndian<quint32>(bytes.constData() + at);
    };
    const qint64 sector = word(20);
    const qint64 record = word(24) + 8;
    qint64 last = -1;
    for (qint64 segment = 0; segment + 28 <= bytes.size() &&
                             bytes.mid(segment, 8) == bytes.left(8) && word(segment + 8) > 0;) {
        const qint64 records = word(segment + 8);
        last = segment + sector + (records - 1) * record;
        segment = (segment + sector + records * record + sector - 1) / sector * sector;
    }
    return last;
}

// A job that changed rows in place only saved no file header: its journal is judged. Played into
// its own half-written file, it takes the file back to its last commit. Beside a copy of another
// length, whose header tells so, or one that its pages, every segment's, would spoil, it is set
// aside and the copy kept as it came; but a page past a torn record is none the library plays.
TEST_F(RollbackJournal, AJournalWithoutASavedHeaderIsPlayedOnlyIntoItsOwnFile) {
    ASSERT_EQ(OtherProgramQuery(Path(), QStringLiteral("update keywords set monthrank = '1'")),
              QString());
    AddKeywords(Path(), QStringLiteral("更多"), 3000);
    ASSERT_EQ(OtherProgramQuery(Path(), QStringLiteral("update keywords set monthrank = '1'")),
              QString());
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("before.db"))));
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("longer.db"))));
    AddKeywords(Path(QStringLiteral("longer.db")), QStringLiteral("其他"), 500);
    // Of the same length, one keyword changed on a page the job saved late, in a later segment
    // of its journal: laid over the copy, the saved page would part the table from its index.
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("changed.db"))));
    ASSERT_EQ(OtherProgramQuery(Path(QStringLiteral("changed.db")),
                                QStringLiteral("update keywords set keys = '改' where id = 2800")),
              QString());
    ASSERT_EQ(QFile(Path(QStringLiteral("changed.db"))).size(), QFile(Path()).size());
    {
        OtherProgramSession job(Path(),
                                {QStringLiteral("pragma cache_size = 5"), QStringLiteral("begin"),
                                 QStringLiteral("update keywords set monthrank = '7'")});
        ASSERT_TRUE(job.Ready()) << job.Said().toStdString();
        job.Kill();
    }
    ASSERT_NE(Bytes(Path()), Bytes(Path(QStringLiteral("before.db"))))
        << "the job wrote nothing into the file";
    ASSERT_TRUE(QFile::copy(Journal(), Path(QStringLiteral("journal"))));
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("half-written.db"))));
    // The same journal with its last record torn: a byte of the page that its sum covers is
    // wrong, and the library plays the records before it only.
    QByteArray torn = Bytes(Journal());
    const qint64 sampled =
        LastPlayedRecord(torn) + 4 + qFromBigEndian<quint32>(torn.constData() + 24) - 200;
    ASSERT_GT(sampled, 0);
    torn[sampled] = char(torn[sampled] ^ 0xff);
    {
        QFile file(Path(QStringLiteral("torn journal")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(torn);
    }
    const struct {
        const char* name;
        const char* file;
        const char* journal;
        bool setAside;
        bool rolledBack;  // the file as before the job; else as it was put
    } cases[] = {
        {"its own file", "half-written.db", "journal", false, true},
        {"a longer copy", "longer.db", "journal", true, false},
        {"a copy with a changed keyword", "changed.db", "journal", true, false},
        {"that copy, the journal torn before the change", "changed.db", "torn journal", false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        QFile::remove(Journal());
        ASSERT_TRUE(QFile::copy(Path(QString::fromUtf8(c.file)), Path()));
        ASSERT_TRUE(QFile::copy(Path(QString::fromUtf8(c.journal)), Journal()));
        const QByteArray asPut = Bytes(Path());
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        EXPECT_EQ(program.SetAsideLogs().size(), c.setAside ? 1 : 0);
        program.Close();
        EXPECT_FALSE(QFile::exists(Journal()));
        EXPECT_EQ(Bytes(Path()), c.rolledBack ? Bytes(Path(QStringLiteral("before.db"))) : asPut);
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma integrity_check")),
                  QStringLiteral("ok"));
        for (const QString& aside : program.SetAsideLogs()) QFile::remove(aside);
    }
}

// A journal whose header another program cleared after its commit (it keeps its journal file)
// holds nothing to play: it is neither played nor set aside, and nothing is told.
TEST_F(RollbackJournal, AClearedJournalIsNoLogToJudge) {
    ASSERT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma journal_mode = persist; insert "
                                                       "into keywords (keys) values ('之后')")),
              QStringLiteral("persist"));
    ASSERT_GT(QFile(Journal()).size(), 0);
    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_TRUE(program.SetAsideLogs().isEmpty())
        << program.SetAsideLogs().join(u' ').toStdString();
    EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0).toInt(), 31);
    EXPECT_TRUE(SetAside().isEmpty());
}

// A clock that moves a second at each look: whatever is timed on it lasts over a second.
class SecondPerLook final : public platform::Clock {
  public:
    SecondPerLook() : previous_(platform::InstallClock(this)) {}
    ~SecondPerLook() override { platform::InstallClock(previous_); }
    QDateTime Now() const override { return QDateTime::fromMSecsSinceEpoch(NowMSecs()); }
    qint64 NowMSecs() const override { return looks_ += 1000; }
    void Idle(std::chrono::milliseconds) override {}

  private:
    mutable qint64 looks_ = 0;
    platform::Clock* previous_;
};

// Opens the file at `path` with `program` on a clock that moves a second at each look: whether it
// opened, and what the open showed the user of a judgement of a log, "shown" and "gone".
bool OpenTellingJudgements(platform::Connection& program, const QString& path,
                           QStringList& judgements) {
    platform::Connection::SetWaitNotice([&judgements](platform::Wait what, bool waiting) {
        if (what == platform::Wait::LogJudgement)
            judgements << QString::fromUtf16(waiting ? u"shown" : u"gone");
    });
    bool opened;
    {
        const SecondPerLook clock;
        opened = program.Open(path);
    }
    platform::Connection::SetWaitNotice({});
    return opened;
}

const QStringList kJudged = {QStringLiteral("shown"), QStringLiteral("gone")};

// A killed job's journal beside its own file is played at once: the header it saved is the
// file's. Beside a copy of that file one commit on, whose header it cannot tell from its own
// file's killed inside its commit, the file is checked as the journal would leave it, in place,
// the wait shown once that has lasted a second: the copy keeps its bytes, and the journal goes
// aside.
TEST_F(RollbackJournal, AJournalIsPlayedAtOnceIntoItsFileAndJudgedInPlaceBesideACopy) {
    EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("with recursive n(i) as (select 1 union all "
                                                       "select i + 1 from n where i < 3000) insert "
                                                       "into keywords (keys, monthrank) select "
                                                       "'原有' || i, '1' from n")),
              QString());
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("other.db"))));
    // The same length and header, one commit on, other keywords.
    EXPECT_EQ(OtherProgramQuery(Path(QStringLiteral("other.db")),
                                QStringLiteral("update keywords set keys = replace(keys, '原有', "
                                               "'其他') where id % 7 = 0")),
              QString());
    {
        OtherProgramSession job(Path(),
                                {QStringLiteral("pragma cache_size = 5"), QStringLiteral("begin"),
                                 QStringLiteral("update keywords set monthrank = '7'")});
        ASSERT_TRUE(job.Ready()) << job.Said().toStdString();
        job.Kill();
    }
    ASSERT_GT(QFile(Journal()).size(), 0);
    ASSERT_TRUE(QFile::copy(Journal(), Path(QStringLiteral("journal"))));
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("half-written.db"))));
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "its own file" : "another database");
        QFile::remove(Path());
        ASSERT_TRUE(QFile::copy(
            Path(own ? QStringLiteral("half-written.db") : QStringLiteral("other.db")), Path()));
        QFile::remove(Journal());
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("journal")), Journal()));
        const QByteArray asPut = Bytes(Path());
        QStringList waits;
        platform::Connection program;
        ASSERT_TRUE(OpenTellingJudgements(program, Path(), waits))
            << program.LastError().toStdString();
        EXPECT_EQ(waits, own ? QStringList() : kJudged);
        EXPECT_EQ(program.SetAsideLogs().size(), own ? 0 : 1);
        const QString changed = program
                                    .Query(QStringLiteral("select count(*) from keywords "
                                                          "where monthrank = '7'"))
                                    ->Field(0)
                                    .toString();
        EXPECT_EQ(changed, QStringLiteral("0")) << "the job's rows stand";
        program.Close();
        if (!own) {
            EXPECT_EQ(Bytes(Path()), asPut) << "the journal was played into another database";
        }
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma integrity_check")),
                  QStringLiteral("ok"));
    }
}

// A job killed inside its commit: the first page, with the change counter one further than the
// journal saved, is in the file, and so are all but the last of the other pages it wrote then.
// The file held enough keywords before the job for a check of it to last: a judgement of the file
// is shown on a clock that moves a second at each look.
// Beside the journal it leaves "cut.db", that file, "journal", a copy of the journal,
// "before.db", the file as it stood before the job, and copies of that file one commit back
// ("older.db") and two commits on ("newer.db").
class JobKilledInsideItsCommit : public RollbackJournal {
  public:
    void SetUp() override {
        AddKeywords(Path(), QStringLiteral("早先"), kEarlierKeywords);
        // One commit before the job, and one that changes a row in place.
        ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("older.db"))));
        ASSERT_EQ(OtherProgramQuery(Path(), Update(1)), QString());
        ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("before.db"))));
        // Two commits on from before the job.
        ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("newer.db"))));
        for (const int id : {2, 3})
            ASSERT_EQ(OtherProgramQuery(Path(QStringLiteral("newer.db")), Update(id)), QString());
        ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("probe.db"))));
        const testing_support::JobRun probe =
            testing_support::CutJob(Path(QStringLiteral("probe.db"))).Run();
        ASSERT_EQ(probe.said, QStringLiteral("saved"));
        ASSERT_GE(probe.pageWrites, 3) << "the job wrote too little to be cut inside its commit";
        jobPageWrites = probe.pageWrites;
        ASSERT_NO_FATAL_FAILURE(
            KillInsideTheCommit(testing_support::CutJob(Path()).After(jobPageWrites - 1, kKill)));
        ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("cut.db"))));
        ASSERT_TRUE(QFile::copy(Journal(), Path(QStringLiteral("journal"))));
    }

    static constexpr int kEarlierKeywords = 3000;
    // How many page writes the job makes when it runs to its end.
    int jobPageWrites = 0;

    // Runs `job`, made to be killed inside its commit, on the file as it stood before the job.
    void KillInsideTheCommit(const testing_support::CutJob& job) {
        QFile::remove(Path());
        QFile::remove(Journal());
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("before.db")), Path()));
        // The shell's parent is the job: killed inside its write, before it returns.
        EXPECT_FALSE(job.Run().ended) << "the job was not killed";
        ASSERT_GT(QFile(Journal()).size(), 0) << "the killed job left no journal";
        ASSERT_EQ(testing_support::ChangeCounter(Path()),
                  testing_support::ChangeCounter(Path(QStringLiteral("before.db"))) + 1)
            << "the job was not cut inside its commit";
    }
    static inline const QString kKill = QStringLiteral("kill -KILL $PPID");

    static QString Update(int id) {
        return QStringLiteral("update keywords set monthrank = '9' where id = %1").arg(id);
    }
    // Puts the file `name` at the path with the journal beside it.
    void PutBesideTheJournal(const QString& name) {
        QFile::remove(Path());
        QFile::remove(Journal());
        ASSERT_TRUE(QFile::copy(Path(name), Path()));
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("journal")), Journal()));
    }
    // The file's own journal was played: the file stands as it did before the job.
    void ExpectRolledBack(platform::Connection& program) {
        EXPECT_TRUE(program.SetAsideLogs().isEmpty())
            << program.SetAsideLogs().join(u' ').toStdString();
        EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0).toInt(),
                  30 + kEarlierKeywords);
        program.Close();
        EXPECT_FALSE(QFile::exists(Journal()));
        EXPECT_TRUE(SetAside().isEmpty());
        EXPECT_EQ(Bytes(Path()), Bytes(Path(QStringLiteral("before.db"))))
            << "the half-written file was kept";
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma integrity_check")),
                  QStringLiteral("ok"));
    }
};

// The counter one further is the file's own journal of a job cut inside its commit: played, the
// file stands as at its last commit. A file whose counter is neither the saved one nor one
// further is another file (a copy some commits on or back): used as it came, the journal kept
// aside.
TEST_F(JobKilledInsideItsCommit, ItsJournalRollsItsFileBackAndIsSetAsideBesideAnotherCopy) {
    ASSERT_NO_FATAL_FAILURE(PutBesideTheJournal(QStringLiteral("cut.db")));
    {
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        ExpectRolledBack(program);
    }

    // Copies whose commits changed rows in place: the journal's pages laid over them leave them
    // sound, and only the counter tells them from the file the journal was written for.
    const struct {
        const char* name;
        const char* file;
    } others[] = {{"one commit back", "older.db"}, {"two commits on", "newer.db"}};
    for (const auto& c : others) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(PutBesideTheJournal(QString::fromUtf8(c.file)));
        const QByteArray asPut = Bytes(Path());
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        ASSERT_EQ(program.SetAsideLogs().size(), 1);
        EXPECT_EQ(Bytes(program.SetAsideLogs().value(0)), Bytes(Path(QStringLiteral("journal"))));
        program.Close();
        EXPECT_FALSE(QFile::exists(Journal()));
        EXPECT_EQ(Bytes(Path()), asPut) << "the journal was played into another copy";
        QFile::remove(program.SetAsideLogs().value(0));
    }
}

// What a killed run left of its notes for the start to read: whole, or none, or notes that do not
// check out whole, which count as none. Each of the header's sum, a record's sum and the count of
// the records (with a sum of its own) is spoiled alone, nothing recomputed.
enum class Notes {
    Whole,
    None,
    AnotherBoots,
    CutToTheirHeader,
    CutToHalf,
    WithBytesChanged,
    WithTheHeadersSumChanged,
    WithARecordsSumChanged,
    WithTheCountsSumChanged,
};

// Where the notes keep what checks them: a header of 128 bytes, its sum at 72 and the count's
// own sum at 80, then records of 72 bytes, each ending in its sum.
constexpr qsizetype kNotesHeaderSum = 72;
constexpr qsizetype kNotesCountSum = 80;
constexpr qsizetype kNotesHeaderSize = 128;
constexpr qsizetype kNoteSize = 72;

const char* Described(Notes notes) {
    switch (notes) {
        case Notes::Whole:
            return "with the notes";
        case Notes::None:
            return "without the notes";
        case Notes::AnotherBoots:
            return "with notes of another boot";
        case Notes::CutToTheirHeader:
            return "with the notes cut to their header";
        case Notes::CutToHalf:
            return "with the notes cut to half";
        case Notes::WithBytesChanged:
            return "with bytes of the notes changed";
        case Notes::WithTheHeadersSumChanged:
            return "with the notes' header sum changed";
        case Notes::WithARecordsSumChanged:
            return "with a record's sum in the notes changed";
        case Notes::WithTheCountsSumChanged:
            return "with the sum of the notes' count changed";
    }
    return "";
}

// Spoils the notes that the dead runs left in the temporary folder as `notes` says.
void Spoil(Notes notes) {
    if (notes == Notes::Whole || notes == Notes::None) return;
    QByteArray boot;
    {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        boot = file.readAll().trimmed();
    }
    int spoiled = 0;
    for (const QString& run : platform::DeadRunFolders()) {
        const QDir folder(run);
        for (const QString& name : folder.entryList({QStringLiteral("journal-*")}, QDir::Files)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // What was noted: the room beyond it is zeros.
            qsizetype used = bytes.size();
            while (used > 0 && bytes[used - 1] == 0) --used;
            switch (notes) {
                case Notes::AnotherBoots: {
                    const qsizetype at = bytes.indexOf(boot);
                    ASSERT_GE(at, 0) << "the notes hold no boot's id";
                    bytes.replace(at, boot.size(), QByteArray(boot.size(), '0'));
                    break;
                }
                case Notes::CutToTheirHeader:
                    bytes.truncate(kNotesHeaderSize);
                    break;
                case Notes::CutToHalf:
                    bytes.truncate(used / 2);
                    break;
                case Notes::WithBytesChanged:
                    for (qsizetype at = used / 2; at < used / 2 + 8; ++at) bytes[at] = ~bytes[at];
                    break;
                case Notes::WithTheHeadersSumChanged:
                    bytes[kNotesHeaderSum] = char(bytes[kNotesHeaderSum] ^ 1);
                    break;
                case Notes::WithARecordsSumChanged: {
                    const qsizetype firstSum = kNotesHeaderSize + kNoteSize - 1;
                    bytes[firstSum] = char(bytes[firstSum] ^ 1);
                    break;
                }
                case Notes::WithTheCountsSumChanged:
                    bytes[kNotesCountSum] = char(bytes[kNotesCountSum] ^ 1);
                    break;
                default:
                    break;
            }
            ASSERT_TRUE(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
            ++spoiled;
        }
    }
    ASSERT_GT(spoiled, 0) << "the killed run left no notes";
}

// Starts beside the journal of a job of the program's own killed at its first page write, at a
// middle one, right after the first page of its commit, or later inside it. The file that run left
// is rolled back, as it stands, touched, renamed away and back, or copied out and back whole,
// whatever became of the run's notes. Another file is kept byte for byte, without a judgement, and
// the journal set aside and told, where the run's notes show it is not the file the run left: it
// has another length, or a page holds neither what the run left there nor what the journal saved
// of it, or its header changed where neither answers for it; whatever its header says, and
// whether it stands at the path as another file or was written over the run's own. Notes that do
// not check out whole, or of another boot of the machine, count as none: the start then decides by
// the journal's header and a judgement of the file.
TEST_F(JobKilledInsideItsCommit, AKilledRunsNotesPlayItsJournalOnlyIntoTheFileItLeft) {
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("before.db")), Path(QStringLiteral("probe2.db"))));
    const testing_support::JobRun probe =
        testing_support::CutJob(Path(QStringLiteral("probe2.db"))).Run();
    const struct {
        const char* name;
        testing_support::CutJob job;
    } kills[] = {
        {"at its first page write", testing_support::CutJob(Path()).After(1, kKill)},
        {"at a middle page write",
         testing_support::CutJob(Path()).After(probe.pageWrites / 2, kKill)},
        {"right after the first page of its commit",
         testing_support::CutJob(Path()).AtOffset(0).After(1, kKill)},
        {"inside its commit", testing_support::CutJob(Path()).After(probe.pageWrites - 1, kKill)},
    };
    const auto copyOf = [this](const char* file, const QStringList& statements) {
        const QString copy = Path(QStringLiteral("copy.db"));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(Path(QString::fromUtf8(file)), copy));
        for (const QString& statement : statements)
            EXPECT_EQ(OtherProgramQuery(copy, statement), QString());
        return copy;
    };
    const auto putOver = [this](const QString& copy) {
        ASSERT_TRUE(QFile::remove(Path()));
        ASSERT_TRUE(QFile::rename(copy, Path()));
    };
    // What becomes of the file: rolled back to before the job; kept as it came, the journal set
    // aside; or left to the journal's header and a judgement of the file, which may play the
    // journal into another file where it leaves that file sound.
    enum class Outcome { RolledBack, Kept, Judged };
    const std::vector<Notes> wholeOrNone = {Notes::Whole, Notes::None};
    const struct {
        const char* name;
        std::function<void(JobKilledInsideItsCommit&)> act;  // on the file the kill left
        Outcome withNotes;
        Outcome withoutNotes;
        std::vector<Notes> notes;
    } files[] = {
        {"the file it left",
         [](JobKilledInsideItsCommit&) {},
         Outcome::RolledBack,
         Outcome::RolledBack,
         {Notes::Whole, Notes::None, Notes::AnotherBoots, Notes::CutToTheirHeader, Notes::CutToHalf,
          Notes::WithBytesChanged}},
        {"that file touched",
         [](JobKilledInsideItsCommit& t) {
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(t.Path()).constData(), nullptr, 0),
                       0);
         },
         Outcome::RolledBack, Outcome::RolledBack, wholeOrNone},
        {"that file renamed away and back",
         [](JobKilledInsideItsCommit& t) {
             ASSERT_TRUE(QFile::rename(t.Path(), t.Path(QStringLiteral("away.db"))));
             ASSERT_TRUE(QFile::rename(t.Path(QStringLiteral("away.db")), t.Path()));
         },
         Outcome::RolledBack, Outcome::RolledBack, wholeOrNone},
        {"that file copied out and back whole",
         [copyOf, putOver](JobKilledInsideItsCommit&) { putOver(copyOf("db.db", {})); },
         Outcome::RolledBack, Outcome::RolledBack, wholeOrNone},
        {"a copy from before the job one row on, its first page the one the job left",
         [copyOf, putOver](JobKilledInsideItsCommit& t) {
             // A row long enough to take pages of its own.
             const QString copy = copyOf(
                 "before.db", {QStringLiteral("insert into keywords (keys, parentkeys) "
                                              "values ('其他程序', hex(randomblob(3000)))")});
             // The copy's header names more pages than it holds: damaged, but its own.
             QFile file(copy);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.write(Bytes(t.Path()).left(4096)) == 4096);
             file.close();
             putOver(copy);
         },
         Outcome::Kept, Outcome::Judged, wholeOrNone},
        {"a copy from before the job with edits elsewhere and the killed file's counter",
         [copyOf, putOver](JobKilledInsideItsCommit& t) {
             QStringList edits;
             for (quint32 c = testing_support::ChangeCounter(t.Path(QStringLiteral("before.db")));
                  c <
                  std::max(testing_support::ChangeCounter(t.Path()),
                           testing_support::ChangeCounter(t.Path(QStringLiteral("before.db"))) + 1);
                  ++c)
                 edits << Update(int(10 + c % 100));
             putOver(copyOf("before.db", edits));
         },
         Outcome::Kept,
         Outcome::Judged,
         {Notes::Whole, Notes::None, Notes::WithTheHeadersSumChanged, Notes::WithARecordsSumChanged,
          Notes::WithTheCountsSumChanged}},
        {"a copy one commit on with the header the journal saved, edited where the job wrote",
         [copyOf, putOver](JobKilledInsideItsCommit& t) {
             const QString copy = copyOf(
                 "older.db", {QStringLiteral("update keywords set monthrank = '8' where id = "
                                             "(select max(id) from keywords)")});
             ASSERT_EQ(Bytes(copy).left(100), Bytes(t.Path(QStringLiteral("before.db"))).left(100))
                 << "the copy's header is not the one the journal saved";
             putOver(copy);
         },
         Outcome::Kept, Outcome::Judged, wholeOrNone},
        {"a copy from before the job grown where the job never wrote, written over it in place",
         [copyOf](JobKilledInsideItsCommit& t) {
             const QString copy = copyOf(
                 "before.db", {QStringLiteral("insert into keywords (keys, parentkeys) values "
                                              "('其他程序', hex(randomblob(1500)))")});
             ASSERT_TRUE(testing_support::OtherProgramOverwrite(t.Path(), copy));
         },
         Outcome::Kept, Outcome::Judged, wholeOrNone},
        {"that file with a page the job wrote changed in place",
         [](JobKilledInsideItsCommit& t) {
             // A page that differs from the file before the job is one the job wrote.
             const QByteArray before = Bytes(t.Path(QStringLiteral("before.db")));
             QFile file(t.Path());
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const QByteArray left = file.readAll();
             qint64 page = 0;
             while (page < left.size() && left.mid(page, 4096) == before.mid(page, 4096))
                 page += 4096;
             ASSERT_LT(page, left.size()) << "the job wrote no page";
             ASSERT_TRUE(file.seek(page + 2048) && file.write(QByteArray(8, '\x5a')) == 8);
         },
         Outcome::Kept,
         Outcome::RolledBack,
         {Notes::Whole, Notes::None, Notes::AnotherBoots}},
    };
    ASSERT_GE(probe.pageWrites, 4) << "the job wrote too little to be cut where it should be";
    for (const auto& kill : kills) {
        for (const auto& file : files) {
            QStringList judgedWithoutNotes;  // each list names None before the notes spoiled
            for (const Notes notes : file.notes) {
                SCOPED_TRACE(testing::Message()
                             << file.name << ", killed " << kill.name << ", " << Described(notes));
                QFile::remove(Path());
                QFile::remove(Journal());
                platform::RemoveDeadRunFolders();
                ASSERT_TRUE(QFile::copy(Path(QStringLiteral("before.db")), Path()));
                EXPECT_FALSE(kill.job.Run().ended) << "the job was not killed";
                ASSERT_GT(QFile(Journal()).size(), 0) << "the killed job left no journal";
                ASSERT_NO_FATAL_FAILURE(file.act(*this));
                ASSERT_NO_FATAL_FAILURE(Spoil(notes));
                const QByteArray asPut = Bytes(Path());
                const QByteArray journal = Bytes(Journal());
                QStringList judgements;
                platform::Connection program;
                bool opened;
                {
                    std::optional<testing_support::TemporaryFolderVariable> elsewhere;
                    if (notes == Notes::None) elsewhere.emplace(Path(QStringLiteral("no notes")));
                    opened = OpenTellingJudgements(program, Path(), judgements);
                }
                const Outcome outcome = notes == Notes::Whole ? file.withNotes : file.withoutNotes;
                if (notes == Notes::Whole && outcome == Outcome::Kept) {
                    EXPECT_EQ(judgements, QStringList());
                }
                // Notes that count as none leave the start to decide as it does without them.
                if (notes == Notes::None) judgedWithoutNotes = judgements;
                if (notes != Notes::Whole && notes != Notes::None) {
                    EXPECT_EQ(judgements, judgedWithoutNotes);
                }
                if (outcome == Outcome::RolledBack) {
                    ASSERT_TRUE(opened) << program.LastError().toStdString();
                    ExpectRolledBack(program);
                    continue;
                }
                if (outcome == Outcome::Kept) {
                    EXPECT_EQ(program.SetAsideLogs().size(), 1);
                }
                program.Close();
                EXPECT_FALSE(QFile::exists(Journal()));
                if (!program.SetAsideLogs().isEmpty()) {
                    EXPECT_EQ(Bytes(Path()), asPut) << "the journal was played into another copy";
                    EXPECT_EQ(Bytes(program.SetAsideLogs().value(0)), journal);
                }
                for (const QString& aside : program.SetAsideLogs()) QFile::remove(aside);
            }
        }
    }
}

// Another file's journal in a folder that lets it not be moved cannot be set aside: the folder is
// read-only, or lets no user move another's files and the journal is another user's. The file is
// read as it was put, the journal kept out of it where it lies, and the file takes no write; each
// is told by its true cause.
TEST_F(JobKilledInsideItsCommit, AJournalThatCannotBeSetAsideIsKeptOutOfAnotherCopy) {
    const struct {
        const char* name;
        mode_t folderMode;
        const char* why;
    } folders[] = {
        {"a read-only folder", 0555, "文件夹是只读的"},
        {"a folder whose users move their own files alone", 01777,
         "它属于其他用户，文件夹不允许移走别人的文件"},
    };
    for (const auto& c : folders) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(PutBesideTheJournal(QStringLiteral("newer.db")));
        const QByteArray asPut = Bytes(Path());
        // Ordinary users may write the file and the journal, which are another user's.
        for (const QString& file : {Path(), Journal()})
            ASSERT_TRUE(QFile::setPermissions(file, QFile::Permissions(0x6666)));
        ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), c.folderMode), 0);
        platform::Connection program;
        bool opened, saved;
        std::optional<platform::Recordset> rows;
        QString failure;
        {
            const testing_support::OrdinaryUserFileAccess ordinaryUser;
            opened = program.Open(Path());
            rows = program.Query(
                QStringLiteral("select count(*), sum(monthrank = '9') from keywords"));
            saved = testing_support::InsertKeywords(program, 0, 1);
            failure = program.LastError();
        }
        ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), 0755), 0);
        ASSERT_TRUE(opened) << program.LastError().toStdString();
        ASSERT_EQ(program.KeptLogs().size(), 1);
        EXPECT_EQ(program.KeptLogs()[0].path, Journal());
        EXPECT_EQ(program.KeptLogs()[0].why, QString::fromUtf8(c.why));
        ASSERT_TRUE(rows) << program.LastError().toStdString();
        EXPECT_EQ(rows->Field(0).toInt(), 30 + kEarlierKeywords);
        EXPECT_EQ(rows->Field(1).toInt(), 3) << "not the copy's rows as they were put";
        EXPECT_FALSE(saved);
        EXPECT_EQ(program.LastFailure(), platform::Failure::ReadOnly) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QString::fromUtf8(c.why))) << failure.toStdString();
        program.Close();
        EXPECT_EQ(Bytes(Path()), asPut) << "another file's journal was played";
        EXPECT_EQ(Bytes(Journal()), Bytes(Path(QStringLiteral("journal"))));
        EXPECT_TRUE(SetAside().isEmpty());
    }
}

// The file's own journal is judged and played in place: with no temporary folder to work in, the
// half-written file is still rolled back, not kept.
TEST_F(JobKilledInsideItsCommit, ItsJournalIsPlayedWithoutAUsableTemporaryFolder) {
    const QString notAFolder = Path(QStringLiteral("not a folder"));
    ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
    const struct {
        const char* name;
        QString folder;
    } temporary[] = {
        {"a missing folder", Path(QStringLiteral("missing"))},
        {"a file", notAFolder},
        {"a folder nothing can be made in", QStringLiteral("/proc")},
    };
    for (const auto& t : temporary) {
        SCOPED_TRACE(t.name);
        ASSERT_NO_FATAL_FAILURE(PutBesideTheJournal(QStringLiteral("cut.db")));
        platform::Connection program;
        bool opened;
        {
            const testing_support::TemporaryFolderVariable pointed(t.folder);
            opened = program.Open(Path());
        }
        ASSERT_TRUE(opened) << program.LastError().toStdString();
        ExpectRolledBack(program);
    }
}

// The notes of a job's journal find the temporary folder full: the job goes on without them and
// saves, never killed by a page of notes the file system cannot give, and nothing of the notes is
// left to mislead a later start. A save of a row, an import of rows in one statement, a submit.
TEST_F(RollbackJournal, AFullTemporaryFolderStopsTheNotesNeverTheSave) {
    if (!testing_support::CutJob::FullTemporaryFolderPossible())
        GTEST_SKIP() << "this machine lets no test mount a file system of its own";
    const struct {
        const char* name;
        testing_support::CutJob job;
        int rows;
    } jobs[] = {
        {"a save", testing_support::CutJob(Path()).OnAFullTemporaryFolder().Rows(1).OneStatement(),
         1},
        {"an import", testing_support::CutJob(Path()).OnAFullTemporaryFolder().OneStatement(),
         2000},
        {"a submit", testing_support::CutJob(Path()).OnAFullTemporaryFolder(), 2000},
    };
    int rows = 30;
    for (const auto& c : jobs) {
        SCOPED_TRACE(c.name);
        const testing_support::JobRun run = c.job.Run();
        EXPECT_TRUE(run.ended) << "the job was killed";
        EXPECT_EQ(run.said, QStringLiteral("saved"));
        rows += c.rows;
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("select count(*) from keywords")),
                  QString::number(rows));
        EXPECT_EQ(OtherProgramQuery(Path(), QStringLiteral("pragma integrity_check")),
                  QStringLiteral("ok"));
        EXPECT_FALSE(QFile::exists(Journal()));
    }
}

// Notes that stopped for want of room count as none: a job whose notes filled the room the
// temporary folder had left, and could not grow, killed inside its commit leaves its own file
// rolled back by the next start, which finds the folder as the kill left it.
TEST_F(JobKilledInsideItsCommit, NotesThatStoppedForWantOfRoomCountAsNone) {
    if (!testing_support::CutJob::FullTemporaryFolderPossible())
        GTEST_SKIP() << "this machine lets no test mount a file system of its own";
    // Room for the notes' first 64 KiB, not for the 128 KiB they grow to next; a job that writes
    // more pages than that room notes.
    const auto job = [](const QString& path) {
        return testing_support::CutJob(path).OnAFullTemporaryFolder(96).Rows(20000);
    };
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("before.db")), Path(QStringLiteral("probe3.db"))));
    const testing_support::JobRun probe = job(Path(QStringLiteral("probe3.db"))).Run();
    ASSERT_EQ(probe.said, QStringLiteral("saved"));
    ASSERT_GT((probe.pageWrites - 1) * kNoteSize, 64 * 1024) << "the notes never filled their room";
    // The file system goes with the killed job: its run's folder is copied out as the kill finds
    // it, for the start to read.
    const QString asKilled = Path(QStringLiteral("temporary as killed"));
    ASSERT_TRUE(QDir().mkpath(asKilled));
    ASSERT_NO_FATAL_FAILURE(KillInsideTheCommit(job(Path()).After(
        probe.pageWrites - 1,
        QStringLiteral("cp -a \"$TMPDIR\"/tarnwick-run-* '%1' && %2").arg(asKilled, kKill))));
    platform::Connection program;
    {
        const testing_support::TemporaryFolderVariable pointed(asKilled);
        ASSERT_EQ(platform::DeadRunFolders().size(), 1) << "the killed run's folder was not kept";
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    }
    ExpectRolledBack(program);
}

// Another program's job under way on the file itself: its live journal is the library's to mind.
// The open reads the file as last committed and sets nothing aside; the job's journal stays its
// own until it ends.
TEST_F(RollbackJournal, AnotherProgramsJobUnderWayOnTheFileLeavesTheOpenAlone) {
    OtherProgramSession job(
        Path(),
        {QStringLiteral("begin"), QStringLiteral("insert into keywords (keys) values ('之后')")});
    ASSERT_TRUE(job.Ready()) << job.Said().toStdString();
    ASSERT_GT(QFile(Journal()).size(), 0);

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_TRUE(program.SetAsideLogs().isEmpty());
    EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0).toInt(), 30);
    EXPECT_TRUE(QFile::exists(Journal()));
    program.Close();
    job.End();
    EXPECT_FALSE(QFile::exists(Journal()));
    EXPECT_TRUE(SetAside().isEmpty());
}

// A job still under way whose file was replaced by an older backup: the program opening the backup
// never plays that job's journal into it. The journal is set aside and told, the file used as it
// was put; the job still rolls back into the file it was written for.
TEST_F(RollbackJournal, ALiveJobsJournalIsNotPlayedIntoAFilePutAtThePath) {
    ASSERT_TRUE(QFile::copy(Path(), Path(QStringLiteral("backup.db"))));
    AddKeywords(Path(), QStringLiteral("后来"), 5);
    OtherProgramSession job(Path(), kJobWritingIntoTheFile);
    ASSERT_TRUE(job.Ready()) << job.Said().toStdString();
    ASSERT_TRUE(QFile::rename(Path(), Path(QStringLiteral("moved.db"))));
    ASSERT_TRUE(QFile::rename(Path(QStringLiteral("backup.db")), Path()));
    const QByteArray asPut = Bytes(Path());

    platform::Connection program;
    ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
    EXPECT_EQ(program.SetAsideLogs(), SetAsideFullPaths());
    EXPECT_EQ(program.SetAsideLogs().size(), 1);
    EXPECT_EQ(program.Query(QStringLiteral("select count(*) from keywords"))->Field(0).toInt(), 30);
    program.Close();
    EXPECT_EQ(Bytes(Path()), asPut);

    job.End();
    EXPECT_EQ(OtherProgramQuery(Path(QStringLiteral("moved.db")),
                                QStringLiteral("select count(*) from keywords")),
              QStringLiteral("35"));
    EXPECT_EQ(OtherProgramQuery(Path(QStringLiteral("moved.db")),
                                QStringLiteral("pragma integrity_check")),
              QStringLiteral("ok"));
}

// A start that plays back the journal of a job killed inside its commit, after the job grew the
// file, is killed in turn right after the first page it writes back (the library has cut the file
// back to its length before the job already), and maybe again further on. The file so left is
// still the one the killed run left, half rolled back: with the dead runs' notes at hand, the next
// start rolls it back to the file before the job, byte for byte, and sets nothing aside.
TEST_F(JobKilledInsideItsCommit, AStartKilledWhileItPlaysTheJournalBackLeavesItToTheNextStart) {
    const qint64 lengthBefore = QFile(Path(QStringLiteral("before.db"))).size();
    const struct {
        const char* name;
        std::vector<int> startsKilledAfter;  // the page written back after which each start dies
    } cases[] = {
        {"a start killed after its first page", {1}},
        {"a start killed after its first page, the next after its third", {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RemoveDeadRunFolders();
        ASSERT_NO_FATAL_FAILURE(
            KillInsideTheCommit(testing_support::CutJob(Path()).After(jobPageWrites - 1, kKill)));
        ASSERT_GT(QFile(Path()).size(), lengthBefore) << "the job did not grow the file";
        for (const int page : c.startsKilledAfter) {
            EXPECT_FALSE(testing_support::CutJob(Path()).Rows(0).After(page, kKill).Run().ended)
                << "the start was not killed";
            ASSERT_EQ(QFile(Path()).size(), lengthBefore) << "the start did not cut the file back";
            ASSERT_TRUE(QFile::exists(Journal()));
        }
        platform::Connection program;
        ASSERT_TRUE(program.Open(Path())) << program.LastError().toStdString();
        ExpectRolledBack(program);
    }
}

// Another process reads the journal a killed job left (a backup, sync or indexing tool), and holds
// no lock of the library's: it runs no job. The start waits for nothing, its usual lock wait
// unused, and the journal rolls the file back to what it held before the job; nothing is set aside.
TEST_F(RollbackJournal, AJournalAnotherProcessOnlyReadsIsPlayedWithoutAWait) {
    const QByteArray before = Bytes(Path());
    KillAJobMidway();
    QProcess reader;
    reader.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("exec < \"$1\" && echo reading && exec sleep 600"),
         QStringLiteral("sh"), Journal()});
    ASSERT_TRUE(reader.waitForReadyRead(20000)) << "the reader did not begin";

    platform::Connection program;
    const bool opened = program.Open(Path());
    reader.kill();
    reader.waitForFinished();
    EXPECT_EQ(program.LockWaits(), 0);
    ASSERT_TRUE(opened) << program.LastError().toStdString();
    EXPECT_TRUE(program.SetAsideLogs().isEmpty());
    program.Close();
    EXPECT_EQ(Bytes(Path()), before) << "not rolled back";
    EXPECT_FALSE(QFile::exists(Journal()));
    EXPECT_TRUE(SetAside().isEmpty());
}

}  // namespace

// The run's full check of db.db tells a damaged file once, in the user's words, and a sound one
// not at all.
#include "shell/database_check_at_idle.h"
#include "shell/database_bootstrap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <optional>

#include "shared/shared_connection.h"
#include "shell/program_end.h"
#include "support/awaited_check.h"
#include "support/other_program.h"
#include "support/temporary_folder.h"
#include "support/test_environment.h"

namespace {

using testing_support::OtherProgramQuery;

class DatabaseCheckAtIdleTest : public testing_support::TestEnvironment {
  public:
    DatabaseCheckAtIdleTest()
        : TestEnvironment(testing_support::Database::Fresh, testing_support::Desktop::Used) {
        EXPECT_EQ(OtherProgramQuery(DatabasePath(),
                                    QStringLiteral("create index if not exists keywords_keys on "
                                                   "keywords (keys)")),
                  QString());
        EXPECT_EQ(OtherProgramQuery(
                      DatabasePath(),
                      QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 "
                                     "from n where i < 3000) insert into keywords (keys) select "
                                     "'词' || i from n")),
                  QString());
    }
    // Bytes of one of the index's leaves overwritten: every page still reads, but the index no
    // longer finds what its table holds.
    void DamageAnIndexLeaf() const {
        const qint64 leaf =
            OtherProgramQuery(DatabasePath(),
                              QStringLiteral("select pageno from dbstat where name = "
                                             "'keywords_keys' and pagetype = 'leaf' order by "
                                             "pageno limit 1 offset 3"))
                .toLongLong();
        ASSERT_GT(leaf, 0);
        QFile file(DatabasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(leaf * 4096 - 400);
        file.write(QByteArray(24, '\xA5'));
    }
    // The header's bytes destroyed by another program while this one has the file open.
    void DestroyTheHeader() const {
        QFile file(DatabasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        bytes.replace(0, 100, QByteArray(100, '\xA5'));
        QFile destroyed(scratch.filePath(QStringLiteral("destroyed")));
        ASSERT_TRUE(destroyed.open(QIODevice::WriteOnly));
        ASSERT_EQ(destroyed.write(bytes), bytes.size());
        destroyed.close();
        ASSERT_TRUE(testing_support::OtherProgramOverwrite(DatabasePath(), destroyed.fileName()));
    }
    // Handles the window's events until `done` holds; a minute without it fails the test.
    static bool EventsUntil(const std::function<bool()>& done) {
        const QDeadlineTimer stuck(std::chrono::minutes(1));
        while (!done() && !stuck.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return done();
    }
    // Handles the events pending now, and those they post.
    static void HandlePendingEvents() {
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    }
    // Sees the check's tell come to the window: a call handed over from another thread, once the
    // check has begun to read.
    struct ToldWatch : QObject {
        ToldWatch(QObject& check, const std::atomic<bool>& reading) : reading(reading) {
            check.installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* event) override {
            seen = seen || (event->type() == QEvent::MetaCall && reading);
            return false;
        }
        const std::atomic<bool>& reading;
        bool seen = false;
    };
    // Begins the check at once, each read asked of `read` first, and handles the window's events
    // until the check has told its outcome there: the tell its thread leaves for the window once
    // it has read, whatever it found.
    static void CheckAtOnce(const std::function<bool(std::int64_t)>& read = {}) {
        std::atomic<bool> reading{false};
        DatabaseCheckAtIdle check(nullptr, {kNone, {kNone, kNone, [&](std::int64_t offset) {
                                                        reading = true;
                                                        return !read || read(offset);
                                                    }}});
        ToldWatch told(check, reading);
        check.Begin();
        ASSERT_TRUE(EventsUntil([&] { return told.seen; })) << "never told";
    }
    static constexpr std::chrono::milliseconds kNone = std::chrono::milliseconds::zero();

    QTemporaryDir scratch;
};

TEST_F(DatabaseCheckAtIdleTest, ADamagedFileIsToldOnceAndASoundOneNotAtAll) {
    ASSERT_TRUE(SharedConnection().Open(DatabasePath()));
    ASSERT_NO_FATAL_FAILURE(CheckAtOnce());
    EXPECT_TRUE(prompts.prompts().empty()) << prompts.LastText().toStdString();
    DamageAnIndexLeaf();
    ASSERT_NO_FATAL_FAILURE(CheckAtOnce());
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_TRUE(prompts.LastText().startsWith(QStringLiteral("数据库文件已损坏")));
    EXPECT_TRUE(prompts.LastText().contains(DamagedFileAdvice()));
    const QString words = prompts.LastText().section(QStringLiteral("详细信息"), 0, 0);
    EXPECT_EQ(words.count(u'请'), 1) << "asked once: " << words.toStdString();
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("警告"));
    EXPECT_EQ(prompts.prompts()[0].icon, platform::Icon::Critical);
}

// Begun as the start-up's window stands idle, a check of a damaged file shows one box and none
// again: not once its thread has ended and all it left for the window has been handled, not when
// the idle comes again, not when the program closes the file.
TEST_F(DatabaseCheckAtIdleTest, BegunItTellsADamagedFileOnceAndNeverAgain) {
    DamageAnIndexLeaf();
    ASSERT_TRUE(SharedConnection().Open(DatabasePath()));
    std::atomic<bool> told{false};
    std::atomic<int> readsAfterTold{0};
    const auto read = [&](std::int64_t) {
        if (told) ++readsAfterTold;
        return true;
    };
    DatabaseCheckAtIdle check(nullptr, {kNone, {kNone, kNone, read}});
    check.Begin();
    ASSERT_TRUE(EventsUntil([&] { return !prompts.prompts().empty(); }));
    told = true;
    HandlePendingEvents();
    check.Begin();
    HandlePendingEvents();
    // A whole check's time for any other to read, and tell; then the close ends any still under
    // way.
    testing_support::AwaitedCheck witness(DatabasePath(), {kNone, kNone, {}});
    witness.Told();
    HandlePendingEvents();
    SharedConnection().Close();
    HandlePendingEvents();
    EXPECT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(readsAfterTold, 0) << "checked again";
    EXPECT_TRUE(prompts.LastText().startsWith(QStringLiteral("数据库文件已损坏")));
}

// A run begun without db.db checks the file all the same: its one check waits for the file, and
// once the file is in place and opened, checks it and tells it damaged.
TEST_F(DatabaseCheckAtIdleTest, ARunBegunWithoutTheFileChecksItOnceItIsOpened) {
    DamageAnIndexLeaf();
    const QString aside = scratch.filePath(QStringLiteral("db.db"));
    ASSERT_TRUE(QFile::rename(DatabasePath(), aside));
    EXPECT_FALSE(SharedConnection().Open(DatabasePath()));
    DatabaseCheckAtIdle check(nullptr, {kNone, {kNone, kNone, {}}});
    check.Begin();
    HandlePendingEvents();
    ASSERT_TRUE(QFile::rename(aside, DatabasePath()));
    ASSERT_TRUE(SharedConnection().Open(DatabasePath()))
        << SharedConnection().LastError().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return !prompts.prompts().empty(); })) << "never checked";
    EXPECT_TRUE(prompts.LastText().startsWith(QStringLiteral("数据库文件已损坏")));
}

// Damage is told only where the check read it; what it could not read, however, is never told
// as damage, and it reads without the temporary folder.
TEST_F(DatabaseCheckAtIdleTest, OnlyDamageReadIsToldAsDamage) {
    const struct {
        const char* name;
        std::function<void(DatabaseCheckAtIdleTest&)> change;  // with the file open
        bool readsFail;
        const char* temporaryFolder;  // under the scratch folder; none there when empty
        bool told;
    } cases[] = {
        {"damaged, the reads failing", [](DatabaseCheckAtIdleTest& t) { t.DamageAnIndexLeaf(); },
         true, "", false},
        {"sound, the reads failing", [](DatabaseCheckAtIdleTest&) {}, true, "", false},
        {"sound, no temporary folder", [](DatabaseCheckAtIdleTest&) {}, false, "missing", false},
        {"damaged, no temporary folder", [](DatabaseCheckAtIdleTest& t) { t.DamageAnIndexLeaf(); },
         false, "missing", true},
        {"damaged, a file in the temporary folder's place",
         [](DatabaseCheckAtIdleTest& t) { t.DamageAnIndexLeaf(); }, false, "file", true},
        {"the header destroyed by another program",
         [](DatabaseCheckAtIdleTest& t) { t.DestroyTheHeader(); }, false, "", true},
    };
    QFile(scratch.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    const QByteArray sound = [] {
        QFile file(DatabasePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedConnection().Close();
        {
            QFile file(DatabasePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(sound), sound.size());
        }
        ASSERT_TRUE(SharedConnection().Open(DatabasePath()));
        c.change(*this);
        std::optional<testing_support::TemporaryFolderVariable> temporary;
        if (*c.temporaryFolder) temporary.emplace(scratch.filePath(c.temporaryFolder));
        const std::size_t before = prompts.prompts().size();
        ASSERT_NO_FATAL_FAILURE(CheckAtOnce([&](std::int64_t) { return !c.readsFail; }));
        ASSERT_EQ(prompts.prompts().size(), before + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_TRUE(prompts.LastText().startsWith(QStringLiteral("数据库文件已损坏")));
        }
    }
}

// The program's end closes db.db: a check of it under way has ended by then, and tells nothing.
TEST_F(DatabaseCheckAtIdleTest, TheProgramsEndEndsACheckUnderWay) {
    DamageAnIndexLeaf();
    ASSERT_TRUE(SharedConnection().Open(DatabasePath()));
    int ended = 0;
    InstallProgramEnd([&] { ++ended; });
    int told = 0;
    // One that waits for an hour of quiet: still under way at the end.
    platform::FullCheck check(DatabasePath(), [&] { ++told; }, {std::chrono::hours(1), kNone, {}});
    EndProgram();
    InstallProgramEnd({});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(check.Result(), platform::FullCheck::Outcome::Unchecked);
    EXPECT_EQ(told, 0);
}

}  // namespace

// What a user sees behind the box of a work window's load that db.db failed: the window that was
// in front, with its toolbar button alone pressed, and no loading splash left behind the box.
#include <QFile>
#include <memory>

#include "program_fixture.h"
#include "support/other_program.h"

namespace program_testing {
namespace {

using testing_support::OtherProgramSession;

enum class Failure { Locked, Missing };

struct LoadCase {
    const char* name;
    Failure failure;
    // The mining window in front holds rows: it stays loaded behind the switch, else it goes.
    bool rowsInFront;
    // The database window is opened by its toolbar button, else by its menu item.
    bool byToolbar;
    // The toolbar buttons pressed while the box is up.
    const char* pressedAtTheBox;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

// What stood on screen when a box came up.
struct AtTheBox {
    QString text;
    bool splashShown;
    QString pressed;
    QWidget* front;
};

class LoadFailureBox : public ProgramTest, public testing::WithParamInterface<LoadCase> {
  protected:
    // The toolbar buttons of the three windows that look pressed, by their index.
    QString Pressed() const {
        QString buttons;
        for (int button = 2; button <= 4; ++button)
            if (main->Button(button)->isChecked()) buttons += QString::number(button);
        return buttons;
    }
    void StartWithoutTheFile() {
        main.reset();
        ForgetSharedConnection();
        ASSERT_TRUE(QFile::remove(DatabasePath()));
        main = std::make_unique<MDIfrm>();
        main->MDIForm_Load();
    }
    // Another program holds db.db under its lock past the program's wait, until the test ends.
    void Lock() {
        SharedConnection().SetLockWait(std::chrono::milliseconds(200));
        other = std::make_unique<OtherProgramSession>(
            DatabasePath(), QStringList{QStringLiteral("begin exclusive")});
        ASSERT_TRUE(other->Ready()) << other->Said().toStdString();
    }

    std::unique_ptr<OtherProgramSession> other;
};

TEST_P(LoadFailureBox, TheBoxStandsOverTheWindowInFrontWithItsButtonAloneAndNoSplash) {
    const LoadCase& c = GetParam();
    if (c.failure == Failure::Missing) StartWithoutTheFile();
    关键词挖掘& mining = OpenMining();
    if (c.rowsInFront) mining.ListView1->Rows().Add(QStringLiteral("减肥"));
    if (c.failure == Failure::Locked) Lock();
    ASSERT_FALSE(HasFatalFailure());
    QWidget* const frontBefore = c.rowsInFront ? Front() : nullptr;
    std::vector<AtTheBox> seen;
    prompts.meanwhile = [this, &seen](const testing_support::ScriptedPrompts::Prompt& prompt) {
        seen.push_back(
            {prompt.text, shell_testing::SplashShownOver() != nullptr, Pressed(), Front()});
    };

    if (c.byToolbar)
        main->Button(4)->trigger();
    else
        main->mnuDatabase->trigger();

    ASSERT_EQ(seen.size(), 1u) << "one box, the load's";
    const AtTheBox& box = seen.front();
    EXPECT_TRUE(box.text.startsWith(c.failure == Failure::Locked
                                        ? QStringLiteral("数据库文件正被其他程序占用")
                                        : QStringLiteral("缺失数据库文件")))
        << box.text.toStdString();
    EXPECT_FALSE(box.splashShown) << "a splash left behind the box";
    EXPECT_EQ(box.pressed, QString::fromUtf8(c.pressedAtTheBox));
    EXPECT_EQ(box.front, frontBefore);
    EXPECT_EQ(shell_testing::SplashShownOver(), nullptr);
    EXPECT_EQ(Front(), Database());
    EXPECT_EQ(Pressed(), QStringLiteral("4"));
}

const LoadCase kCases[] = {
    {"LockedFromAWindowKeptBehindByToolbar", Failure::Locked, true, true, "2"},
    {"LockedFromAWindowKeptBehindByMenu", Failure::Locked, true, false, "2"},
    {"LockedFromAWindowThatGoesByToolbar", Failure::Locked, false, true, ""},
    {"MissingFromAWindowKeptBehindByToolbar", Failure::Missing, true, true, "2"},
};

INSTANTIATE_TEST_SUITE_P(EachFailure, LoadFailureBox, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace program_testing

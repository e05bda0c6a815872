// What the user is told when db.db fails the program, through the windows' own handlers: one
// box per failure, with the icon that fits it and its true cause. Another program's lock
// passes by itself and is a warning; a damaged file is never called missing, and its advice is
// one; the missing-file answer stays for a file that is not there.
#include <QDir>
#include <QFile>
#include <memory>
#include <optional>
#include <vector>

#include "platform/program_folder.h"
#include "program_fixture.h"
#include "support/other_program.h"

namespace program_testing {
namespace {

using platform::Icon;
using testing_support::OtherProgramOverwrite;
using testing_support::OtherProgramQuery;
using testing_support::OtherProgramSession;

// What db.db is when the program starts.
enum class Start { Sound, Damaged, CutToNothing, Missing, PathTooLong };

class FailureBoxes;
using Step = void (FailureBoxes::*)();

// The one box a user's act brings up.
struct Box {
    const char* begins;
    QString cause;  // a text the box holds
    const char* title;
    Icon icon;
};

struct FailureCase {
    const char* name;
    std::vector<Step> before;  // what stands before the user acts; its boxes are not the case's
    Step act;
    std::optional<Box> box;  // none: the act says nothing
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class FailureBoxes : public ProgramTest, public testing::WithParamInterface<FailureCase> {
  public:
    // New starts of the program.
    void StartOnADamagedFile() { Restart(Start::Damaged); }
    void StartOnAFileCutToNothing() { Restart(Start::CutToNothing); }
    void StartWithoutTheFile() { Restart(Start::Missing); }
    void StartOnAPathTooLong() { Restart(Start::PathTooLong); }
    void StartUnderALock() { Restart(Start::Sound, true); }
    // Another program holds db.db under its lock past the program's wait, until the case ends.
    void Lock() {
        SharedConnection().SetLockWait(std::chrono::milliseconds(200));
        other = std::make_unique<OtherProgramSession>(
            DatabasePath(), QStringList{QStringLiteral("begin exclusive")});
        ASSERT_TRUE(other->Ready()) << other->Said().toStdString();
    }
    // Another program drops the batch keyword list's table.
    void DropBatchTable() {
        ASSERT_EQ(OtherProgramQuery(DatabasePath(), QStringLiteral("drop table kwlist")),
                  QString());
    }
    void OpenDatabaseWindow() { OpenDatabase(); }
    void OpenMiningWindow() { OpenMining(); }
    void OpenToolsWindow() { OpenTools(); }
    // The mining window with the keyword "减肥" listed and selected in its results.
    void ListedKeyword() {
        关键词挖掘& mining = OpenMining();
        mining.ListView1->Rows().Add(QStringLiteral("减肥"));
        mining.ListView1->SetSelectedIndex(1);
    }

    // The user's acts through the windows' handlers.
    void Refresh() { Database()->Command49_Click(); }
    void Import() { Mining()->Command7_Click(); }
    void AddToDatabase() { Mining()->Addto_db(); }
    void BatchPage() { Mining()->TreeView1_NodeClick(2); }
    void RankPage() { Tools()->TreeView1_NodeClick(3); }

  private:
    // A new start of the program on db.db as `start` has it, while another program holds the
    // file under its lock when `locked`.
    void Restart(Start start, bool locked = false) {
        main.reset();
        ForgetSharedConnection();
        if (start == Start::Missing) {
            ASSERT_TRUE(QFile::remove(DatabasePath()));
        }
        if (start == Start::Damaged) {
            const QString text = folder.FilePath(QStringLiteral("text.txt"));
            QFile file(text);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("not a database, only text over its header").repeated(8));
            file.close();
            ASSERT_TRUE(OtherProgramOverwrite(DatabasePath(), text));
        }
        if (start == Start::CutToNothing) {
            ASSERT_TRUE(QFile::resize(DatabasePath(), 0));
        }
        if (start == Start::PathTooLong) {
            // The program folder moved where db.db's path is longer than the library opens.
            QString deep = folder.Path();
            while (QFile::encodeName(deep).size() < 600)
                deep += QStringLiteral("/一个很长的文件夹名");
            ASSERT_TRUE(QDir().mkpath(deep));
            for (const QString& name : {QStringLiteral("db.db"), QStringLiteral("baidutag.txt")})
                ASSERT_TRUE(QFile::rename(folder.FilePath(name), deep + u'/' + name));
            qputenv(platform::kProgramFolderVariable, QFile::encodeName(deep));
        }
        if (locked) Lock();
        main = std::make_unique<MDIfrm>();
        main->MDIForm_Load();
    }

    std::unique_ptr<OtherProgramSession> other;
};

const QString kDamagedAdvice = DamagedFileAdvice();
const QString kLocked = QStringLiteral("数据库文件正被其他程序占用");
const Box kDamagedAtTheStart{"数据库文件已损坏或缺少数据表，无法使用：", kDamagedAdvice, "警告",
                             Icon::Critical};
const Box kDamagedRefusal{"数据库文件已损坏，本功能暂时被禁用！", kDamagedAdvice, "提示",
                          Icon::Exclamation};
const QString kPathTooLong = QStringLiteral("数据库文件的路径太长");
const char* const kBatchListUnread = "无法读取批量挖掘的关键词列表，列表为空。";

using F = FailureBoxes;

const FailureCase kCases[] = {
    {"StartOnADamagedFile", {}, &F::StartOnADamagedFile, kDamagedAtTheStart},
    {"StartOnAFileCutToNothing", {}, &F::StartOnAFileCutToNothing, kDamagedAtTheStart},
    {"StartOnAPathTooLong",
     {},
     &F::StartOnAPathTooLong,
     Box{"数据库文件无法打开：", kPathTooLong, "警告", Icon::Critical}},
    {"DatabaseWindowLoadAfterTheStartToldTheDamage",
     {&F::StartOnADamagedFile},
     &F::OpenDatabaseWindow,
     kDamagedRefusal},
    {"DatabaseWindowLoadAfterTheStartToldAPathTooLong",
     {&F::StartOnAPathTooLong},
     &F::OpenDatabaseWindow,
     Box{"数据库文件无法打开，本功能暂时被禁用！", kPathTooLong, "提示", Icon::Exclamation}},
    {"DatabaseWindowLoadAfterAStartUnderALock",
     {&F::StartUnderALock},
     &F::OpenDatabaseWindow,
     Box{"无法读取数据库中的关键词，列表为空。", kLocked, "提示", Icon::Exclamation}},
    {"RefreshOnADamagedFile",
     {&F::StartOnADamagedFile, &F::OpenDatabaseWindow},
     &F::Refresh,
     kDamagedRefusal},
    {"ImportOnADamagedFile",
     {&F::StartOnADamagedFile, &F::OpenMiningWindow},
     &F::Import,
     kDamagedRefusal},
    {"AddingARowOnAFileCutToNothing",
     {&F::StartOnAFileCutToNothing, &F::ListedKeyword},
     &F::AddToDatabase,
     kDamagedRefusal},
    {"RankPageOnADamagedFile",
     {&F::StartOnADamagedFile, &F::OpenToolsWindow},
     &F::RankPage,
     kDamagedRefusal},
    {"RefreshWithoutTheFile",
     {&F::StartWithoutTheFile, &F::OpenDatabaseWindow},
     &F::Refresh,
     Box{"缺失数据库文件的情况下，本功能暂时被禁用！", {}, "提示", Icon::Information}},
    {"StartUnderALock",
     {},
     &F::StartUnderALock,
     Box{"数据库文件正被其他程序占用，暂时无法使用：", {}, "警告", Icon::Exclamation}},
    {"DatabaseWindowLoadUnderALock",
     {&F::Lock},
     &F::OpenDatabaseWindow,
     Box{"数据库文件正被其他程序占用，窗口中的数据没有全部读出。", {}, "警告", Icon::Exclamation}},
    {"BatchListUnderALock",
     {&F::OpenMiningWindow, &F::Lock},
     &F::BatchPage,
     Box{kBatchListUnread, kLocked, "提示", Icon::Exclamation}},
    {"BatchListWithoutItsTable",
     {&F::OpenMiningWindow, &F::DropBatchTable},
     &F::BatchPage,
     Box{kBatchListUnread, QStringLiteral("kwlist"), "提示", Icon::Exclamation}},
    {"AddingARowUnderALock",
     {&F::ListedKeyword, &F::Lock},
     &F::AddToDatabase,
     Box{"未能将“减肥”加入关键词数据库", kLocked, "保存失败", Icon::Exclamation}},
};

TEST_P(FailureBoxes, EachFailureIsToldInOneBoxWithItsIconAndCause) {
    for (const Step step : GetParam().before) {
        (this->*step)();
        ASSERT_FALSE(HasFatalFailure());
    }
    const size_t before = prompts.prompts().size();
    const qsizetype pagesOpened = shell.opened.size();

    (this->*GetParam().act)();

    const auto& told = prompts.prompts();
    ASSERT_EQ(told.size() - before, GetParam().box ? 1u : 0u)
        << prompts.Texts().mid(static_cast<qsizetype>(before)).join(u'\n').toStdString();
    EXPECT_EQ(shell.opened.size(), pagesOpened) << "no download page for a file that is there";
    if (!GetParam().box) return;
    const Box& box = *GetParam().box;
    const auto& shown = told.back();
    EXPECT_TRUE(shown.text.startsWith(QString::fromUtf8(box.begins))) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(box.cause)) << shown.text.toStdString();
    EXPECT_EQ(shown.title, QString::fromUtf8(box.title));
    EXPECT_EQ(shown.icon, box.icon);
}

INSTANTIATE_TEST_SUITE_P(EachFailure, FailureBoxes, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace program_testing

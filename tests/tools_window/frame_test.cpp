/*
 * Tests the tools window's frame through the ToolsWindowTest fixture. Open loads the window and
 * Close unloads it, while fields, prompts, shell and the program folder outlive that cycle and
 * record what the load did. The tests cover the first load's tree, panes and three default
 * settings, and what each node click shows. They go on to a load without db.db, a read-only folder
 * whose refusal ends once the folder changes, state kept across an unload, the layout at two
 * window sizes, and how history pages are counted.
 */
#include <QSettings>

#include "platform/settings_hive.h"

#include "shared/shared_connection.h"
#include "support/database_files.h"
#include "support/other_program.h"
#include "support/tree_looks.h"
#include "tools_window_fixture.h"

namespace {

using namespace tools_testing;

// The names of every value stored in the current user's settings.
QStringList StoredSettings() {
    // Reads the INI file in the folder named by the settings-folder variable, the same file the
    // window writes the current user's settings to.
    QSettings hive(qEnvironmentVariable(platform::kSettingsFolderVariable) +
                       QStringLiteral("/current_user.ini"),
                   QSettings::IniFormat);
    QStringList names;
    // Keys ending in "(key)" are skipped, and only the last path section is kept, so a value
    // inside a group is listed by its bare name; the sort makes the comparison independent of the
    // file's order.
    for (const QString& key : hive.allKeys())
        if (!key.endsWith(QStringLiteral("(key)"))) names << key.section(u'/', -1);
    names.sort();
    return names;
}

TEST_F(ToolsWindowTest, TheFirstLoadBuildsTheTreeShowsTheIndexPageAndWritesTheThreeDefaults) {
    关键词工具& w = Open();

    EXPECT_TRUE(SharedConnection().IsOpen());
    EXPECT_FALSE(fields.ToolsDbMissing);
    EXPECT_TRUE(SharedConnection().HasTable(QStringLiteral("prs")));
    QStringList nodes;
    // NodeKey and NodeText count from 1, whereas topLevelItem below counts from 0.
    for (int i = 1; i <= w.TreeView1->NodeCount(); ++i)
        nodes << w.TreeView1->NodeKey(i) + u':' + w.TreeView1->NodeText(i);
    // The keys run link1, link2, link3, link5, link4, so this list pins the tree's display order,
    // not the order of its keys.
    EXPECT_EQ(nodes, QStringList({"link1:百度关键词指数查询", "link2:关键词竞争度分析",
                                  "link3:关键词排名查询", "link5:关键词对比分析",
                                  "link4:百度热门关键词"}));
    EXPECT_EQ(w.tab1->Tab(), 0);
    EXPECT_EQ(w.tab2->Tab(), 0);
    EXPECT_FALSE(w.pic1->isHidden());
    // On the first load only the index page's pane shows.
    for (QWidget* pane : {w.pic3, w.pic4, w.pic6, w.Pic5}) EXPECT_TRUE(pane->isHidden());
    EXPECT_FALSE(w.tips[0]->isHidden());
    EXPECT_EQ(w.tips[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(w.lbltitle->Caption(), QStringLiteral("功能介绍-关键词指数查询"));
    // The first node is the selected one and, straight after the load, its text is white.
    EXPECT_EQ(w.TreeView1->topLevelItem(0)->foreground(0).color(), QColor(Qt::white));

    EXPECT_EQ(Setting(QStringLiteral("setting4")), QStringLiteral("baidu$google.cn|0|1|0|0"));
    EXPECT_EQ(Setting(QStringLiteral("ldsites")), QStringLiteral("baidu.com$qq.com$gov.cn"));
    EXPECT_TRUE(Setting(QStringLiteral("settingurl")).isEmpty());
    // Listing every stored name proves that the load wrote these three values and nothing else.
    EXPECT_EQ(StoredSettings(), QStringList({"ldsites", "setting4", "settingurl"}))
        << "nothing else is written during the load";
    EXPECT_TRUE(fields.ToolsLoaded);
    EXPECT_EQ(Texts(w.ListView5->Rows()), QStringList({"baidu.com", "qq.com", "gov.cn"}));
    EXPECT_EQ(w.Combo16->count(), 4);
    EXPECT_EQ(w.Combo16->Text(), QStringLiteral("1"));
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(ToolsWindowTest, TheNodesOpenTheirPagesTitlesAndIntroductions) {
    关键词工具& w = Open();
    // The cases go in a mixed order and end on node 1, so each click leaves a different pane. The
    // tip index is the node number minus one, and node 4 maps to pic6 and node 5 to Pic5.
    const struct {
        int node;
        QWidget* pane;
        int tip;
        const char* title;
    } cases[] = {
        {4, w.pic6, 3, "功能介绍-关键词对比分析"},   {5, w.Pic5, 4, "功能介绍-百度热门关键词"},
        {2, w.pic3, 1, "功能介绍-关键词竞争度分析"}, {3, w.pic4, 2, "功能介绍-关键词排名查询"},
        {1, w.pic1, 0, "功能介绍-关键词指数查询"},
    };
    for (const auto& c : cases) {
        w.TreeView1->ClickNode(c.node);
        EXPECT_FALSE(c.pane->isHidden()) << c.node;
        for (QWidget* pane : w.SideBarPanes())
            if (pane != c.pane) {
                EXPECT_TRUE(pane->isHidden()) << c.node;
            }
        for (int tip = 0; tip < 5; ++tip) EXPECT_EQ(w.tips[tip]->isHidden(), tip != c.tip);
        EXPECT_EQ(w.lbltitle->Caption(), QString::fromUtf8(c.title));
        int marked = 0;
        for (int i = 1; i <= 5; ++i) {
            const QTreeWidgetItem* node = w.TreeView1->topLevelItem(i - 1);
            // A node counts as current when its background is anything but white; marked then
            // checks that exactly one node is current after each click.
            const bool current = node->background(0).color() != QColor(Qt::white);
            marked += current;
            EXPECT_EQ(current, i == c.node);
            // After a click every text is black, the selected node's included, since the tree
            // keeps the focus; the refused-visit test shows white while a box holds the focus.
            EXPECT_EQ(node->foreground(0).color(), QColor(Qt::black));
        }
        EXPECT_EQ(marked, 1);
    }
}

TEST_F(ToolsWindowTest, WithoutTheDatabaseTheLoadWarnsAndTheRankPageRefusesItsVisit) {
    // The file is removed before Open so that the load itself finds no database.
    QFile::remove(folder.FilePath(QStringLiteral("db.db")));
    关键词工具& w = Open();

    EXPECT_TRUE(fields.ToolsDbMissing);
    EXPECT_EQ(prompts.Texts(), QStringList{"缺失数据库文件，请下载后解压并复制到软件安装目录！"});
    // The load asks the shell to open one target; only the count is checked here.
    EXPECT_EQ(shell.opened.size(), 1);
    // Neither the warning nor the open creates an empty db.db.
    EXPECT_FALSE(QFile::exists(folder.FilePath(QStringLiteral("db.db"))));

    w.TreeView1->ClickNode(3);
    EXPECT_FALSE(w.pic4->isHidden());
    EXPECT_EQ(w.lbltitle->Caption(), QStringLiteral("功能介绍-关键词排名查询"));
    EXPECT_EQ(prompts.LastText(), QStringLiteral("缺失数据库文件的情况下，本功能暂时被禁用！"));
    // The refused visit still shows the rank pane and title, but the selection colours stay on the
    // first node and the third node never takes the highlight.
    const QColor highlight = w.palette().color(QPalette::Highlight);
    EXPECT_EQ(w.TreeView1->topLevelItem(0)->background(0).color(), highlight)
        << "the colours stay as they were";
    EXPECT_NE(w.TreeView1->topLevelItem(2)->background(0).color(), highlight);

    // Command21 on the rank page gives the same refusal as the node click.
    Click("Command21");
    EXPECT_EQ(prompts.LastText(), QStringLiteral("缺失数据库文件的情况下，本功能暂时被禁用！"));
    w.TreeView1->ClickNode(4);
    EXPECT_FALSE(w.pic6->isHidden());
}

// A refused visit of the rank page leaves the page tree as it was: while its box has the focus the
// node of the page before keeps the selection, white on the highlight, and the rank page's node
// stays black on white, before and after.
TEST_F(ToolsWindowTest, ARefusedVisitLeavesTheTreeAsItWasWhileItsBoxIsUpAndAfter) {
    using testing_support::NodeLooks;
    QFile::remove(folder.FilePath(QStringLiteral("db.db")));
    关键词工具& w = Open();
    w.TreeView1->ClickNode(2);
    // ClickNodeTellingInBoxes takes the focus from the tree while each box is up, so whileTold
    // records the colours seen during the refusal box.
    const QStringList whileTold =
        testing_support::ClickNodeTellingInBoxes(*w.TreeView1, 3, prompts);

    ASSERT_EQ(prompts.LastText(), QStringLiteral("缺失数据库文件的情况下，本功能暂时被禁用！"));
    const auto looks = [](const char* selected) {
        return QStringList{
            QStringLiteral("百度关键词指数查询: black on white"),
            QStringLiteral("*关键词竞争度分析: %1 on highlight").arg(QString::fromUtf8(selected)),
            QStringLiteral("关键词排名查询: black on white"),
            QStringLiteral("关键词对比分析: black on white"),
            QStringLiteral("百度热门关键词: black on white")};
    };
    EXPECT_EQ(whileTold, looks("white"));
    // Once the box is answered the focus returns and the selected node's text turns back from
    // white to black; the selection itself never moves to node 3.
    EXPECT_EQ(NodeLooks(*w.TreeView1), looks("black"));
    EXPECT_EQ(w.TreeView1->SelectedIndex(), 2);
}

// A db.db that its read-only folder keeps from opening (a file in log mode, whose log the folder
// cannot take) is refused from the last look while nothing changes; once the folder is made
// writable, the next click opens it and does its own work.
TEST_F(ToolsWindowTest, ARefusalEndsWhenTheFolderChangesAndTheNextClickWorks) {
    using testing_support::kReadOnlyForAll;
    using testing_support::kWritableForAll;
    using testing_support::SetPermissions;
    // Another process switches db.db to WAL mode, so opening the file needs a log file beside it,
    // and the read-only folder cannot take that file.
    ASSERT_EQ(testing_support::OtherProgramQuery(DatabasePath(),
                                                 QStringLiteral("pragma journal_mode = wal")),
              QStringLiteral("wal"));
    // The settings folder stays writable so the window can still store settings while its program
    // folder is read-only.
    SetPermissions(folder.FilePath(QStringLiteral("settings")), kWritableForAll);
    SetPermissions(folder.Path(), kReadOnlyForAll);
    {
        // The inner block ends this first user's file access before the folder's permissions are
        // changed.
        testing_support::OrdinaryUserFileAccess user;
        Open();
        ASSERT_TRUE(fields.ToolsDbMissing);
        Click("Command21");
        ASSERT_TRUE(
            prompts.LastText().startsWith(QStringLiteral("数据库文件无法打开，本功能暂时被禁用！")))
            << prompts.LastText().toStdString();
    }

    // As the test's comment says, a refusal lasts while nothing changes; this call and the
    // permission change after it give the next click a folder that has changed.
    testing_support::PassTheLastChangeOf(folder.Path());
    SetPermissions(folder.Path(), kWritableForAll);
    testing_support::OrdinaryUserFileAccess user;
    Click("Command21");
    // The no-site refusal shows that this time the database opened and the click passed its checks
    // up to needing a site.
    EXPECT_EQ(prompts.LastText(), QStringLiteral("请添加或选择至少一个要查询的网站！"));
    EXPECT_FALSE(fields.ToolsDbMissing);
    EXPECT_TRUE(SharedConnection().IsOpen());
}

TEST_F(ToolsWindowTest, TheWindowStateOutlivesAnUnloadAndTheLoadRunsAgain) {
    Open();
    ASSERT_TRUE(SharedConnection().IsOpen());
    // The connection string is kept so that the second load can be shown to reuse the same
    // database.
    const QString opened = SharedConnection().ConnectionString();
    window->TreeView1->ClickNode(3);
    Close();
    // ToolsLoaded stays true after Close and is not reset by the unload.
    EXPECT_TRUE(fields.ToolsLoaded) << "from the end of one load to the next";

    关键词工具& w = Open();
    EXPECT_EQ(SharedConnection().ConnectionString(), opened);
    EXPECT_TRUE(SharedConnection().IsOpen());
    EXPECT_EQ(w.tab1->Tab(), 0) << "every load starts on the index query page";
    EXPECT_EQ(w.TreeView1->NodeCount(), 5);
}

// Sizes are compared in twips with a tolerance of 15, which covers pixel rounding in both
// directions of the conversion.
TEST_F(ToolsWindowTest, TheLayoutFollowsTheWindowAndSkipsWhatASmallWindowCannotTake) {
    关键词工具& w = Open();
    using namespace platform;
    w.show();
    w.resize(TwipsToPixels(18000), TwipsToPixels(10500));
    const int inner = PixelsToTwips(w.width());
    EXPECT_EQ(PixelsToTwips(w.PicLEFT->height()), PixelsToTwips(w.height()) + 195);
    // The rank pane is the inner width minus 2820 twips plus 100; at 18000 twips wide that is
    // about 15280.
    EXPECT_NEAR(PixelsToTwips(w.pic4->width()), inner - 2820 + 100, 15);
    EXPECT_NEAR(PixelsToTwips(w.tab1->width()), inner + 200, 15);
    // The history frame ends short of the window's right edge, which the page passes.
    EXPECT_NEAR(PixelsToTwips(w.Frame5->width()), PixelsToTwips(w.pic4->width()) - 6900, 15);
    EXPECT_NEAR(PixelsToTwips(w.ListView14->height()), PixelsToTwips(w.Frame5->height()) - 1800,
                15);
    EXPECT_NEAR(PixelsToTwips(w.Command9->y()), PixelsToTwips(w.ListView14->height()) + 1300, 15);
    EXPECT_NEAR(PixelsToTwips(w.Frame1->width()), PixelsToTwips(w.pic3->width()) - 4000, 15);

    const int wideFrame = w.Frame5->width();
    // At 9000 twips pic4 is about 9000 - 2820 + 100 = 6280 twips wide, so Frame5 would be 6280 -
    // 6900 = -620. That step is skipped and the frame keeps its old width.
    w.resize(TwipsToPixels(9000), TwipsToPixels(10500));
    EXPECT_EQ(w.Frame5->width(), wideFrame) << "a negative width is skipped";
    EXPECT_NEAR(PixelsToTwips(w.Frame14->height()), PixelsToTwips(w.pic4->height()) - 6100, 15)
        << "the other steps still run";
}

TEST_F(ToolsWindowTest, TheWindowCountsEmptyHistoryPagesAndReportsTheKeywordAsParent) {
    关键词工具& w = Open();
    // After a load the index fail count is set and is zero, not left empty.
    EXPECT_EQ(w.MetricsState().IndexFailCount, std::optional<qint16>(0));
    // For the History source the parent reported is the keyword itself.
    EXPECT_EQ(w.ReportParent(metrics::ReportSource::History, QStringLiteral("减肥")),
              QStringLiteral("减肥"));
    // The last value given is listed first, and each row is dated one day before the row above it.
    w.ShowHistory({QStringLiteral("10"), QStringLiteral("20")});
    EXPECT_EQ(Texts(w.ListView2->Rows(), 2), QStringList({"2026-12-09|20", "2026-12-08|10"}));
}

}  // namespace

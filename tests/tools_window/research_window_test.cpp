/*
 * Tests for the research pages of the keyword tools window: where each pane's controls sit and how
 * they follow the window's size, and how the hot list, index query and comparison jobs run, pause,
 * are emptied and receive handoffs. The fixture serves fixed pages from the loopback web for every
 * host the tools fetch, so each run reads the same bytes. ServeResults can serve the search
 * results after a delay, which lets a UserAction act while a run is under way. The destructor
 * unloads the work windows and removes the comparison tool, so nothing one test registers carries
 * into the next.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "database_window/database_window.h"
#include "fakeweb/fake_web.h"
#include "keyword_lists/comparison_handoff.h"
#include "research_tools/fixture_pages.h"
#include "research_tools/test_pages.h"
#include "shared/busy_indicator.h"
#include "shared/job_progress.h"
#include "shared/shared_connection.h"
#include "shell/work_windows.h"
#include "support/list_ends.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "tools_window/comparison_entry.h"
#include "tools_window/tools_layout.h"
#include "tools_window/tools_window.h"

namespace {

using research_testing::PageBytes;
using research_testing::Rows;
using std::chrono::milliseconds;

// The keyword tools window with its research pages, as the program makes it, against the
// loopback web with the pages of every research tool.
class ResearchWindowTest : public testing_support::TestEnvironment {
  protected:
    // The environment starts without a database and adds a fresh one. The busy indicator is set to
    // ready so status checks start from a known text.
    ResearchWindowTest()
        : TestEnvironment(testing_support::Database::Missing, testing_support::Desktop::Used) {
        folder.AddFreshDatabase();
        BusyIndicator::Set(BusyIndicator::kReady);
        web.Serve(QStringLiteral("top.baidu.com"), QStringLiteral("/buzz/movie.html"),
                  fakeweb::Page::Bytes(PageBytes(QStringLiteral("hot_movie.htm"))));
        web.Serve(QStringLiteral("share.tarnwick.com"), QStringLiteral("/index/lookup"),
                  QStringLiteral("35-120"));
        ServeResults(milliseconds(0));
        web.Serve(QStringLiteral("www.google.com.hk"), QStringLiteral("/search"),
                  fakeweb::Page::Bytes(PageBytes(QStringLiteral("google_results.htm"))));
        web.Serve(QStringLiteral("index.baidu.com"), QStringLiteral("/main/word.php"),
                  fakeweb::Page::Bytes(PageBytes(QStringLiteral("index_word.htm"))));
        // This page is served with a gbk charset, so the reader must decode it as GBK.
        web.Serve(QStringLiteral("history.tarnwick.com"), QStringLiteral("/history"),
                  QStringLiteral("<div>所有数据：7,8,9<br>最新数据：[2026-12-09]9]</div>"),
                  QStringLiteral("gbk"));
    }
    // Both work windows are unloaded before the test's own window is reset. The comparison tool is
    // then cleared, since the handoff test installs one that lives only in its body.
    ~ResearchWindowTest() override {
        UnloadWorkWindow(WorkWindowKind::Tools);
        UnloadWorkWindow(WorkWindowKind::Database);
        window.reset();
        InstallComparisonTool(nullptr);
    }

    // A delay keeps a comparison run going long enough for a UserAction to act in the middle of
    // it. A later call serves the same path again with a new delay.
    void ServeResults(milliseconds delay) {
        web.Serve(
            QStringLiteral("www.baidu.com"), QStringLiteral("/s"),
            fakeweb::Page::Bytes(PageBytes(QStringLiteral("baidu_compare.htm"))).After(delay));
    }
    // Builds the window, sizes it, runs its load and shows it. Returns the research panes so tests
    // reach each page's controls.
    research::ResearchPanes& Open() {
        window = std::make_unique<关键词工具>(fields);
        window->resize(1200, 700);
        window->Form_Load();
        window->show();
        return window->Research();
    }
    // Searches every descendant of `in` for a child of type Control with that object name,
    // recording a failure that names it when none is found.
    template <typename Control = platform::CommandButton>
    Control* Find(QWidget* in, const char* name) {
        auto* control = in->findChild<Control*>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    ToolsWindowFields fields;
    std::unique_ptr<关键词工具> window;
    research_testing::UserAction user;
};

// The cells after the keyword that a finished comparison row shows from the served pages, joined
// by "|" as Rows joins them.
const QString kDone = QStringLiteral("|120|1230000|3|4|4|1.9");

TEST_F(ResearchWindowTest, ThePagesSitInTheirPanesLaidOutWithTheWindow) {
    research::ResearchPanes& panes = Open();
    for (const char* name : {"Text3", "Command6", "Command40", "Command41"})
        EXPECT_EQ(Find<QWidget>(window.get(), name)->parentWidget(), window->pic1) << name;
    for (const char* name :
         {"Text8", "Command31", "Command4", "Command24", "Command25", "Command28"})
        EXPECT_EQ(Find<QWidget>(window.get(), name)->parentWidget(), window->pic6) << name;
    EXPECT_EQ(Find<QWidget>(window.get(), "Frame8")->parentWidget(), window->Pic5);
    EXPECT_EQ(Find<platform::ListView>(window->pic1, "ListView2")->ColumnText(1),
              QStringLiteral("日期"));

    // The load fills the category tree: eight categories, then their 47 pages.
    platform::TreeView* tree = Find<platform::TreeView>(window->Pic5, "TreeView2");
    // 55 nodes: the 8 categories first, then their 47 pages.
    ASSERT_EQ(tree->NodeCount(), 55);
    EXPECT_EQ(tree->NodeText(1), QStringLiteral("综合热门"));
    EXPECT_EQ(tree->NodeText(9), QStringLiteral("今日上升最快"));
    EXPECT_EQ(tree->NodeText(55), QStringLiteral("休闲游戏"));
    EXPECT_EQ(panes.HotKeywords.Frame7->title(), QStringLiteral("热门关键词列表"));

    // Lengths in twips, each within the pixel it is rounded to.
    using namespace tools_layout;
    window->resize(1400, 800);
    // Each length is compared in twips, allowing one pixel's worth because positions are rounded
    // to whole pixels.
    const int pixel = platform::kTwipsPerPixel;
    EXPECT_NEAR(Width(panes.IndexQuery.ListView3), Width(window->pic1) - 500, pixel);
    EXPECT_NEAR(Width(panes.Comparison.ListView18), Width(window->pic6) - 700, pixel);
    EXPECT_NEAR(Top(panes.Comparison.Command4), Height(panes.Comparison.ListView18) + 1600, pixel);
    EXPECT_NEAR(Width(panes.HotKeywords.Frame7), Width(window->Pic5) - 3900, pixel);
    EXPECT_NEAR(Top(panes.HotKeywords.Command34), Height(panes.HotKeywords.ListView4) + 420, pixel);
}

TEST_F(ResearchWindowTest, TheHotListRunsFromTheTreeAndExportsItsReport) {
    research::ResearchPanes& panes = Open();
    platform::TreeView* tree = panes.HotKeywords.TreeView2;
    // Node 9 is the first page after the eight categories, so the page's index is added to 9 to
    // reach its node.
    tree->ClickNode(9 + research::FindHotSubcategory(QStringLiteral("电影")));
    EXPECT_EQ(panes.HotKeywords.Frame7->title(), QStringLiteral("关键词列表（娱乐\\电影）"));
    panes.HotKeywords.Check5->SetValue(1);
    panes.HotKeywords.Command29->click();

    const platform::RowTable& list = panes.HotKeywords.ListView4->Rows();
    // The run ends within click(): eight rows are filled, and the button's caption is back to its
    // idle text.
    ASSERT_EQ(list.Count(), 8);
    EXPECT_EQ(testing_support::FirstOf(Rows(list, 6)),
              QStringLiteral("阿凡达|562,358|18,221,465|93,219|120|1,230,000|0.97"));
    EXPECT_EQ(panes.HotKeywords.Command29->Caption(), QStringLiteral("开始查询"));
    EXPECT_FALSE(window->JobRunning());

    // Three answers are queued: the report name, the folder, and No to the question that follows.
    prompts.Type(QStringLiteral("hot")).Type(folder.Path()).Answer(platform::Answer::No);
    panes.HotKeywords.Command43->click();
    QFile report(folder.FilePath(QStringLiteral("hot.txt")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The report is read back as gb2312 to check its header and a keyword from the served page.
    const QString text = platform::BytesToText(report.readAll(), QStringLiteral("gb2312"));
    EXPECT_TRUE(text.contains(QStringLiteral("当天搜索量"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("非诚勿扰2"))) << text.toStdString();
}

TEST_F(ResearchWindowTest, TheIndexQueryHoldsItsButtonsWhileItRunsAndEndsInTheDetailView) {
    research::ResearchPanes& panes = Open();
    research::IndexQueryPane& page = panes.IndexQuery;
    page.Text3->SetText(QStringLiteral("减肥茶"));
    bool heldMeanwhile = false;
    // When's action fires once its condition first holds during the run, here when the first
    // result row appears, and records whether both buttons were disabled and a job was running
    // then.
    user.When([&page] { return page.ListView3->Count() == 1; },
              [this, &page, &heldMeanwhile] {
                  heldMeanwhile = !page.Command6->isEnabled() && !page.Command41->isEnabled() &&
                                  window->JobRunning();
              });
    page.Command6->click();

    EXPECT_TRUE(heldMeanwhile);
    EXPECT_TRUE(page.Command6->isEnabled());
    // After the run the buttons are enabled again, the row is selected, and the detail lists are
    // filled from the served pages.
    EXPECT_EQ(Rows(page.ListView3->Rows(), 9),
              QStringList{"减肥茶|120|35|1230000|1,230,000|0.97|0.97|12,345|9,876|7,654"});
    EXPECT_EQ(page.ListView3->SelectedIndex(), 1);
    EXPECT_EQ(window->ListView2->Count(), 3);
    EXPECT_EQ(testing_support::FirstOf(Rows(page.ListView6->Rows(), 2)),
              QStringLiteral("19岁及以下|24|20%"));

    // Command40 toggles selection and shows the opposite caption; Command41 empties the result
    // list.
    page.Command40->click();
    EXPECT_EQ(page.Command40->Caption(), QStringLiteral("全不选"));
    page.Command41->click();
    EXPECT_EQ(page.ListView3->Count(), 0);
}

TEST_F(ResearchWindowTest, TheComparisonPausesFromItsButtonAndHoldsItsListCommands) {
    research::ComparisonPane& page = Open().Comparison;
    // A 50 ms delay lets the pause click land while rows b and c are still waiting.
    ServeResults(milliseconds(50));
    page.Text8->SetText(QStringLiteral("a#b#c"));
    QString meanwhile;
    // Once row a's first cell fills, the action records state and clicks Command31 again, which
    // pauses the run.
    user.When([&page] { return !page.ListView18->Rows().Cell(1, 1).isEmpty(); },
              [this, &page, &meanwhile] {
                  meanwhile = QStringLiteral("%1 %2 %3")
                                  .arg(page.Command4->isEnabled())
                                  .arg(window->JobRunning())
                                  .arg(BusyIndicator::Text());
                  page.Command31->click();
              });
    page.Command31->click();

    // "0 1" is Command4 disabled and a job running, followed by the busy text.
    EXPECT_EQ(meanwhile, QStringLiteral("0 1 进行中..."));
    // Only a finished before the pause; b and c keep their empty cells.
    EXPECT_EQ(Rows(page.ListView18->Rows(), 6), QStringList({"*a" + kDone, "b||||||", "c||||||"}));
    EXPECT_EQ(BusyIndicator::Text(), BusyIndicator::kPaused);
    EXPECT_TRUE(page.Command4->isEnabled());
    EXPECT_FALSE(window->JobRunning());

    ServeResults(milliseconds(0));
    // A second click resumes the paused run, which finishes with the rows marked.
    page.Command31->click();
    EXPECT_EQ(Rows(page.ListView18->Rows(), 0), QStringList({"*a", "*b", "*c"}));
    page.Command4->click();
    EXPECT_EQ(page.ListView18->Count(), 0);
}

// "清空数据" takes the paused run's rows with the list: nothing is left to resume, and the status
// bar says so. A start with the same text then finds no rows and ends at once; a new text
// builds them.
TEST_F(ResearchWindowTest, EmptyingAPausedComparisonDropsThePause) {
    research::ComparisonPane& page = Open().Comparison;
    ServeResults(milliseconds(50));
    page.Text8->SetText(QStringLiteral("a#b"));
    user.When([&page] { return !page.ListView18->Rows().Cell(1, 1).isEmpty(); },
              [&page] { page.Command31->click(); });
    page.Command31->click();
    ASSERT_EQ(BusyIndicator::Text(), BusyIndicator::kPaused);
    ASSERT_TRUE(window->JobPaused());

    page.Command4->click();

    EXPECT_EQ(page.ListView18->Count(), 0);
    EXPECT_FALSE(window->JobPaused());
    EXPECT_EQ(BusyIndicator::Text(), BusyIndicator::kReady);
    // The same text finds no rows to resume, so the start ends at once and the status stays ready.
    page.Command31->click();
    EXPECT_EQ(page.ListView18->Count(), 0);
    EXPECT_FALSE(window->JobPaused());
    EXPECT_EQ(BusyIndicator::Text(), BusyIndicator::kReady);
    ServeResults(milliseconds(0));
    // A new text builds fresh rows, so the run starts again.
    page.Text8->SetText(QStringLiteral("c"));
    page.Command31->click();
    EXPECT_EQ(Rows(page.ListView18->Rows(), 0), QStringList{"*c"});
}

// A paused comparison leaves its count and keyword in the status bar only while its rows stand:
// "清空数据" and the window's close take them, as a fresh page shows none, and leave alone the
// progress another job has shown since.
TEST_F(ResearchWindowTest, APausedComparisonsProgressGoesWithItsRows) {
    const QStringList anotherJobs = {QStringLiteral("累计查询到相关关键词：5个"),
                                     QStringLiteral("当前相关关键词：减肥")};
    // Each case ends a paused run either by emptying its list or by closing the window, with or
    // without another job's progress shown since the pause.
    const struct {
        const char* name;
        std::function<void()> drop;
        bool anotherJobSince;
    } cases[] = {
        {"emptied", [this] { window->Research().Comparison.Command4->click(); }, false},
        {"window closed", [this] { window.reset(); }, false},
        {"emptied after another job", [this] { window->Research().Comparison.Command4->click(); },
         true},
        {"window closed after another job", [this] { window.reset(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new window, replacing the one the previous case left.
        research::ComparisonPane& page = Open().Comparison;
        ServeResults(milliseconds(50));
        page.Text8->SetText(QStringLiteral("a#b#c"));
        research_testing::UserAction pause;
        pause.When([&page] { return !page.ListView18->Rows().Cell(1, 1).isEmpty(); },
                   [&page] { page.Command31->click(); });
        page.Command31->click();
        ASSERT_EQ(BusyIndicator::Text(), BusyIndicator::kPaused);
        ASSERT_EQ(JobProgress::CountText(), QStringLiteral("累计已分析关键词：3个"));
        // Another job's progress overwrites the comparison's, and dropping the rows must then
        // leave it standing.
        if (c.anotherJobSince) JobProgress::Set(anotherJobs[0], anotherJobs[1]);

        c.drop();

        EXPECT_EQ(QStringList({JobProgress::CountText(), JobProgress::ItemText()}),
                  c.anotherJobSince ? anotherJobs : QStringList({QString(), QString()}));
        EXPECT_EQ(BusyIndicator::Text(), BusyIndicator::kReady);
        // Clears the progress so the next case starts from empty texts.
        JobProgress::Clear();
    }
}

TEST_F(ResearchWindowTest, TheDatabaseWindowsHandOffOpensTheComparisonPageAndRunsIt) {
    // The factory lets the handoff load a tools window when none is loaded.
    RegisterWorkWindow(WorkWindowKind::Tools, [this] { return new 关键词工具(fields); });
    research::ToolsWindowComparison entry;
    // The entry is installed as the comparison tool, so handoffs from other windows reach the
    // tools window's comparison page.
    InstallComparisonTool(&entry);
    ASSERT_TRUE(SharedConnection().Open(folder.FilePath(QStringLiteral("db.db"))));
    for (const char* keyword : {"减肥茶", "瘦身", "seo"})
        ASSERT_TRUE(SharedConnection().Execute(
            QStringLiteral("insert into keywords (keys,parentkeys,monthrank,dayrank,baidunum,"
                           "adddate) values (?,'p','1','1','1','2026-12-01')"),
            {QString::fromUtf8(keyword)}));
    DatabaseWindowMemory memory;
    RegisterWorkWindow(WorkWindowKind::Database, [&memory] { return new 关键词数据库(memory); });
    auto* database = dynamic_cast<关键词数据库*>(ShowWorkWindow(WorkWindowKind::Database));
    ASSERT_NE(database, nullptr);
    platform::RowTable& keywords = database->ListView16->Rows();
    // Every keyword except 瘦身 is ticked, so only the ticked rows are handed over by Command13.
    for (int i = 1; i <= keywords.Count(); ++i)
        keywords.SetChecked(i, keywords.Text(i) != QStringLiteral("瘦身"));
    database->Command13->click();

    auto* tools = dynamic_cast<关键词工具*>(LoadedWorkWindow(WorkWindowKind::Tools));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(LoadedWorkWindow(WorkWindowKind::Database), database) << "left open behind it";
    // The handoff opens tab 3 with its title, fills Text8 with the ticked keywords joined by "#",
    // and runs the comparison to its end.
    EXPECT_EQ(tools->tab1->Tab(), 3);
    EXPECT_EQ(tools->lbltitle->Caption(), QStringLiteral("功能介绍-关键词对比分析"));
    research::ComparisonPane& page = tools->Research().Comparison;
    EXPECT_EQ(page.Text8->Text(), QStringLiteral("减肥茶#seo"));
    EXPECT_EQ(Rows(page.ListView18->Rows(), 6), QStringList({"*减肥茶" + kDone, "*seo" + kDone}));
    EXPECT_EQ(BusyIndicator::Text(), BusyIndicator::kReady);

    // The mining window hands its ticked rows the same way.
    platform::RowTable mined;
    mined.Add(QStringLiteral("瘦身")).SetChecked(true);
    CompareInToolsWindow(mined);
    EXPECT_EQ(LoadedWorkWindow(WorkWindowKind::Tools), tools) << "the loaded window serves again";
    EXPECT_EQ(Rows(page.ListView18->Rows(), 0), QStringList({"*瘦身"}));
}

}  // namespace

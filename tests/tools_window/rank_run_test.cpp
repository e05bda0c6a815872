/*
 * Tests the rank query run of the tools window against a fake web that serves saved result pages
 * for three engines. RankRunTest serves those pages and opens the window before each test.
 * AddTargets types two sites and two keywords and picks the engines and a depth; Command21 then
 * starts a run, whose rows land in ListView12 and whose stored records Ranks reads back from the
 * ranks table. The tests cover per-day storage, targets found in a file put in place later, failed
 * pages, a lock held by another process, a file replaced mid-run, what a run fixes at its start,
 * blank trimming, depth fifty, the history filter and double clicks.
 */
#include <QFile>
#include <QTimer>

#include "shared/shared_connection.h"
#include "support/database_files.h"
#include "support/other_program.h"
#include "tools_window/rank_columns.h"
#include "tools_window_fixture.h"

namespace {

using namespace tools_testing;
using fakeweb::Page;
using testing_support::OtherProgramQuery;
using testing_support::OtherProgramSession;

const char kTarget[] = "www.target-site.com";
// The second site has an upper-case scheme and host and a trailing slash. Rows and stored records
// keep it as typed, while the matched address appears in lower case.
const char kOther[] = "HTTP://WWW.Other-Site.com/";

class RankRunTest : public ToolsWindowTest {
  protected:
    // Each engine's search path answers with one fixed page, so every keyword and page number gets
    // the same result unless a test serves a more specific path.
    RankRunTest() {
        web.Serve(QStringLiteral("www.baidu.com"), QStringLiteral("/s"),
                  Page::Bytes(PageBytes(QStringLiteral("rank_baidu.html"))));
        web.Serve(QStringLiteral("www.google.com.hk"), QStringLiteral("/search"),
                  Page::Bytes(PageBytes(QStringLiteral("rank_google.html"))));
        web.Serve(QStringLiteral("cn.bing.com"), QStringLiteral("/search"),
                  Page::Bytes(PageBytes(QStringLiteral("rank_bing.html"))));
        // The pages are served before Open, so the window never sees an unserved engine.
        Open();
    }

    // Two sites, every one ticked, with two keywords; Baidu, Google and Bing; depth 10.
    void AddTargets() {
        // One prompt holds both sites split on "#", and the next holds both keywords split on "|";
        // the second keyword contains an apostrophe and a space.
        prompts.Type(QString::fromUtf8(kTarget) + u'#' + QString::fromUtf8(kOther));
        Click("Command38");
        prompts.Type(QStringLiteral("减肥|Tom's 鞋"));
        Click("Command16");
        Click("Command10");
        UserCheck(window->ListView10, 7, true);
        // List index 0 gives depth 10; index 1 gives 50, as the depth-fifty test checks.
        window->Combo8->SetListIndex(0);
    }

    // Each record becomes one "|"-joined text, sorted so that comparisons do not depend on
    // insertion order.
    QStringList Ranks() {
        return TableRows(QStringLiteral(
            "select se,kws,urls,rank,rankstr,addtime from ranks order by se,kws,urls"));
    }
};

TEST_F(RankRunTest, ARunListsAndStoresEverySiteKeywordAndEngineOncePerDay) {
    AddTargets();
    Click("Command21");

    EXPECT_EQ(prompts.LastText(), QStringLiteral("查询完毕"));
    EXPECT_EQ(prompts.Last().icon, platform::Icon::Information);
    EXPECT_TRUE(window->Command21->Enabled());
    const platform::RowTable& results = window->ListView12->Rows();
    // 2 sites × 2 keywords, each with one header row and three engine rows, give 16 rows.
    ASSERT_EQ(results.Count(), 16);
    // Texts with 3 joins the first three columns. The Bing page has neither site in its top 10, so
    // those rows read 0 and the not-in-top-10 text.
    EXPECT_EQ(Texts(results, 3).mid(0, 8),
              QStringList({"www.target-site.com|减肥|2026-12-10", "百度|2|www.target-site.com",
                           "谷歌|3|www.target-site.com/blog", "必应|0|不在前10名",
                           "www.target-site.com|Tom's 鞋|2026-12-10", "百度|2|www.target-site.com",
                           "谷歌|3|www.target-site.com/blog", "必应|0|不在前10名"}));
    EXPECT_EQ(Texts(results, 3).mid(8, 4),
              QStringList({"HTTP://WWW.Other-Site.com/|减肥|2026-12-10",
                           "百度|3|www.other-site.com/page.html", "谷歌|1|www.other-site.com",
                           "必应|0|不在前10名"}));
    // Row numbers start at 1: row 4 is an engine row carrying its engine's icon, and row 1 is a
    // header with none.
    EXPECT_EQ(results.SmallIcon(4), QStringLiteral("bing"));
    EXPECT_TRUE(results.SmallIcon(1).isEmpty());
    // Each engine row's tag is the query address that produced it, which the double-click test
    // opens.
    EXPECT_EQ(results.Tag(2),
              QStringLiteral("http://www.baidu.com/s?lm=0&ie=gb2312&ct=0&wd=%BC%F5%B7%CA&pn=0"));
    EXPECT_EQ(results.Tag(4), QStringLiteral("http://cn.bing.com/search?q=%E5%87%8F%E8%82%A5"));

    const QStringList stored = Ranks();
    // 2 sites × 2 keywords × 3 engines give 12 records; header rows are not stored.
    EXPECT_EQ(stored.size(), 12);
    EXPECT_TRUE(stored.contains(QStringLiteral(
        "百度|减肥|HTTP://WWW.Other-Site.com/|3|www.other-site.com/page.html|2026-12-10")))
        << "the site stored as typed";
    EXPECT_TRUE(stored.contains(
        QStringLiteral("必应|Tom's 鞋|www.target-site.com|0|不在前10名|2026-12-10")));

    // The same day again, Bing now finding the site: the day's records are updated.
    web.Serve(QStringLiteral("cn.bing.com"), QStringLiteral("/search"),
              Page::Text(QStringLiteral("<div class=\"sb_tlst\"><h3><a "
                                        "href=\"http://www.target-site.com/\">t</a></h3></div>")));
    // The second run on the same day updates the day's records instead of adding any, so the count
    // stays 12 and the Bing record now reads rank 1.
    Click("Command21");
    EXPECT_EQ(Ranks().size(), 12);
    EXPECT_TRUE(Ranks().contains(
        QStringLiteral("必应|减肥|www.target-site.com|1|www.target-site.com|2026-12-10")));

    // The next day: records of their own.
    clock.Advance(std::chrono::hours(24));
    Click("Command21");
    EXPECT_EQ(Ranks().size(), 24);
    EXPECT_EQ(window->ListView14->Count(), 24);
    EXPECT_EQ(window->ListView14->Rows().Cell(1, rank_columns::kDate), QStringLiteral("2026-12-11"))
        << "newest first";
}

// A window loaded without db.db shows the sites and keywords stored in the file put in place
// since at the rank page's next visit, also after a visit it refused and another page, and a run
// starts from them.
TEST_F(RankRunTest, TargetsOfAFilePutInPlaceAfterALoadWithoutItShowAtTheNextVisitAndRun) {
    AddTargets();
    // Close and forgetting the shared connection make the next Open start with no database held.
    Close();
    ForgetSharedConnection();
    const QString later = folder.FilePath(QStringLiteral("later.db"));
    ASSERT_TRUE(QFile::rename(DatabasePath(), later));
    // fields outlive Close, so they are reset here to make the next load behave like a first one.
    fields = ToolsWindowFields();
    关键词工具& w = Open();
    ASSERT_TRUE(fields.ToolsDbMissing);
    w.TreeView1->ClickNode(3);
    ASSERT_EQ(prompts.LastText(), QStringLiteral("缺失数据库文件的情况下，本功能暂时被禁用！"));

    ASSERT_TRUE(QFile::rename(later, DatabasePath()));
    // Visiting another page and then the rank page again makes the window look once more and find
    // the file put back.
    w.TreeView1->ClickNode(1);
    w.TreeView1->ClickNode(3);
    ASSERT_EQ(Texts(w.ListView8->Rows()),
              QStringList({QString::fromUtf8(kTarget), QString::fromUtf8(kOther)}));
    // Clicking the second site lists its keywords, and the run that follows starts from what the
    // window then shows.
    UserClick(w.ListView8, 2);
    EXPECT_EQ(Texts(w.ListView9->Rows()), QStringList({"减肥", "Tom's 鞋"}));
    Click("Command21");

    EXPECT_EQ(prompts.LastText(), QStringLiteral("查询完毕"));
    EXPECT_EQ(Texts(w.ListView12->Rows(), 3).value(4),
              QStringLiteral("HTTP://WWW.Other-Site.com/|Tom's 鞋|2026-12-10"));
    // Six records means one site's two keywords on three engines.
    EXPECT_EQ(Ranks().size(), 6);
}

TEST_F(RankRunTest, APageThatNeverComesShowsAFailedLookupAndStoresNothingForIt) {
    AddTargets();
    // Bing never answers for "减肥"; the other keyword's page comes.
    web.Serve(QStringLiteral("cn.bing.com"), QStringLiteral("/search?q=%E5%87%8F%E8%82%A5&first=1"),
              Page::Text(QString()).Status(503));
    // A record of the same day stands in the table before the run.
    ASSERT_TRUE(SharedConnection().Execute(QStringLiteral(
        "insert into ranks (se,kws,urls,rank,rankstr,addtime) values "
        "('必应','减肥','www.target-site.com',4,'www.target-site.com','2026-12-10')")));
    Click("Command21");

    const platform::RowTable& results = window->ListView12->Rows();
    // Row index 3 is the first site's Bing row for that keyword, which shows the failure with no
    // address.
    EXPECT_EQ(Texts(results, 3).value(3), QStringLiteral("必应|查询失败|"));
    EXPECT_EQ(Texts(results, 3).value(7), QStringLiteral("必应|0|不在前10名"));
    EXPECT_TRUE(Ranks().contains(
        QStringLiteral("必应|减肥|www.target-site.com|4|www.target-site.com|2026-12-10")))
        << "an earlier result of the day is not overwritten by a failure";
    // Of the 12 lookups 2 fail, so 10 are stored; with the earlier record that makes 11.
    EXPECT_EQ(Ranks().size(), 11);
    EXPECT_TRUE(prompts.LastText().startsWith(QStringLiteral("查询完毕")));
    EXPECT_TRUE(prompts.LastText().contains(QStringLiteral("2 次查询")));
}

// Another program holds db.db beyond the wait: the first save that meets the lock ends the run's
// saving, so the window stands still once; the run lists every result and says what was lost.
TEST_F(RankRunTest, ALockThatOutlastsTheWaitEndsTheSavingAndTheRunGoesOnListing) {
    AddTargets();
    const qsizetype told = prompts.Texts().size();
    // A 200 ms lock wait keeps the stall short while still outlasting nothing but a held lock.
    SharedConnection().SetLockWait(std::chrono::milliseconds(200));
    {
        // The other process takes the write lock with begin immediate and keeps it until the block
        // ends.
        testing_support::OtherProgramSession other(folder.FilePath(QStringLiteral("db.db")),
                                                   {QStringLiteral("begin immediate")});
        ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
        const int waits = SharedConnection().LockWaits();
        Click("Command21");
        // Exactly one wait shows that the first failed save stopped every later save.
        EXPECT_EQ(SharedConnection().LockWaits() - waits, 1);
    }
    EXPECT_EQ(window->ListView12->Count(), 16);
    EXPECT_EQ(Texts(window->ListView12->Rows(), 3)[13],
              QStringLiteral("百度|3|www.other-site.com/page.html"));
    // Even after the lock is released nothing has been stored.
    EXPECT_TRUE(Ranks().isEmpty());
    // The lost saves are reported in the closing message rather than in a box of their own.
    ASSERT_EQ(prompts.Texts().size(), told + 1) << "one message";
    EXPECT_TRUE(prompts.LastText().startsWith(
        QStringLiteral("查询完毕\r\n有 12 个查询结果没能保存到数据库。")));
    EXPECT_EQ(prompts.Last().icon, platform::Icon::Exclamation);
}

// db.db replaced by another file while the run waits for its first page: the first save finds
// the file gone and the run saves nothing more, into either file; it lists every result and says
// why.
TEST_F(RankRunTest, AFileReplacedDuringTheRunTakesNoMoreResultsAndTheEndSaysWhy) {
    AddTargets();
    // The fresh file is built in advance, so the swap during the run takes just two renames.
    folder.AddFreshDatabase(QStringLiteral("fresh.db"));
    const qsizetype told = prompts.Texts().size();
    // The zero-delay timer fires on the first turn of the event loop during the run, which is
    // while the run waits for its first page.
    QTimer::singleShot(0, window.get(), [this] {
        ASSERT_TRUE(QFile::rename(DatabasePath(), folder.FilePath(QStringLiteral("moved.db"))));
        ASSERT_TRUE(QFile::rename(folder.FilePath(QStringLiteral("fresh.db")), DatabasePath()));
    });
    Click("Command21");

    EXPECT_EQ(window->ListView12->Count(), 16);
    const QString stored = QStringLiteral("select count(*) from ranks");
    // Neither the new db.db nor the moved file holds any record.
    EXPECT_EQ(OtherProgramQuery(DatabasePath(), stored), QStringLiteral("0"));
    EXPECT_EQ(OtherProgramQuery(folder.FilePath(QStringLiteral("moved.db")), stored),
              QStringLiteral("0"));
    ASSERT_EQ(prompts.Texts().size(), told + 1) << "one message";
    EXPECT_TRUE(prompts.LastText().endsWith(QStringLiteral(
        "\r\n数据库文件在软件运行期间被其他程序移动、删除、替换或改写，从那时起的结果只列在查询结果"
        "中，排名历史没有刷新。")))
        << prompts.LastText().toStdString();
}

// Another program holds db.db so that even a read waits: the run's first save waits once and
// ends the saving, and the history is not read again after the run, which would stand the window
// still for another wait.
TEST_F(RankRunTest, AfterALockEndedTheSavingTheHistoryIsNotReadAgain) {
    AddTargets();
    SharedConnection().SetLockWait(std::chrono::milliseconds(200));
    {
        // begin exclusive blocks reads as well as writes, so reading the history after the run
        // would have to wait as well.
        OtherProgramSession other(DatabasePath(), {QStringLiteral("begin exclusive")});
        ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
        const int waits = SharedConnection().LockWaits();
        Click("Command21");
        // One wait for the whole click: the first save waits, and no read of the history follows.
        EXPECT_EQ(SharedConnection().LockWaits() - waits, 1);
    }
    EXPECT_TRUE(prompts.LastText().startsWith(
        QStringLiteral("查询完毕\r\n有 12 个查询结果没能保存到数据库。")))
        << prompts.LastText().toStdString();
}

TEST_F(RankRunTest, TheRunTakesItsTargetsAtTheStartAndRefusesWhatItCannotAsk) {
    // With no site added, the run refuses before asking anything.
    Click("Command21");
    EXPECT_EQ(prompts.LastText(), QStringLiteral("请添加或选择至少一个要查询的网站！"));

    AddTargets();
    bool busyMeanwhile = false;
    // The timer fires while the run is going, clears both target lists and switches the depth to
    // 50.
    QTimer::singleShot(0, window.get(), [this, &busyMeanwhile] {
        busyMeanwhile = window->JobRunning() && !window->Command21->Enabled();
        window->ListView8->Clear();
        window->ListView9->Clear();
        window->Combo8->SetListIndex(1);
    });
    Click("Command21");
    // The run still lists all 16 rows, so it fixed its sites, keywords and depth when it started.
    EXPECT_EQ(window->ListView12->Count(), 16) << "edits during the run change nothing of it";
    EXPECT_TRUE(busyMeanwhile) << "the window stays loaded and the button off while it runs";
    EXPECT_FALSE(window->JobRunning());
    EXPECT_EQ(Texts(window->ListView12->Rows(), 3).value(3), QStringLiteral("必应|0|不在前10名"));
    // No page beyond the first is requested, so the depth stayed at 10.
    for (const fakeweb::Request& request : web.Requests())
        EXPECT_FALSE(request.path.contains(QStringLiteral("pn=10")));

    // An entry whose site is just a scheme adds a row that the run must refuse as an empty site.
    ASSERT_TRUE(SharedConnection().Execute(
        QStringLiteral("insert into kws (txt,subtxt,stat) values ('http://','k',0)")));
    // Switching Option1 away and back reloads ListView8 from the table, so the new row appears
    // last.
    window->Option1[1]->click();
    window->Option1[0]->click();
    UserClick(window->ListView8, window->ListView8->Count());
    // Requests are cleared first, so the empty check proves the refusal comes before any request.
    web.ClearRequests();
    Click("Command21");
    EXPECT_EQ(prompts.LastText(),
              QStringLiteral("要查询的网站不能为空，请修改或取消勾选空白的网站！"));
    EXPECT_TRUE(web.Requests().empty());

    // With no engine ticked, selecting a valid site leads to the engine refusal instead.
    window->ListView10->Rows().SetAllChecked(false);
    UserClick(window->ListView8, 2);
    Click("Command21");
    EXPECT_EQ(prompts.LastText(), QStringLiteral("请至少选择一个要查询搜索引擎！"));
}

TEST_F(RankRunTest, EntriesAreUsedWithoutTheirSurroundingBlanks) {
    // Keyword entries as an older file or a typed edit may hold them.
    ASSERT_TRUE(SharedConnection().Execute(QStringLiteral(
        "insert into kws (txt,subtxt,stat) values ('www.target-site.com','a | b',0)")));
    window->Option1[1]->click();
    window->Option1[0]->click();
    UserClick(window->ListView8, 1);
    ASSERT_EQ(window->ListView9->Count(), 2);
    // Unticking row 1 leaves only " b" to query.
    UserCheck(window->ListView9, 1, false);  // only " b"
    Click("Command21");

    // The header row, the query address and the stored record all use "b" without its blank.
    EXPECT_EQ(Texts(window->ListView12->Rows(), 3).value(0),
              QStringLiteral("www.target-site.com|b|2026-12-10"));
    const std::vector<fakeweb::Request> baidu = web.Requests(QStringLiteral("www.baidu.com"));
    ASSERT_FALSE(baidu.empty());
    EXPECT_TRUE(baidu[0].path.endsWith(QStringLiteral("&wd=b&pn=0")))
        << baidu[0].path.toStdString();
    EXPECT_TRUE(Ranks().contains(
        QStringLiteral("百度|b|www.target-site.com|2|www.target-site.com|2026-12-10")));
}

TEST_F(RankRunTest, AtDepthFiftyEachEngineIsAskedForItsFirstFivePagesOnly) {
    // This site is on none of the served pages, so every engine is read down to the full depth.
    prompts.Type(QStringLiteral("absent-site.com"));
    Click("Command38");
    prompts.Type(QStringLiteral("减肥"));
    Click("Command16");
    window->Combo8->SetListIndex(1);
    ASSERT_EQ(window->Combo8->Text(), QStringLiteral("50"));
    Click("Command21");

    QStringList baiduPages;
    for (const fakeweb::Request& request : web.Requests(QStringLiteral("www.baidu.com")))
        baiduPages << request.path.section(QStringLiteral("&pn="), 1);
    baiduPages.removeDuplicates();
    // Depth 50 at 10 results a page gives five pages, offsets 0 to 40.
    EXPECT_EQ(baiduPages, QStringList({"0", "10", "20", "30", "40"}));
    QStringList googlePages;
    for (const fakeweb::Request& request : web.Requests(QStringLiteral("www.google.com.hk")))
        googlePages << request.path;
    googlePages.removeDuplicates();
    EXPECT_EQ(googlePages.size(), 5);
    const QStringList rows = Texts(window->ListView12->Rows(), 3);
    ASSERT_GE(rows.size(), 3);
    // mid(1) skips the header row; every engine row reports the site outside the top 50.
    for (const QString& row : rows.mid(1))
        EXPECT_TRUE(row.endsWith(QStringLiteral("|0|不在前50名"))) << row.toStdString();
}

TEST_F(RankRunTest, TheEndOfARunKeepsTheHistorysEngineFilter) {
    AddTargets();
    // Combo1 filters the history by engine; the run must not reset it.
    window->Combo1->setCurrentIndex(window->Combo1->findText(QStringLiteral("百度")));
    Click("Command21");

    EXPECT_EQ(window->Combo1->Text(), QStringLiteral("百度"));
    const QStringList history = Texts(window->ListView14->Rows());
    // Four rows are the two sites' two keywords on that one engine.
    EXPECT_EQ(history.size(), 4);
    EXPECT_EQ(history.count(QStringLiteral("百度")), history.size());
}

TEST_F(RankRunTest, ADoubleClickOpensTheResultsPageOfAnEngineRow) {
    AddTargets();
    Click("Command21");
    // Row 1 is a header row, which has no tag.
    window->ListView12->SetSelectedIndex(1);
    window->ListView12_DblClick();
    EXPECT_TRUE(shell.opened.isEmpty()) << "a header row has no page";
    window->ListView12->SetSelectedIndex(2);
    window->ListView12_DblClick();
    // An engine row opens exactly the address held in its tag.
    EXPECT_EQ(shell.opened, QStringList{window->ListView12->Rows().Tag(2)});
}

}  // namespace

/*
 * Tests the main window MDIfrm against a ShellTest fixture whose fakes record prompts, shell
 * starts and opened pages, tray state, program ends and work windows. Most tests go through
 * Started(), which lays down db.db, the registry value and the marker file, then runs
 * MDIForm_Load. The tests then drive menu actions, toolbar buttons and the tray, and compare what
 * the fakes recorded. Scripted answers must be queued before the action that raises their prompt,
 * because prompts take them in order. A jobs::Running object held in scope makes the toolbar
 * refuse switches while menus still switch, so where such a scope closes decides what a later
 * click does.
 */
#include "shell/main_window.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "menu_windows.h"
#include "platform/charset.h"
#include "shared/registry_store.h"
#include "shared/running_job.h"
#include "shell/autorun.h"
#include "shell/news_window.h"
#include "shell_fixture.h"
#include "support/list_ends.h"

namespace {

using platform::Answer;
using shell_testing::FakeWorkWindow;
using shell_testing::ShellTest;

// Compared as the whole list of prompt texts, so the load must raise exactly this one text and
// nothing else.
const QString kMissingDatabase =
    QStringLiteral("缺失数据库文件，请下载后解压并复制到软件安装目录！");
// Each asked exit raises this same text; the exit test counts four of them: three refused ways out
// plus the final accepted one.
const QString kExitQuestion = QStringLiteral("确认要退出系统吗?");

// Shares its name with the test suite; it keeps the window in `window` so the reference Started()
// returns stays valid for the whole test.
class MainWindow : public ShellTest {
  protected:
    // A start-up on the day after the last check, with the marker file in place: no page
    // request unless a test asks for one.
    void StartedBefore() {
        // The key must exist before a value is written into it; the stored date together with the
        // marker file keeps MDIForm_Load from asking for the version page, and the updater tests
        // skip this helper so that their load does ask.
        mReg::CreateConfigKey(platform::Hive::CurrentUser, mReg::ConfigKey);
        mReg::SetConfigValue(platform::Hive::CurrentUser, mReg::ConfigKey,
                             QStringLiteral("updatedt"), QStringLiteral("2026-12-10"));
        // An ASSERT failure here returns only from this void helper, so the calling test goes on
        // running after it.
        QFile tag(folder.FilePath(QStringLiteral("baidutag.txt")));
        ASSERT_TRUE(tag.open(QIODevice::WriteOnly));
        tag.write("tag\r\n");
    }

    // The main window after a normal start-up with db.db present.
    MDIfrm& Started() {
        // The database must be in place before the window exists, because MDIForm_Load looks for
        // it.
        folder.AddFreshDatabase();
        StartedBefore();
        // The fixture owns the window, so it is destroyed after the test body; a false from the
        // load would mean the start ended the program, as it does in the updater test.
        window = std::make_unique<MDIfrm>();
        EXPECT_TRUE(window->MDIForm_Load());
        return *window;
    }

    // Null when no child is active; tests compare the result with FakeWorkWindow pointers to tell
    // which window is in front.
    QWidget* Front() {
        QMdiSubWindow* child = window->ActiveChild();
        return child ? child->widget() : nullptr;
    }

    std::unique_ptr<MDIfrm> window;
};

// No AddFreshDatabase here: the load still returns true, warns once, opens the download page and
// creates no file.
TEST_F(MainWindow, StartsWithoutDatabaseWarningOnceAndStillShowsEverything) {
    StartedBefore();
    MDIfrm main;

    EXPECT_TRUE(main.MDIForm_Load());

    ASSERT_EQ(prompts.Texts(), QStringList{kMissingDatabase});
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("警告"));
    EXPECT_EQ(shell.opened,
              QStringList{QStringLiteral("http://update.tarnwick.com/update/db.rar")});
    EXPECT_FALSE(QFile::exists(folder.FilePath(QStringLiteral("db.db"))));
    // The maximised child's caption follows the main window's own, as in every such window.
    EXPECT_TRUE(main.windowTitle().startsWith(QStringLiteral("Tarnwickv4.0")));
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isMaximized());
    EXPECT_EQ(main.Panel(1)->text(), QStringLiteral("就绪"));
    EXPECT_TRUE(tray.Last().shown);
    EXPECT_EQ(tray.Last().toolTip, QStringLiteral("Tarnwickv4.0"));
    EXPECT_EQ(main.Button(7)->text(), QStringLiteral("隐藏侧栏"));
    EXPECT_TRUE(main.Button(7)->isCheckable());
    EXPECT_TRUE(main.Button(6)->text().isEmpty());
    EXPECT_TRUE(main.mnuGJL->isChecked());
    EXPECT_TRUE(main.mnuZTL->isChecked());
    EXPECT_FALSE(main.mnuse->isVisible());
    ASSERT_NE(main.ActiveChild(), nullptr);
    EXPECT_NE(dynamic_cast<frm_login*>(main.ActiveChild()->widget()), nullptr);
    EXPECT_TRUE(main.ActiveChild()->isMaximized());
    // Only the login child exists; no menu or button has opened a work window yet.
    EXPECT_EQ(main.Area->subWindowList().size(), 1) << "no work window yet";
    EXPECT_EQ(browsers.navigated,
              QStringList{QStringLiteral("http://www.tarnwick.com/news.html?ver=4.0.0")});
    // 2 after a maximised start, against 0 in the minimised-start test below.
    EXPECT_EQ(main.LastWindowState, 2);
}

TEST_F(MainWindow, StartWithDatabaseCreatesTheMissingTablesWithoutAWord) {
    folder.AddFreshDatabase();
    StartedBefore();
    MDIfrm main;
    // Captured at the moment the news page is navigated, so the test can show that the splash lay
    // over the main window at that point.
    QWidget* splashOver = nullptr;
    browsers.onNavigate = [&splashOver] { splashOver = shell_testing::SplashShownOver(); };
    EXPECT_TRUE(main.MDIForm_Load());

    EXPECT_EQ(splashOver, &main) << "the news window loads behind the splash";
    EXPECT_EQ(shell_testing::SplashShownOver(), nullptr) << "and the splash is gone";
    EXPECT_TRUE(prompts.prompts().empty());
    EXPECT_TRUE(shell.opened.empty());
    // Every bootstrap table must exist after the load, and no prompt may have been raised while
    // they were created.
    for (const QString& table : kBootstrapTables) EXPECT_TRUE(SharedConnection().HasTable(table));
    EXPECT_EQ(VersionRequests(), 0);
}

TEST_F(MainWindow, MinimisedAtTheEndOfTheStartReturnsToANormalWindow) {
    folder.AddFreshDatabase();
    StartedBefore();
    MDIfrm main;
    // Minimised before the load, so MDIForm_Load finds that state and leaves a normal window.
    main.setWindowState(Qt::WindowMinimized);
    main.MDIForm_Load();
    EXPECT_EQ(main.LastWindowState, 0);
}

TEST_F(MainWindow, AnotherVersionStartsTheUpdaterAndEndsWithoutAQuestion) {
    folder.AddFreshDatabase();
    // A served version other than the running one, with no StartedBefore, so the load asks for the
    // page and then starts the updater.
    ServeVersionPage(QStringLiteral("4.1"), QStringLiteral("m"));
    MDIfrm main;

    // False because the start asked for the program's end.
    EXPECT_FALSE(main.MDIForm_Load());

    EXPECT_EQ(shell.started, QStringList{folder.Path() + QStringLiteral("/update.exe")});
    EXPECT_EQ(shell.styles, QList<platform::ShowStyle>{platform::ShowStyle::Normal});
    EXPECT_EQ(programEnd.ends, 1);
    EXPECT_TRUE(main.Updating);
    EXPECT_TRUE(prompts.prompts().empty());
    // The load stopped before the tray icon was shown, so there is nothing for the tray to remove.
    EXPECT_FALSE(tray.Last().shown) << "nothing after the check runs";
    EXPECT_EQ(tray.Last().removals, 0);
}

TEST_F(MainWindow, AnUpdaterThatCannotStartLeavesTheProgramRunning) {
    folder.AddFreshDatabase();
    ServeVersionPage(QStringLiteral("4.1"), QStringLiteral("m"));
    // Makes the updater's start fail: the load returns true, Updating stays false and the window
    // still shows.
    shell.succeed = false;
    MDIfrm main;

    EXPECT_TRUE(main.MDIForm_Load());

    EXPECT_EQ(shell.started.size(), 1);
    EXPECT_EQ(programEnd.ends, 0);
    EXPECT_FALSE(main.Updating);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(tray.Last().shown);
}

TEST_F(MainWindow, AutorunMarksShowTheRegistrationAndTheTogglesWriteIt) {
    // Writes the run value under LocalMachine; the key is created first so the write has somewhere
    // to go.
    auto storeRun = [](const QString& value) {
        mReg::CreateConfigKey(platform::Hive::LocalMachine, mReg::RunKey);
        mReg::SetConfigValue(platform::Hive::LocalMachine, mReg::RunKey, mReg::AutorunValueName,
                             value);
    };
    storeRun(AutorunLauncherPath());
    MDIfrm& main = Started();
    EXPECT_TRUE(main.autorun->isChecked());
    EXPECT_TRUE(main.mnuAuto->isChecked());

    // Turning autorun off writes a single space rather than removing the value.
    main.mnuAuto->trigger();  // off from the system menu
    EXPECT_FALSE(main.autorun->isChecked());
    EXPECT_FALSE(main.mnuAuto->isChecked());
    EXPECT_EQ(AutorunValue(), QStringLiteral(" "));

    main.autorun->trigger();  // on from the tray menu
    EXPECT_TRUE(main.autorun->isChecked());
    EXPECT_TRUE(main.mnuAuto->isChecked());
    EXPECT_EQ(AutorunValue(), folder.Path() + QStringLiteral("/autorun.exe"));

    // A value naming something else is not a registration.
    storeRun(QStringLiteral("C:\\zolvarin\\autorun.exe"));
    // A second window loaded while the first still exists reads the foreign value, so the autorun
    // marks depend on the stored path, not on whether a value is present.
    MDIfrm other;
    other.MDIForm_Load();
    EXPECT_FALSE(other.autorun->isChecked());
    EXPECT_FALSE(other.mnuAuto->isChecked());
}

TEST_F(MainWindow, MenusOpenOneWorkWindowAtATimeMaximisedBehindTheSplash) {
    MDIfrm& main = Started();
    // Each step holds the menu item, the window kind it opens, the text Text1 must then show, and
    // the toolbar button that must end pressed; the last step reopens Mining after it was switched
    // away from.
    const struct {
        QAction* item;
        WorkWindowKind kind;
        const char* navigation;
        int button;
    } steps[] = {
        {main.mnuDig, WorkWindowKind::Mining, "2", 2},
        {main.mnuTool, WorkWindowKind::Tools, "3", 3},
        {main.mnuDatabase, WorkWindowKind::Database, "4", 4},
        {main.mnuDig, WorkWindowKind::Mining, "2", 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.navigation);
        step.item->trigger();

        FakeWorkWindow* opened = Window(step.kind);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(Front(), opened);
        EXPECT_TRUE(opened->isVisible());
        EXPECT_TRUE(main.ActiveChild()->isMaximized());
        EXPECT_EQ(opened->splashOver, &main) << "the splash lies over the main window";
        // The window that was in front was idle, so the switch unloaded it.
        EXPECT_EQ(main.Area->subWindowList().size(), 1) << "the one in front before is gone";
        EXPECT_EQ(main.Text1->Text(), QString::fromLatin1(step.navigation));
        for (QAction* item : {main.mnuDig, main.mnuTool, main.mnuDatabase})
            EXPECT_EQ(item->isChecked(), item == step.item);
        for (int button = 2; button <= 4; ++button)
            EXPECT_EQ(main.Button(button)->isChecked(), button == step.button);
    }
    // After every step no visible frmLoading may be left behind.
    for (QWidget* widget : QApplication::allWidgets())
        EXPECT_FALSE(dynamic_cast<frmLoading*>(widget) && widget->isVisible()) << "splash closed";
}

TEST_F(MainWindow, ToolbarSwitchesWhenIdleAndReopensTheWindowInFront) {
    MDIfrm& main = Started();
    main.Button(2)->trigger();
    FakeWorkWindow* first = Window(WorkWindowKind::Mining);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(main.Button(2)->isChecked());
    EXPECT_TRUE(main.mnuDig->isChecked());

    // Clicked again while in front: reloaded afresh, its button still the pressed one.
    main.Button(2)->trigger();
    FakeWorkWindow* second = Window(WorkWindowKind::Mining);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->loads, 1);
    EXPECT_EQ(Front(), second);
    EXPECT_TRUE(main.Button(2)->isChecked());
    EXPECT_FALSE(main.Button(3)->isChecked());
    EXPECT_FALSE(main.Button(4)->isChecked());
    EXPECT_TRUE(main.mnuDig->isChecked());
    EXPECT_EQ(main.Area->subWindowList().size(), 1);
}

// The window buttons always show the one window opened last, also when the menu opened the
// window the toolbar switches away from.
TEST_F(MainWindow, AToolbarSwitchAwayFromAWindowTheMenuOpenedReleasesItsButton) {
    MDIfrm& main = Started();
    // Each step opens a window from the menu, clicks a different toolbar button, and names the
    // menu item that must be the only checked one afterwards.
    const struct {
        QAction* item;
        int itemButton;
        int clicked;
        QAction* clickedItem;
    } steps[] = {
        {main.mnuDatabase, 4, 2, main.mnuDig},
        {main.mnuDatabase, 4, 3, main.mnuTool},
        {main.mnuDig, 2, 4, main.mnuDatabase},
        {main.mnuTool, 3, 2, main.mnuDig},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.clicked);
        step.item->trigger();
        // Precondition: the menu's window has its button pressed before the toolbar click releases
        // it.
        ASSERT_TRUE(main.Button(step.itemButton)->isChecked());

        main.Button(step.clicked)->trigger();

        for (int button = 2; button <= 4; ++button)
            EXPECT_EQ(main.Button(button)->isChecked(), button == step.clicked) << button;
        for (QAction* item : {main.mnuDig, main.mnuTool, main.mnuDatabase})
            EXPECT_EQ(item->isChecked(), item == step.clickedItem);
        // For buttons 2 to 4 the navigation text equals the clicked button's number.
        EXPECT_EQ(main.Text1->Text(), QString::number(step.clicked));
    }
}

// The style keeps some pictures in small sizes only: such a button would show a smaller
// picture with its caption higher than its neighbours'.
TEST_F(MainWindow, EveryToolbarButtonsPictureFillsTheToolbarsPictureSize) {
    MDIfrm& main = Started();
    const QSize size = main.Toolbar1->iconSize();
    // Width and height are each checked, so a picture kept only in a smaller size fails for the
    // button streamed with it.
    for (int button : {2, 3, 4, 5, 7}) {
        const QSize shown = main.Button(button)->icon().actualSize(size);
        EXPECT_EQ(shown.width(), size.width()) << button;
        EXPECT_EQ(shown.height(), size.height()) << button;
    }
}

// A window's load handles events; inside the click that chose the item in the open menu, Qt
// then loses track of the pointer and the toolbar button under the item keeps its hover frame.
TEST_F(MainWindow, AWindowChosenInTheOpenMenuOpensOnceTheMenusClickIsHandled) {
    MDIfrm& main = Started();
    // Opens the menu at a point mapped from the window to the screen, so the click below can hit
    // one of its items.
    main.mnuRjgn->popup(main.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(main.mnuRjgn->isVisible());

    // Clicks the centre of the Tools item's rectangle, as a user would.
    QTest::mouseClick(main.mnuRjgn, Qt::LeftButton, {},
                      main.mnuRjgn->actionGeometry(main.mnuTool).center());
    EXPECT_FALSE(main.mnuRjgn->isVisible());
    // Right after the click nothing is loaded: the open is left for the event loop.
    EXPECT_EQ(LoadedWorkWindow(WorkWindowKind::Tools), nullptr) << "not inside the menu's click";

    // One round of events runs the open the menu's click left pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(Front(), Window(WorkWindowKind::Tools));
    EXPECT_TRUE(main.mnuTool->isChecked());
    for (int button = 2; button <= 4; ++button)
        EXPECT_EQ(main.Button(button)->isChecked(), button == 3) << button;
}

TEST_F(MainWindow, ToolbarRefusesWhileAJobRunsButMenusStillSwitch) {
    MDIfrm& main = Started();
    main.mnuDig->trigger();
    {
        // The job runs only until the closing brace; after that the click at 552 is accepted
        // again.
        const jobs::Running job(QStringLiteral("常规挖掘"));
        // The status text is display only: what counts is that a job runs.
        BusyIndicator::Set(BusyIndicator::kReady);
        main.Button(3)->trigger();
        EXPECT_FALSE(main.Button(3)->isChecked()) << "a refused click leaves its button up";
        EXPECT_TRUE(main.Button(2)->isChecked()) << "the shown window's button stays pressed";
        // The side-bar button is refused too, so the Mining window's side bar stays shown.
        main.Button(7)->trigger();
        EXPECT_FALSE(main.Button(7)->isChecked()) << "a refused click leaves its button up";
        EXPECT_FALSE(Window(WorkWindowKind::Mining)->SideBar()->isHidden());
        EXPECT_EQ(LoadedWorkWindow(WorkWindowKind::Tools), nullptr);
        EXPECT_EQ(main.Text1->Text(), QStringLiteral("2"));
        EXPECT_FALSE(main.mnuTool->isChecked());

        // Menus switch during a job; the button of the window they show becomes the pressed one.
        main.mnuDatabase->trigger();
        EXPECT_EQ(Front(), Window(WorkWindowKind::Database));
        EXPECT_TRUE(main.Button(4)->isChecked()) << "the menu's window is the shown one";
    }
    main.Button(2)->trigger();
    EXPECT_EQ(Front(), Window(WorkWindowKind::Mining));
}

// A click the toolbar refuses leaves every button as it was, pressed or not, whichever button
// the mouse clicked, also while no child window is active.
TEST_F(MainWindow, ARefusedMouseClickLeavesTheToolbarAsItWas) {
    MDIfrm& main = Started();
    main.mnuTool->trigger();
    main.Button(7)->trigger();
    // Encodes buttons 2, 3, 4 and 7 as '1' or '0' in that order; with Tools opened and the side
    // bar hidden this gives "0101".
    const auto pressed = [&main] {
        QString marks;
        for (int button : {2, 3, 4, 7}) marks += main.Button(button)->isChecked() ? u'1' : u'0';
        return marks;
    };
    ASSERT_EQ(pressed(), QStringLiteral("0101"));
    // Held until the test ends, so every click below is refused.
    const jobs::Running job(QStringLiteral("关键词排名查询"));
    for (const bool childActive : {true, false}) {
        // With no child window active, no window button is pressed.
        if (!childActive) main.Area->setActiveSubWindow(nullptr);
        const QString before = pressed();
        for (int button : {2, 3, 4, 7}) {
            // Clicks the button's widget with the mouse, not its action, so the refusal must also
            // hold on the mouse path.
            QTest::mouseClick(main.Toolbar1->widgetForAction(main.Button(button)), Qt::LeftButton);
            EXPECT_EQ(pressed(), before) << button << " " << childActive;
        }
    }
    // Text1 and the side bar are unchanged, so none of the refused clicks reached the Tools
    // window.
    EXPECT_EQ(main.Text1->Text(), QStringLiteral("3"));
    EXPECT_TRUE(Window(WorkWindowKind::Tools)->sideBar->isHidden());
}

TEST_F(MainWindow, ASwitchKeepsAWindowWhoseJobRunsAndShowsItAgainUnchanged) {
    MDIfrm& main = Started();
    main.mnuDig->trigger();
    FakeWorkWindow* mining = Window(WorkWindowKind::Mining);
    // A running job makes a switch keep this window loaded rather than unload it.
    mining->jobRunning = true;
    BusyIndicator::Set(BusyIndicator::kRunning);

    main.mnuDatabase->trigger();

    EXPECT_EQ(Window(WorkWindowKind::Mining), mining) << "still loaded, its job goes on";
    EXPECT_EQ(Front(), Window(WorkWindowKind::Database));
    // Two children: the kept Mining window plus the Database one in front.
    EXPECT_EQ(main.Area->subWindowList().size(), 2);

    // Choosing the same window while its job runs does not reload it either.
    main.mnuDig->trigger();
    EXPECT_EQ(Front(), mining);
    EXPECT_EQ(mining->loads, 1);
    // Returning to Mining unloads Database, because Database was idle.
    EXPECT_EQ(LoadedWorkWindow(WorkWindowKind::Database), nullptr) << "the idle one is unloaded";
    main.mnuDig->trigger();
    EXPECT_EQ(Window(WorkWindowKind::Mining), mining);

    // Its close box refuses while the job runs, and says why.
    EXPECT_FALSE(main.ActiveChild()->close());
    EXPECT_EQ(Window(WorkWindowKind::Mining), mining);
    EXPECT_EQ(prompts.Texts(),
              QStringList{QStringLiteral("本窗口的任务正在进行中，请先停止任务再关闭窗口。")});

    // Once the job has ended the window is unloaded like any other.
    mining->jobRunning = false;
    // With the job ended, switching away unloads Mining.
    main.mnuTool->trigger();
    EXPECT_EQ(LoadedWorkWindow(WorkWindowKind::Mining), nullptr);
}

// The folder picker lets the user reach the menus while it is open: the window whose list the
// export writes stays loaded until the export is done.
TEST_F(MainWindow, ASwitchWhileAnExportAsksForItsFolderKeepsTheExportedWindow) {
    // A real MiningWindow replaces the fake so that the export has a list to write.
    RegisterWorkWindow(WorkWindowKind::Mining, [] { return new shell_testing::MiningWindow; });
    MDIfrm& main = Started();
    main.mnuDig->trigger();
    // The QPointer turns null once the window is deleted, which the end of the test checks.
    QPointer<WorkWindow> mining = LoadedWorkWindow(WorkWindowKind::Mining);
    auto* list = &dynamic_cast<shell_testing::MiningWindow*>(mining.data())->ListView1;
    list->AddColumn(QStringLiteral("关键词"), 1500);
    list->Add(QStringLiteral("减肥"));

    // Answers are taken in the order the prompts arise: a file name, the folder, Ok for the close
    // refusal raised from meanwhile, then Cancel to decline opening the file.
    prompts.Type(QStringLiteral("report"))
        .Type(folder.Path())
        .Answer(Answer::Ok)  // the close box's refusal
        .Answer(Answer::Cancel);
    // Runs as each prompt is shown; at the folder prompt it tries the close box and switches
    // windows while the export is still waiting.
    prompts.meanwhile = [&](const testing_support::ScriptedPrompts::Prompt& prompt) {
        if (prompt.kind != testing_support::ScriptedPrompts::Kind::Folder) return;
        EXPECT_FALSE(main.ActiveChild()->close()) << "its close box refuses too";
        main.mnuDatabase->trigger();
    };
    main.PopupMenus->m_txt1->trigger();

    EXPECT_EQ(LoadedWorkWindow(WorkWindowKind::Mining), mining.data());
    EXPECT_EQ(Front(), Window(WorkWindowKind::Database));
    // mid(2) skips the two typed prompts and keeps the refusal and the closing question.
    EXPECT_EQ(prompts.Texts().mid(2),
              QStringList({QStringLiteral("导出数据或对话框尚未结束，请先完成后再关闭窗口。"),
                           QStringLiteral("导出完成，是否打开文件?")}));
    QFile report(folder.FilePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The file is written in the ANSI code page with CRLF line ends, so the expected row is
    // converted with ToAnsi before it is searched for.
    EXPECT_TRUE(report.readAll().contains(platform::ToAnsi(QStringLiteral("\r\n减肥    "))));

    // Once the export is done, the window is unloaded like any other.
    prompts.meanwhile = nullptr;
    // Bringing Mining to the front and then switching away from it while idle deletes it, which
    // nulls the QPointer.
    main.mnuDig->trigger();
    main.mnuTool->trigger();
    EXPECT_EQ(mining, nullptr);
}

TEST_F(MainWindow, SideBarButtonActsOnTheWindowTheNavigationBoxNames) {
    MDIfrm& main = Started();
    main.Button(7)->trigger();  // nothing opened yet: only the button changes
    EXPECT_TRUE(main.Button(7)->isChecked());
    main.Button(7)->trigger();

    main.mnuTool->trigger();
    FakeWorkWindow* tools = Window(WorkWindowKind::Tools);
    // A known size fixes ScaleWidth in twips; a hidden side bar puts the tabs at 100 twips and the
    // panes at scale minus 200, a shown one puts them at 2880 and scale minus 2800.
    tools->resize(1200, 700);
    const int scale = tools->ScaleWidth();

    main.Button(7)->trigger();
    EXPECT_TRUE(tools->sideBar->isHidden());
    EXPECT_EQ(tools->tabs->x(), platform::TwipsToPixels(100));
    for (QWidget* pane : tools->SideBarPanes())
        EXPECT_EQ(pane->width(), platform::TwipsToPixels(scale - 200));

    main.Button(7)->trigger();
    EXPECT_FALSE(tools->sideBar->isHidden());
    EXPECT_EQ(tools->tabs->x(), platform::TwipsToPixels(2880));
    for (QWidget* pane : tools->SideBarPanes())
        EXPECT_EQ(pane->width(), platform::TwipsToPixels(scale - 2800));

    // The named window closed since: the button changes nothing else.
    UnloadWorkWindow(WorkWindowKind::Tools);
    main.Button(7)->trigger();
    EXPECT_TRUE(main.Button(7)->isChecked());
}

TEST_F(MainWindow, ToolbarAndStatusBarTogglesFollowTheirMarks) {
    MDIfrm& main = Started();
    main.mnuGJL->trigger();
    EXPECT_FALSE(main.mnuGJL->isChecked());
    EXPECT_TRUE(main.Toolbar1->isHidden());
    main.mnuGJL->trigger();
    EXPECT_TRUE(main.mnuGJL->isChecked());
    EXPECT_FALSE(main.Toolbar1->isHidden());

    main.mnuZTL->trigger();
    EXPECT_FALSE(main.mnuZTL->isChecked());
    EXPECT_TRUE(main.StatusBar1->isHidden());
    main.mnuZTL->trigger();
    EXPECT_FALSE(main.StatusBar1->isHidden());
}

TEST_F(MainWindow, HidesToTheTrayAndComesBackInItsState) {
    MDIfrm& main = Started();
    // Minimising hides the window to the tray and switches the caption of the hide item.
    main.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.hideme->text(), QStringLiteral("显示窗体"));
    // Restoring from the tray brings back the maximised state the window had before.
    tray.Last().Restore();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isMaximized());
    EXPECT_EQ(main.hideme->text(), QStringLiteral("隐藏窗体"));

    main.hideme->trigger();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.hideme->text(), QStringLiteral("显示窗体"));
    main.hideme->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isMaximized());

    // Button 1 leaves the file menu hidden and button 2 shows it; the menu is closed afterwards so
    // it does not outlast the test.
    tray.Last().MouseButton(1);
    EXPECT_FALSE(main.file->isVisible());
    tray.Last().MouseButton(2);
    EXPECT_TRUE(main.file->isVisible());
    main.file->close();
}

TEST_F(MainWindow, AWindowClosedWhileInTheTrayDoesNotEndTheProgram) {
    MDIfrm& main = Started();
    main.hideme->trigger();
    // Posted into the loop started at 731; a top-level widget closed while the main window is
    // hidden must not end the loop.
    QTimer::singleShot(0, [] {
        QWidget message;  // a job's closing message while the main window is in the tray
        message.show();
        message.close();
        // Only this exit returns 7, so any other value means something else ended the loop.
        QTimer::singleShot(20, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 7) << "the loop went on until the test ended it";
}

TEST_F(MainWindow, EveryWayOutAsksOnceAndNoKeepsTheProgram) {
    MDIfrm& main = Started();
    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"退出软件", [&] { main.exitme->trigger(); }},
        {"退出(&X)", [&] { main.mnuTc->trigger(); }},
        {"close box", [&] { main.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // No is queued before each way out, so each one is refused.
        prompts.Answer(Answer::No);
        way.close();
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(programEnd.ends, 0);
        EXPECT_EQ(tray.Last().removals, 0);
    }
    prompts.Answer(Answer::Yes);
    main.exitme->trigger();
    // Four questions: the three refused ways plus the accepted one.
    EXPECT_EQ(prompts.Texts(), QStringList(4, kExitQuestion));
    EXPECT_EQ(prompts.Last().icon, platform::Icon::Information);
    EXPECT_EQ(prompts.Last().title, QStringLiteral("提示"));
    // An accepted exit removes the tray icon once and ends the program once.
    EXPECT_EQ(tray.Last().removals, 1);
    EXPECT_EQ(programEnd.ends, 1);
}

TEST_F(MainWindow, OnlineUpdateAsksAndEndsOnlyWhenTheUpdaterStarted) {
    MDIfrm& main = Started();
    // Refusing the question starts no updater.
    prompts.Answer(Answer::No);
    main.mnuUpdate->trigger();
    EXPECT_TRUE(shell.started.isEmpty());

    // When the updater fails to start, the program keeps running and warns with an exclamation
    // icon.
    shell.succeed = false;
    prompts.Answer(Answer::Yes);
    main.mnuUpdate->trigger();
    EXPECT_EQ(programEnd.ends, 0);
    EXPECT_FALSE(main.Updating);
    EXPECT_TRUE(prompts.LastText().startsWith(QStringLiteral("无法启动升级程序")));
    EXPECT_EQ(prompts.Last().icon, platform::Icon::Exclamation);

    shell.succeed = true;
    prompts.Answer(Answer::Yes);
    main.mnuUpdate->trigger();
    // A started updater runs minimised and ends the program without the exit question and without
    // removing the tray icon.
    EXPECT_EQ(testing_support::LastOf(shell.styles), platform::ShowStyle::Minimized);
    EXPECT_EQ(programEnd.ends, 1);
    EXPECT_EQ(tray.Last().removals, 0);
    EXPECT_EQ(prompts.Texts().count(kExitQuestion), 0);
    // The first prompt was the confirmation that no update was found.
    EXPECT_EQ(testing_support::FirstOf(prompts.Texts()),
              QStringLiteral("未发现可用的更新，确实要更新吗？"));
}

TEST_F(MainWindow, HelpMenusOpenTheMakersPagesAndDialogs) {
    MDIfrm& main = Started();
    // Both help pages are opened through the shell, in the order the items were chosen.
    main.mnuAuthor->trigger();
    main.mnuHelp->trigger();
    EXPECT_EQ(shell.opened, (QStringList{QStringLiteral("http://www.tarnwick.com/"),
                                         QStringLiteral("http://www.tarnwick.com/help.html")}));

    // The dialogs are recorded by title, in the order they were opened.
    main.mnuAbout->trigger();
    main.mnuAdvise->trigger();
    main.mnulogin->trigger();
    EXPECT_EQ(modals.titles, (QStringList{QStringLiteral("软件介绍"), QStringLiteral("意见和建议"),
                                          QStringLiteral("软件登录设置")}));
}

}  // namespace

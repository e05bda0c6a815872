/*
 * Drives the mining window's batch pane (tree node 2) through its buttons and checks both its
 * list, ListView8, and the kwlist table behind it. Command7 imports a text file, Command6 deletes
 * the ticked rows, Command8 exports the list, Command3 picks the save folder, Command4 ticks or
 * unticks all, and Command16 opens the batch-add dialog. Prompts are answered in order from a
 * script, so each test queues its typed paths and answers before the click that asks for them.
 * Faults planted in the database or in file reads show that an import or a delete is all or
 * nothing: list, ticks and table stay as they were, and the message says why.
 */
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <functional>
#include <memory>

#include "mining_window_fixture.h"
#include "platform/charset.h"
#include "platform/program_folder.h"
#include "support/database_files.h"
#include "support/failing_files.h"
#include "support/other_program.h"

namespace {

using mining_testing::MiningWindowTest;
using mining_testing::Texts;
using platform::Answer;

// A fault planted for a write to meet, taken away again, and what the user is told of it.
struct Fault {
    // Label streamed with a failing expectation, naming the case.
    const char* name;
    // Sets the fault up just before the command runs.
    std::function<void()> plant;
    // Takes the fault away again, so the next case and the final clean run meet none of it.
    std::function<void()> undo;
    // Expected message text: the whole message for an import, and the reason appended after the
    // list of names for a delete.
    QString told;
};

// The batch pane's keyword list over table kwlist.
class BatchList : public MiningWindowTest {
  protected:
    // Showing the batch pane first makes ListView8 hold kwlist's rows before any click.
    BatchList() : w(Opened()) { w.TreeView1->ClickNode(2); }

    // The open is only an EXPECT, so the path is returned even when the file could not be written.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.FilePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The typed path answers the file picker Command7 raises; an empty text acts as a cancelled
    // picker.
    void Import(const QString& path) {
        prompts.Type(path);
        w.Command7->click();
    }
    // Rows as "keyword|setting" in the table's order; keywords this pane stores carry setting 1.
    QStringList Stored() const {
        return TableRows(QStringLiteral("kwlist"), QStringLiteral("kws,setting"));
    }
    // An ASSERT in a helper returns only from the helper, so a failed statement is reported and
    // the test goes on.
    static void Execute(const QString& sql) {
        ASSERT_TRUE(SharedConnection().Execute(sql)) << sql.toStdString();
    }
    // platform::ToAnsi gives the bytes these tests treat as the GBK form of a text, for both
    // import input and expected export output.
    static QByteArray Gbk(const QString& text) { return platform::ToAnsi(text); }
    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    关键词挖掘& w;
};

TEST_F(BatchList, ImportReadsEveryLineOfGbkOrUtf8FilesWhateverTheirLineEnds) {
    // 1024 characters are still taken as a keyword (gbk_cr.txt); 1025, in too_long.txt, make a
    // line that is not imported.
    const QString longKeyword = QString(1024, QChar(u'长'));
    // notImported counts refused lines only: blank and space-only lines are skipped without
    // counting, the second "foo" is refused as a duplicate, and "BAR" is refused because "bar" is
    // already listed from the first file, so duplicates are found across imports regardless of
    // case.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList keywords;
        int notImported;
    } files[] = {
        {"gbk_crlf.txt",
         Gbk(QStringLiteral("Foo\r\n bar \r\nfoo\r\n\r\n   \r\nbaz\r\n")),
         {"foo", "bar", "baz"},
         1},
        {"utf8_bom_lf.txt",
         QByteArray("\xEF\xBB\xBF") + QStringLiteral("减肥😀\nBAR\nit's \"x\"").toUtf8(),
         {"减肥😀", "it's \"x\""},
         1},
        {"gbk_cr.txt",
         Gbk(QStringLiteral("优化\r") + longKeyword + QStringLiteral("\r")),
         {"优化", longKeyword},
         0},
        {"too_long.txt", Gbk(longKeyword + QStringLiteral("长\r\nseo")), {"seo"}, 1},
    };
    QStringList listed;
    for (const auto& file : files) {
        // The typed path is itself one prompt; any prompt beyond it is the import's report, which
        // appears only when some line was not imported.
        const int before = static_cast<int>(prompts.prompts().size());
        Import(WriteFile(QString::fromUtf8(file.name), file.bytes));
        // The list grows file by file, so each check expects the keywords of every file imported
        // so far.
        listed += file.keywords;
        EXPECT_EQ(Texts(w.ListView8->Rows()), listed) << file.name;
        const bool told = static_cast<int>(prompts.prompts().size()) > before + 1;
        EXPECT_EQ(told, file.notImported > 0) << file.name;
        if (told) {
            EXPECT_TRUE(
                prompts.LastText().startsWith(QStringLiteral("导入了%1个关键词，另有%2行未导入（")
                                                  .arg(file.keywords.size())
                                                  .arg(file.notImported)))
                << prompts.LastText().toStdString();
        }
    }
    // Each listed keyword is stored once, in list order, with setting 1.
    QStringList stored;
    for (const QString& keyword : listed) stored << keyword + QStringLiteral("|1");
    EXPECT_EQ(Stored(), stored);

    // The reload shows the table's keywords, unchecked.
    w.ListView8->Rows().SetAllChecked(true);
    // Clicking node 2 again reloads the list from kwlist, and the ticks set just before are gone.
    w.TreeView1->ClickNode(2);
    EXPECT_EQ(Texts(w.ListView8->Rows()), listed);
    EXPECT_FALSE(w.ListView8->Rows().AnyChecked());
}

TEST_F(BatchList, AFileThatCannotBeReadIsToldAndImportsNothing) {
    // The second line holds bytes the import cannot read, which refuses the whole file, including
    // its readable first line.
    Import(WriteFile(QStringLiteral("broken.txt"), QByteArray("good\r\n\x81\x20x\r\n")));
    Import(folder.FilePath(QStringLiteral("missing.txt")));
    prompts.Type(QString());  // cancelled
    w.Command7->click();

    // Five prompts: path, read error, path, read error, then the cancelled picker, so the two
    // errors sit at 1 and 3.
    ASSERT_EQ(prompts.Texts().size(), 5);
    for (int i : {1, 3})
        EXPECT_TRUE(prompts.Texts()[i].startsWith(QStringLiteral("无法读取关键词列表文件")));
    EXPECT_EQ(w.ListView8->Count(), 0);
    EXPECT_EQ(Stored(), QStringList());
}

// Another program holds db.db beyond the wait: the import waits once and writes nothing.
TEST_F(BatchList, AnImportUnderAnotherProgramsLockWaitsOnceAndWritesNothing) {
    // "a" is stored before the lock is taken, so the assertions show the later import changed
    // nothing.
    Import(WriteFile(QStringLiteral("first.txt"), QByteArray("a")));
    const QString path = WriteFile(QStringLiteral("keywords.txt"), QByteArray("a\nb\nc\nd"));
    // A 200 ms wait keeps the test short; the other program's immediate transaction holds the
    // write lock past it.
    SharedConnection().SetLockWait(std::chrono::milliseconds(200));
    {
        testing_support::OtherProgramSession other(DatabasePath(),
                                                   {QStringLiteral("begin immediate")});
        ASSERT_TRUE(other.Ready()) << other.Said().toStdString();
        const int waits = SharedConnection().LockWaits();
        Import(path);
        // One wait for the whole import, not one per keyword of the four in the file.
        EXPECT_EQ(SharedConnection().LockWaits() - waits, 1);
    }
    EXPECT_EQ(prompts.LastText(), QStringLiteral("未能将关键词写入数据库，未导入任何关键词：") +
                                      path + QStringLiteral("\n原因：数据库文件正被其他程序占用"));
    EXPECT_EQ(Texts(w.ListView8->Rows()), QStringList{QStringLiteral("a")});
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("a|1")});
}

// A file's keywords are stored all or none: whatever fails on the way (the disk fills up, the
// file cannot be read to its end, the commit is refused) leaves list and table as they were,
// and the message says that nothing was imported and why.
TEST_F(BatchList, AnImportThatFailsOnTheWayStoresNoneOfItsKeywordsAndSaysWhy) {
    Import(WriteFile(QStringLiteral("first.txt"), QByteArray("a")));
    QByteArray many;
    // 3000 lines, so the import writes enough to run past the page cap set below.
    for (int i = 0; i < 3000; ++i) many += QStringLiteral("关键词%1\r\n").arg(i).toUtf8();
    const QString path = WriteFile(QStringLiteral("many.txt"), many);
    platform::Connection& db = SharedConnection();
    // Capping the file at two pages above its current size makes the writes run out of room
    // partway through the import.
    const int pages = db.Query(QStringLiteral("pragma page_count"))->Field(0).toInt();
    std::unique_ptr<testing_support::FailingFiles> failingFiles;
    const Fault cases[] = {
        {"the disk fills up",
         [&] { Execute(QStringLiteral("pragma max_page_count = %1").arg(pages + 2)); },
         [&] { Execute(QStringLiteral("pragma max_page_count = 1073741823")); },
         QStringLiteral("未能将关键词写入数据库，未导入任何关键词：") + path +
             QStringLiteral("\n原因：磁盘已满，数据库文件无法写入")},
        {"the file fails half-way",
         // The import reads the file twice: the error comes half-way through the second pass.
         [&] {
             // Reads fail once one and a half times the file's size has been read, which falls
             // halfway through the second pass.
             failingFiles = std::make_unique<testing_support::FailingFiles>(many.size() * 3 / 2);
         },
         [&] { failingFiles.reset(); },
         QStringLiteral("无法读取关键词列表文件，未导入任何关键词：") + path +
             QStringLiteral("\n读取文件时出错（Input/output error）")},
        {"the commit is refused",
         [&] {
             // RefuseCommitsAfter installs a trigger named hold so that, after an insert on
             // kwlist, the commit fails on a foreign key.
             ASSERT_TRUE(
                 testing_support::RefuseCommitsAfter(db, QStringLiteral("insert on kwlist")));
         },
         [] { Execute(QStringLiteral("drop trigger hold")); },
         QStringLiteral("未能将关键词写入数据库，未导入任何关键词：") + path +
             QStringLiteral("\n原因：数据不符合数据表的约束\r\n详细信息：FOREIGN KEY constraint "
                            "failed")},
    };
    // Each case plants its fault, imports the same file and removes the fault before checking, so
    // no case's fault reaches the next.
    for (const auto& c : cases) {
        c.plant();
        Import(path);
        c.undo();
        EXPECT_EQ(prompts.LastText(), c.told) << c.name;
        EXPECT_EQ(prompts.prompts().back().icon, platform::Icon::Exclamation) << c.name;
        EXPECT_EQ(Texts(w.ListView8->Rows()), QStringList{QStringLiteral("a")}) << c.name;
        EXPECT_EQ(Stored(), QStringList{QStringLiteral("a|1")}) << c.name;
    }
    // Nothing of them stays behind: the same file imports whole afterwards.
    Import(path);
    // 3001 is the 3000 lines plus the "a" from first.txt, in both the list and the table.
    EXPECT_EQ(w.ListView8->Count(), 3001);
    EXPECT_EQ(Stored().size(), 3001);
}

TEST_F(BatchList, DeleteRemovesTheCheckedRowsAndEveryRecordOfTheirKeywords) {
    // Inserted straight into kwlist, "a" appears twice, and the reload below lists all four rows.
    for (const char* keyword : {"a", "b", "a", "c"})
        ASSERT_TRUE(SharedConnection().Execute(
            QStringLiteral("insert into kwlist (kws,setting) values (?,1)"),
            {QString::fromUtf8(keyword)}));
    w.TreeView1->ClickNode(2);
    // With nothing ticked the click only asks for a selection and deletes nothing.
    w.Command6->click();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("请选择你要删除的关键词")});

    // Rows 1 and 3 are both "a": both leave the list, every "a" record leaves the table, and
    // success raises no prompt.
    w.ListView8->Rows().SetChecked(1, true);
    w.ListView8->Rows().SetChecked(3, true);
    w.Command6->click();
    EXPECT_EQ(Texts(w.ListView8->Rows()), (QStringList{"b", "c"}));
    EXPECT_EQ(Stored(), (QStringList{"b|1", "c|1"}));
    EXPECT_EQ(prompts.prompts().size(), 1u);

    // A record that cannot be deleted keeps its row.
    ASSERT_TRUE(SharedConnection().Execute(QStringLiteral("drop table kwlist")));
    w.ListView8->Rows().SetChecked(2, true);
    w.Command6->click();
    EXPECT_EQ(Texts(w.ListView8->Rows()), (QStringList{"b", "c"}));
    EXPECT_TRUE(prompts.LastText().startsWith(
        QStringLiteral("以下关键词未能从数据库中删除，仍留在列表中：c")));
    EXPECT_EQ(prompts.Last().icon, platform::Icon::Exclamation);
}

// The delete is one write: whatever keeps any of it from the table (a record that refuses to go,
// a commit refused) keeps every ticked row in the list, ticked, and every record, and says so.
TEST_F(BatchList, ADeleteThatFailsKeepsEveryTickedRowTickedAndSaysWhy) {
    platform::Connection& db = SharedConnection();
    QByteArray words;
    // 25 keywords, 词0 to 词24, listed in file order, so row 2 holds 词1.
    for (int i = 0; i < 25; ++i) words += QStringLiteral("词%1\n").arg(i).toUtf8();
    Import(WriteFile(QStringLiteral("words.txt"), words));
    const QStringList listed = Texts(w.ListView8->Rows());
    const QStringList stored = Stored();
    const Fault cases[] = {
        {"a record refuses to go",
         [] {
             Execute(
                 QStringLiteral("create trigger refuse before delete on kwlist when "
                                "old.kws = '词7' begin select raise(abort, '不能删除'); end"));
         },
         [] { Execute(QStringLiteral("drop trigger refuse")); },
         QStringLiteral("数据不符合数据表的约束\r\n详细信息：不能删除")},
        {"the commit is refused",
         [&] {
             ASSERT_TRUE(
                 testing_support::RefuseCommitsAfter(db, QStringLiteral("delete on kwlist")));
         },
         [] {
             // RefuseCommitsAfter also leaves the tables holder and held, which go with the
             // trigger.
             Execute(QStringLiteral("drop trigger hold"));
             Execute(QStringLiteral("drop table holder"));
             Execute(QStringLiteral("drop table held"));
         },
         QStringLiteral("数据不符合数据表的约束\r\n详细信息：FOREIGN KEY constraint failed")},
    };
    for (const auto& c : cases) {
        // Rows are numbered from 1; all but row 2, 24 rows in all, are ticked again before each
        // case.
        for (int row = 1; row <= w.ListView8->Count(); ++row)
            w.ListView8->Rows().SetChecked(row, row != 2);
        c.plant();
        w.Command6->click();
        c.undo();
        QStringList named;
        // The message names at most 20 keywords, in list order and skipping the unticked 词1, then
        // gives the total of 24 before the reason.
        for (int i : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
            named << QStringLiteral("词%1").arg(i);
        EXPECT_EQ(prompts.LastText(),
                  QStringLiteral("以下关键词未能从数据库中删除，仍留在列表中：") +
                      named.join(QStringLiteral("、")) + QStringLiteral("等共24个关键词\n") +
                      c.told)
            << c.name;
        EXPECT_EQ(prompts.Last().icon, platform::Icon::Exclamation) << c.name;
        EXPECT_EQ(Texts(w.ListView8->Rows()), listed) << c.name;
        // Every tick survives the failed delete: rows other than 2 stay ticked and row 2 stays
        // unticked.
        for (int row = 1; row <= w.ListView8->Count(); ++row)
            EXPECT_EQ(w.ListView8->Rows().Checked(row), row != 2) << c.name << " row " << row;
        EXPECT_EQ(Stored(), stored) << c.name;
    }
    // Nothing of them stays behind: the same delete goes through afterwards.
    w.Command6->click();
    EXPECT_EQ(Texts(w.ListView8->Rows()), QStringList{QStringLiteral("词1")});
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("词1|1")});
}

// While the delete runs no event is handled: the wait pointer and the status bar's notes are on
// the screen before it begins, and what the bar showed comes back at its end.
TEST_F(BatchList, TheDeleteShowsTheProgramBusyWhileItRuns) {
    Import(WriteFile(QStringLiteral("words.txt"), QByteArray("a\nb\nc")));
    // Command4 ticks all three rows so the delete has work to do.
    w.Command4->click();
    // Status-bar values set beforehand, which the delete must restore when it ends.
    JobProgress::Set(QStringLiteral("累计"), QStringLiteral("减肥"));
    BusyIndicator::Set(BusyIndicator::kPaused);
    QStringList shown;
    // At each progress update during the delete, the hook records the status text, the count and
    // item notes, and whether the wait pointer is up.
    JobProgress::Attach([&shown](const QString& count, const QString& item) {
        const QCursor* pointer = QGuiApplication::overrideCursor();
        shown << QStringList{BusyIndicator::Text(), count, item,
                             pointer && pointer->shape() == Qt::WaitCursor ? QStringLiteral("wait")
                                                                           : QStringLiteral("-")}
                     .join(u'|');
    });
    w.Command6->click();
    // Detaching the hook keeps it from writing to shown after the test ends.
    JobProgress::Attach({});
    EXPECT_TRUE(shown.contains(QStringLiteral("进行中...|正在删除|3个关键词|wait")))
        << shown.join(u'\n').toStdString();
    EXPECT_EQ(BusyIndicator::Text(), BusyIndicator::kPaused);
    EXPECT_EQ(JobProgress::CountText() + JobProgress::ItemText(), QStringLiteral("累计减肥"));
    // No override pointer is left once the delete returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w.ListView8->Count(), 0);
}

TEST_F(BatchList, ExportWritesEveryRowAsGbkLinesAndTellsTheOutcome) {
    // Only row 1 is ticked, yet the export writes every row.
    for (const char* keyword : {"foo", "减肥", "笑😀"}) w.ListView8->Add(QString::fromUtf8(keyword));
    w.ListView8->Rows().SetChecked(1, true);
    const QString file = folder.FilePath(QStringLiteral("list.txt"));

    // A name with ".txt", the picker cancelled (the program folder), then open it.
    prompts.Type(QStringLiteral("list.txt")).Type(QString()).Answer(Answer::Ok).Answer(Answer::Ok);
    w.Command8->click();
    // The emoji has no GBK form and is written as "?"; every line, the last included, ends in
    // CRLF.
    EXPECT_EQ(FileBytes(file), Gbk(QStringLiteral("foo\r\n减肥\r\n笑?\r\n")));
    // Texts 0 and 1 are the two typed prompts, so text 2 is the success message.
    EXPECT_EQ(prompts.Texts().mid(2, 1), QStringList{QStringLiteral("网站列表导出成功！")});
    EXPECT_EQ(shell.edited, QStringList{file});

    // Refused names; an answer of Cancel to the overwrite question keeps the file.
    for (const char* name : {"list.TXT", "a.b", "", "a/b"}) {
        prompts.Type(QString::fromUtf8(name));
        w.Command8->click();
        EXPECT_EQ(prompts.LastText(), QStringLiteral("输入文件名有误！")) << name;
    }
    w.ListView8->Remove(1);
    // With row 1 removed the list now differs, so an unchanged file proves Cancel kept it; the
    // folder given with a trailing slash still reaches the existing list.txt.
    prompts.Type(QStringLiteral("list")).Type(folder.Path() + u'/').Answer(Answer::Cancel);
    w.Command8->click();
    EXPECT_EQ(FileBytes(file), Gbk(QStringLiteral("foo\r\n减肥\r\n笑?\r\n")));
    EXPECT_EQ(prompts.LastText(), QStringLiteral("该文件已经存在，是否覆盖?"));

    // A folder that is not there: the failure is told, not a success.
    prompts.Type(QStringLiteral("list")).Type(folder.FilePath(QStringLiteral("nowhere")));
    w.Command8->click();
    EXPECT_TRUE(prompts.LastText().startsWith(QStringLiteral("导出失败，无法写入文件")));
    EXPECT_EQ(prompts.Last().title, QStringLiteral("导出失败"));

    // On an empty list the click raises no name prompt, only the "no data" message under the
    // export title.
    w.ListView8->Rows().Clear();
    w.Command8->click();
    EXPECT_EQ(prompts.Last().title, QStringLiteral("导出数据"));
    EXPECT_EQ(prompts.LastText(), QStringLiteral("没有数据需要导出！"));
}

TEST_F(BatchList, TheSaveFolderButtonStoresTheChosenFolderAndACancelKeepsTheOldOne) {
    // The folder picker's title is the program folder; the chosen path fills Text3 and is stored
    // in kwsetting.k21.
    const QString chosen = folder.FilePath(QStringLiteral("results"));
    prompts.Type(chosen);
    w.Command3->click();
    ASSERT_FALSE(prompts.prompts().empty());
    EXPECT_EQ(prompts.prompts()[0].title, platform::ProgramFolder());
    EXPECT_EQ(w.Text3->Text(), chosen);
    EXPECT_EQ(TableRows(QStringLiteral("kwsetting"), QStringLiteral("k21")), QStringList{chosen});
    // An empty answer is a cancelled picker, so Text3 keeps the earlier choice.
    prompts.Type(QString());
    w.Command3->click();
    EXPECT_EQ(w.Text3->Text(), chosen);
}

TEST_F(BatchList, SelectAllTogglesTheBatchListOnly) {
    w.ListView8->Add(QStringLiteral("a"));
    // Ticking flips Command4's caption to untick-all, while Command34's caption stays at tick-all.
    w.Command4->click();
    EXPECT_TRUE(w.ListView8->Rows().Checked(1));
    EXPECT_EQ(w.Command4->Caption(), QStringLiteral("全不选"));
    EXPECT_EQ(w.Command34->Caption(), QStringLiteral("全选"));
}

// The tick button reads what its next click does: once no row is ticked after the list was
// emptied, read again or thinned, it ticks them all.
TEST_F(BatchList, TheTickButtonOffersToTickAllOnceTheListHasNoTickedRow) {
    // Import, tick all, delete all, import again: the list then holds two unticked rows, and the
    // caption is back at tick-all without a reload.
    const QString words = WriteFile(QStringLiteral("words.txt"), QByteArray("a\nb"));
    Import(words);
    w.Command4->click();
    w.Command6->click();
    Import(words);
    EXPECT_EQ(w.Command4->Caption(), QStringLiteral("全选"));
    w.Command4->click();
    EXPECT_EQ(w.Command4->Caption(), QStringLiteral("全不选"));
    EXPECT_TRUE(w.ListView8->Rows().Checked(1) && w.ListView8->Rows().Checked(2));

    // A delete that fails keeps its rows ticked, and the button to untick them.
    ASSERT_TRUE(testing_support::RefuseCommitsAfter(SharedConnection(),
                                                    QStringLiteral("delete on kwlist")));
    // A failed delete keeps its rows ticked, so the caption still offers to untick them.
    w.Command6->click();
    EXPECT_EQ(w.Command4->Caption(), QStringLiteral("全不选"));

    // Reloading the pane unticks every row and resets the caption.
    w.TreeView1->ClickNode(2);
    EXPECT_EQ(w.Command4->Caption(), QStringLiteral("全选"));
}

TEST_F(BatchList, BatchAddPutsTheTypedKeywordsIntoTheListAndTheTable) {
    // "seo" goes into the list only, not kwlist, so a typed duplicate of it is dropped before the
    // table is written.
    w.ListView8->Add(QStringLiteral("seo"));
    // modals.work runs when the dialog opens: it fills the text box and clicks the dialog's add
    // button.
    modals.work = [](QDialog& dialog) {
        auto& add = static_cast<frm_AddKeywords&>(dialog);
        add.Text1->setPlainText(QStringLiteral("SEO\n减肥 \r\n\n优化"));
        add.Command5_Click();
    };
    w.Command16->click();
    // "SEO" matches the listed "seo" regardless of case and is dropped, "减肥 " is trimmed and the
    // blank line skipped, so only the two new keywords reach the table.
    EXPECT_EQ(Texts(w.ListView8->Rows()), (QStringList{"seo", "减肥", "优化"}));
    EXPECT_EQ(Stored(), (QStringList{"减肥|1", "优化|1"}));
}

// In a folder that takes no writes, db.db as shipped lacks the batch list's table, which the
// program could not make in it: 导入 and 批量添加 tell the file's refusal, as the open told it,
// and not the missing table.
using BatchListOnAFileThatTakesNoWrites = MiningWindowTest;

TEST_F(BatchListOnAFileThatTakesNoWrites, ImportAndBatchAddTellTheFilesRefusalNotAMissingTable) {
    using testing_support::kReadOnlyForAll;
    using testing_support::kWritableForAll;
    using testing_support::SetPermissions;
    const QString refusal = QStringLiteral("原因：数据库文件或它所在的文件夹是只读的");
    const struct {
        const char* what;
        std::function<void(关键词挖掘&, testing_support::ScriptedPrompts&)> act;
        std::function<QString(const QString& list)> told;  // the file imported being `list`
    } commands[] = {
        {"导入",
         [](关键词挖掘& w, testing_support::ScriptedPrompts& prompts) {
             prompts.Type(platform::ProgramFolder() + QStringLiteral("/keywords.txt"));
             w.Command7->click();
         },
         [&refusal](const QString& list) {
             return QStringLiteral("未能将关键词写入数据库，未导入任何关键词：") + list + u'\n' +
                    refusal;
         }},
        {"批量添加",
         [this](关键词挖掘& w, testing_support::ScriptedPrompts&) {
             modals.work = [](QDialog& dialog) {
                 auto& add = static_cast<frm_AddKeywords&>(dialog);
                 add.Text1->setPlainText(QStringLiteral("减肥"));
                 add.Command5_Click();
             };
             w.Command16->click();
         },
         [&refusal](const QString&) {
             return QStringLiteral("1个关键词未能写入数据库，没有加入列表：减肥\n") + refusal;
         }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        // Each command gets its own program folder with a fresh database and a one-line keyword
        // file, so the first command's effects cannot reach the second.
        testing_support::TemporaryProgramFolder own;
        own.AddFreshDatabase();
        QFile list(own.FilePath(QStringLiteral("keywords.txt")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("减肥\r\n");
        list.close();
        // The next open connects afresh to this folder's database instead of reusing the earlier
        // one.
        ForgetSharedConnection();
        // An ordinary user's program folder and settings; the folder takes no writes.
        for (const QString& path : {own.Path(), own.FilePath(QStringLiteral("settings"))})
            SetPermissions(path, kWritableForAll);
        // The folder itself is made read-only last, after it and its settings folder were made
        // writable for all.
        SetPermissions(own.Path(), kReadOnlyForAll);
        testing_support::ScriptedPrompts told;
        {
            // File access within this scope is that of an ordinary user, so the read-only folder
            // really refuses writes.
            testing_support::OrdinaryUserFileAccess user;
            关键词挖掘& w = Opened();
            w.TreeView1->ClickNode(2);
            // The open has already reported the refusal once, before the command runs.
            ASSERT_EQ(told.Texts().size(), 1) << "the open tells the file";
            command.act(w, told);
            EXPECT_EQ(w.ListView8->Count(), 0);
            // The window is unloaded while the folder is still read-only and the user's access
            // still applies.
            Unload();
        }
        // Write access comes back before the check, so a failing expectation cannot leave a
        // read-only folder behind.
        SetPermissions(own.Path(), kWritableForAll);
        EXPECT_EQ(told.LastText(), command.told(list.fileName()));
    }
}

}  // namespace

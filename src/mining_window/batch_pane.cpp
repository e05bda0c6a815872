// The batch pane: the stored keyword list whose checked rows are mined in turn, the batch's
// saving and shut-down options, its mining options and the results of the current keyword.
#include "mining/batch_mining.h"
#include "mining_window/batch_keywords.h"
#include "mining_window/mining_window.h"
#include "mining_window/notice.h"
#include "mining_window/pane_frames.h"
#include "mining_window/result_columns.h"
#include "mining_window/twips_layout.h"
#include "platform/prompts.h"
#include "shared/failure_notice.h"
#include "shared/folder_picker.h"
#include "shared/list_exporter.h"
#include "shared/named_keywords.h"
#include "shared/shared_connection.h"
#include "shared/text_helpers.h"
#include "shell/database_bootstrap.h"

namespace {

// Twips width shared by Frame2, the option frame below it and the wide captions, which take
// kFrameWidth - 240 = 4455 to keep a 120 margin on each side.
constexpr int kFrameWidth = 4695;
// The results list starts 225 twips to the right of the frames, which end at 120 + 4695 = 4815.
constexpr int kListLeft = 5040;

}  // namespace

// Every control is placed in twips inside pic2. The command connections are made last, because
// ConnectBatchPaneCommands needs every button and ListView8 to exist already.
void 关键词挖掘::BuildBatchPane() {
    using twips_layout::Caption;
    using twips_layout::Put;
    Put(NAMED(Frame2), new platform::Frame(QStringLiteral("批量设置"), pic2), 120, 120, kFrameWidth,
        5760);
    Put(NAMED(ListView8), new platform::ListView(Frame2), 120, 300, 3300, 2760);
    ListView8->SetCheckBoxes(true);
    ListView8->AddColumn(kBatchKeywordColumn.caption, kBatchKeywordColumn.widthTwips);
    // The button column sits at 3540, just right of ListView8, which ends at 120 + 3300 = 3420.
    twips_layout::PlaceButtonColumn(Frame2, 3540, 300,
                                    {{NAMED(Command4), QStringLiteral("全选"), 1035},
                                     {NAMED(Command16), QStringLiteral("批量添加"), 1035},
                                     {NAMED(Command6), QStringLiteral("删除"), 1035},
                                     {NAMED(Command7), QStringLiteral("导入"), 1035},
                                     {NAMED(Command8), QStringLiteral("导出"), 1035}});

    Caption(Frame2, QStringLiteral("每个词查询："), 120, 3210, 1080);
    Put(NAMED(kwmax), new platform::TextBox(Frame2), 1200, 3180, 700, 300);
    // Default maximum of related keywords per batch keyword; RestorePaneOptions may later replace
    // it with the remembered text.
    kwmax->SetText(QStringLiteral("100"));
    Caption(Frame2, QStringLiteral("个相关关键词"), 1960, 3210, 1100);
    Caption(Frame2, QStringLiteral("（0表示无限）"), 3060, 3210, 1500);

    Caption(Frame2, QStringLiteral("每个词查完后，自动保存为"), 120, 3630, 2200);
    Put(NAMED(Combo1), new platform::ComboBox(Frame2), 2340, 3600, 1000, 330);
    Combo1->AddItem(QStringLiteral("不保存"));
    Combo1->AddItem(QStringLiteral("Txt"));
    // Index 1 selects "Txt" over "不保存" at index 0; the index, not the text, is what
    // SaveBatchOptions remembers.
    Combo1->SetListIndex(1);
    Caption(Frame2, QStringLiteral("格式"), 3400, 3630, 500);
    Caption(Frame2, QStringLiteral("（保存文件名为查询关键词名称+保存时间的组合）"), 120, 3990,
            kFrameWidth - 240);

    Caption(Frame2, QStringLiteral("保存路径："), 120, 4410, 900);
    Put(NAMED(Text3), new platform::TextBox(Frame2), 1020, 4380, 2700, 300);
    Put(NAMED(Command3), new platform::CommandButton(QStringLiteral("设置"), Frame2), 3780, 4350,
        795, 360);

    Put(NAMED(is_shutdown),
        new platform::CheckBox(QStringLiteral("批量查询完毕后，自动关机"), Frame2), 120, 4800, 2520,
        270);
    Caption(Frame2, QStringLiteral("（选择此项需谨慎）"), 2640, 4800, 1900);
    Put(NAMED(Command9), new platform::CommandButton(QStringLiteral("开始挖掘"), Frame2), 1560,
        5220, 1500, 390);

    pane_frames::BuildOptionFrame(pic2, 120 + 5760 + pane_frames::kFrameGap,
                                  {NAMED(Frame1),
                                   NAMED(Check1),
                                   {},
                                   NAMED(Check9),
                                   NAMED(Text8),
                                   NAMED(Check5),
                                   NAMED(Check4),
                                   NAMED(Check3)},
                                  kFrameWidth);

    // The 6600 × 8400 size holds only until pic2_Resize fits the list to the pane.
    Put(NAMED(ListView3), new platform::ListView(pic2), kListLeft, 120, 6600, 8400);
    ListView3->SetCheckBoxes(true);
    ListView3->Rows().SetColumns(kMiningResultColumns.Headers());
    // Made after all controls, since every connection reads a pointer set above.
    ConnectBatchPaneCommands();
}

void 关键词挖掘::pic2_Resize() {
    // 5400 is kListLeft 5040 plus a 360 margin. For example, a pane 12000 twips wide gives the
    // list a width of 6600.
    twips_layout::SetHeight(ListView3, platform::PixelsToTwips(pic2->height()) - 500);
    twips_layout::SetWidth(ListView3, platform::PixelsToTwips(pic2->width()) - 5400);
}

// A counter rather than a flag, so that clicks arriving while an earlier batch click is still
// inside its loop each keep the window loaded until all of them return.
void 关键词挖掘::Command9_Click() {
    // The batch waits inside this click: the window stays loaded until it returns.
    ++runningClicks_;
    mining::BatchMiningClick(*batchMode_);
    --runningClicks_;
}

bool 关键词挖掘::BatchInProgress() const {
    // A caption other than the start caption covers a run or a pause; BatchActive also covers the
    // moment between one keyword's finish and the next one's start.
    return Command9->Caption() != mining::kStartCaption || fields_.BatchRun.BatchActive;
}

void 关键词挖掘::ReloadBatchList() {
    // Without a usable db.db the list stays empty: the window's load has told why.
    if (DatabaseStillMissing(fields_.MiningDbMissing)) {
        ListView8->Clear();
        return;
    }
    platform::Connection& db = SharedConnection();
    // On failure ReloadBatchKeywords has already rebuilt the list empty, so only the message
    // remains to decide.
    if (batch_keywords::ReloadBatchKeywords(db, ListView8->Rows())) return;
    // Read before the check below, which uses the same connection.
    const QString error = db.LastError();
    // A file that takes no writes, told at its open, may lack the table: its list is empty.
    if (FailedForTakingNoWrites(db, QStringLiteral("kwlist"))) return;
    TellFailure(QStringLiteral("无法读取批量挖掘的关键词列表，列表为空。\n原因：") + error);
}

void 关键词挖掘::ConnectBatchPaneCommands() {
    connect(Command9, &platform::CommandButton::Click, this, [this] { Command9_Click(); });
    connect(Command3, &platform::CommandButton::Click, this, [this] { Command3_Click(); });
    connect(Command4, &platform::CommandButton::Click, this, [this] { Command4_Click(); });
    connect(Command6, &platform::CommandButton::Click, this, [this] { Command6_Click(); });
    connect(Command7, &platform::CommandButton::Click, this, [this] { Command7_Click(); });
    connect(Command8, &platform::CommandButton::Click, this, [this] { Command8_Click(); });
    connect(Command16, &platform::CommandButton::Click, this, [this] { Command16_Click(); });
    // A list emptied, reloaded or thinned to unticked rows: the next click ticks them all.
    const auto offerTickAll = [this] {
        if (!ListView8->Rows().AnyChecked()) Command4->SetCaption(QStringLiteral("全选"));
    };
    // modelReset fires for the rebuild done by a reload; rowsRemoved fires for RemoveChecked after
    // a delete.
    connect(&ListView8->Rows(), &QAbstractItemModel::modelReset, this, offerTickAll);
    connect(&ListView8->Rows(), &QAbstractItemModel::rowsRemoved, this, offerTickAll);
}

void 关键词挖掘::Command3_Click() {
    // A cancelled picker leaves the folder as it was.
    const QString folder =
        BrowseForFolder(Text3->Text(), QStringLiteral("请选择欲保存路径的文件夹"));
    if (!folder.isEmpty()) Text3->SetText(folder);
}

void 关键词挖掘::Command16_Click() {
    ShowAddKeywords(*this, QStringLiteral("1"));
}

platform::RowTable* 关键词挖掘::ShownList(AddKeywordsMode mode) {
    switch (mode) {
        case AddKeywordsMode::Batch:
            return &ListView8->Rows();
        case AddKeywordsMode::Manual:
            return &ListView2->Rows();
        case AddKeywordsMode::Database:
            // Database mode adds records without showing them in any list of this window.
            return nullptr;
    }
    // Reached only by a value outside the enum's cases.
    return nullptr;
}

platform::RowTable* 关键词挖掘::MasterList(AddKeywordsMode mode) {
    // Only manual mode keeps a master table behind its shown list.
    return mode == AddKeywordsMode::Manual ? &ListView5 : nullptr;
}

void 关键词挖掘::Command4_Click() {
    ToggleAllRows(Command4, ListView8);
}

void 关键词挖掘::Command6_Click() {
    // This one call deletes the records and removes the rows. When nothing is ticked it touches
    // neither and only reports anyChecked false.
    const batch_keywords::DeleteOutcome outcome =
        batch_keywords::DeleteCheckedKeywords(SharedConnection(), ListView8->Rows());
    if (!outcome.anyChecked) {
        Notice(QStringLiteral("请选择你要删除的关键词"));
        return;
    }
    // A non-empty kept list means the write failed: the rows stay listed and checked, matching the
    // records still in the table.
    if (!outcome.kept.isEmpty())
        TellFailure(QStringLiteral("以下关键词未能从数据库中删除，仍留在列表中：") +
                    NamedKeywords(outcome.kept) + u'\n' + outcome.error);
}

void 关键词挖掘::Command7_Click() {
    // Without db.db there is no table for the import to write to.
    if (RefusedWithoutDatabase(fields_.MiningDbMissing)) return;
    const QString path = TrimBlanks(platform::ThePrompts().OpenFile(
        QStringLiteral("导入关键词列表"), QStringLiteral("文本文件 (*.txt)")));
    // A cancelled file prompt yields an empty path once trimmed.
    if (path.isEmpty()) return;
    list_import::ImportOutcome outcome =
        batch_keywords::ImportKeywordFile(SharedConnection(), ListView8->Rows(), path);
    // Asked once the import's transaction is over: whether the file takes writes is a write.
    if (outcome.refusal == list_import::Refusal::NotStored)
        outcome.error = FailureOnProgramTable(SharedConnection(), QStringLiteral("kwlist"));
    const QString message = list_import::ImportMessage(outcome, path, QStringLiteral("关键词"));
    // An empty message means the outcome has nothing for the user to hear.
    if (message.isEmpty()) return;
    TellOutcome(message, list_import::ImportFailed(outcome));
}

void 关键词挖掘::Command8_Click() {
    // Writes the list's rows out as lines, whether they are ticked or not, and passes the shown
    // success text on to the exporter.
    ExportListLines(ListView8->Rows(), this, QStringLiteral("网站列表导出成功！"));
}

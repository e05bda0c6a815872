/*
 * The keyword database window's command handlers: loading and reloading the list from table
 * keywords, deleting checked rows, select-all, filter and restore, the export menu, comparison,
 * the add dialog, column sorting, and the start, pause and finish of the refresh. Command44_Click
 * starts a run or asks for a pause. UpdateDb calls RefreshKeywordRows, which returns once the run
 * ends. FinishDbRefresh then restores the controls and records whether the run paused, and every
 * problem of the run is told in one notice. The flags refreshing_, UpdateRunning, refreshPaused_
 * and valuesUnsaved_ hold the refresh state that the WorkWindow overrides report.
 */
#include <QCursor>

#include "database_window/database_window.h"
#include "database_window/db_column_sort.h"
#include "database_window/keyword_db_list.h"
#include "database_window/keyword_db_row.h"
#include "keyword_lists/comparison_handoff.h"
#include "keyword_lists/keyword_filter.h"
#include "platform/prompts.h"
#include "shared/busy_indicator.h"
#include "shared/database_verdict.h"
#include "shared/failure_notice.h"
#include "shared/running_job.h"
#include "shared/shared_connection.h"
#include "shell/blocking_settings_dialog.h"
#include "shell/database_bootstrap.h"
#include "shell/work_windows.h"

namespace {

// The button's three captions: Command44_Click tells a start from a pause request only by
// comparing its caption with kStart.
const QString kStart = QStringLiteral("更新数据库");
const QString kPause = QStringLiteral("暂停更新");
const QString kStopping = QStringLiteral("正在停止");

void Tell(const QString& text) {
    platform::ThePrompts().MessageBox(text, QStringLiteral("提示"), platform::Buttons::Ok,
                                      platform::Icon::Information);
}

}  // namespace

void 关键词数据库::GetDb(bool toldWhyUnusable) {
    // When the database is still missing, nothing is loaded, and the refusal is told only if the
    // caller's open has not already said why.
    if (DatabaseStillMissing(KeywordDbMissing)) {
        if (!toldWhyUnusable) database_verdict::TellRefusal();
        return;
    }
    platform::Connection& db = SharedConnection();
    // LoadKeywordDb leaves both lists empty when it fails, so from here on the list is empty and
    // the user is told why.
    if (LoadKeywordDb(db, ListView16->Rows(), ListView13)) return;
    // Another program's lock is told once: by the open that has just told it, or by the window's
    // load for all it could not read, which leaves a lock that keeps the open pending to the open.
    const bool loadTellsTheLock = WorkWindowLoadUnderWay() && !db.OpenPending();
    // Only a lock failure is kept quiet; any other error is told even when toldWhyUnusable is set.
    if (db.LastFailureWasLock() && (toldWhyUnusable || loadTellsTheLock)) return;
    TellFailure(QStringLiteral("无法读取数据库中的关键词，列表为空。\n原因：") + db.LastError());
}

void 关键词数据库::Command48_Click() {
    // With nothing checked, the command stops before it touches the database.
    if (!ListView16->Rows().AnyChecked()) {
        Tell(QStringLiteral("请选择你要删除的关键词"));
        return;
    }
    platform::Connection& db = SharedConnection();
    // A failed delete leaves every row in place, which is why the notice says the keywords stay in
    // the list.
    if (!DeleteCheckedKeywords(db, ListView16->Rows(), ListView13))
        TellFailure(QStringLiteral("选中的关键词未能从数据库删除，仍留在列表中。\n原因：") +
                    db.LastError());
}

void 关键词数据库::Command49_Click() {
    if (RefusedWithoutDatabase(KeywordDbMissing)) return;
    // The reload would empty the list the refresh walks.
    if (refreshing_) {
        Tell(QStringLiteral("正在更新数据库，请先暂停更新再进行此操作！"));
        return;
    }
    GetDb();
}

void 关键词数据库::Command53_Click() {
    // The caption holds the toggle state: "全选" checks every row and turns the caption into "全不选",
    // and the next click unchecks them all.
    const bool check = Command53->Caption() == QStringLiteral("全选");
    ListView16->Rows().SetAllChecked(check);
    Command53->SetCaption(check ? QStringLiteral("全不选") : QStringLiteral("全选"));
}

void 关键词数据库::Command47_Click() {
    // When no menus are available, the click does nothing.
    if (WorkWindowMenus* menus = TheWorkWindowMenus()) menus->m_daochu3->popup(QCursor::pos());
}

void 关键词数据库::Command22_Click() {
    FilterKeywordList(ListView16->Rows(), Frame9->Filter(), kKeywordDbColumns);
}

void 关键词数据库::Command17_Click() {
    // The filter (Command22) changes only the shown rows, so the master copy ListView13 still
    // holds every loaded row to restore from.
    RestoreFromMaster(ListView16->Rows(), ListView13);
}

void 关键词数据库::Command13_Click() {
    CompareInToolsWindow(ListView16->Rows());
}

void 关键词数据库::Command45_Click() {
    // Any mode other than "1" and "2" is the database's.
    ShowAddKeywords(*this, QStringLiteral("3"));
}

platform::RowTable* 关键词数据库::ShownList(AddKeywordsMode mode) {
    // Only the database mode has lists in this window; the batch and manual modes get null, so the
    // dialog adds no rows here.
    return mode == AddKeywordsMode::Database ? &ListView16->Rows() : nullptr;
}

platform::RowTable* 关键词数据库::MasterList(AddKeywordsMode mode) {
    return mode == AddKeywordsMode::Database ? &ListView13 : nullptr;
}

void 关键词数据库::ListView16_ColumnClick(int column) {
    // The sort key is zero-based and column is one-based: clicking column 3 sets key 2. Each click
    // flips the order, even when it is on a different column from the last one.
    ListView16->SetSortKey(column - 1);
    ListView16->SetSortOrder(ListView16->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder);
    SortKeywordDbList(ListView16->Rows(), column, ListView16->SortOrder());
}

void 关键词数据库::ShowBlockingSettings() {
    ::ShowBlockingSettings(this);
}

void 关键词数据库::Command44_Click() {
    if (RefusedWithoutDatabase(KeywordDbMissing)) return;
    // Any caption other than kStart means a run is under way. Clearing UpdateRunning makes
    // PauseAsked true, and the button stays disabled with kStopping until FinishDbRefresh restores
    // it.
    if (Command44->Caption() != kStart) {
        UpdateRunning = false;
        Command44->SetCaption(kStopping);
        Command44->SetEnabled(false);
        return;
    }
    if (!VolumeTicked() && !CountTicked()) {
        Tell(QStringLiteral("请至少选择一个要更新的项目"));
        return;
    }
    if (jobs::RefuseStartWhileBusy()) return;
    // running is held until this click returns, which covers the whole UpdateDb run.
    const jobs::Running running(QStringLiteral("更新数据库"));
    ListView16->SetSorted(false);
    Command44->SetCaption(kPause);
    BusyIndicator::Set(BusyIndicator::kRunning);
    UpdateRunning = true;
    // The filter frame stays disabled through the run; FinishDbRefresh turns it back on.
    Frame9->setEnabled(false);
    UpdateDb();
}

void 关键词数据库::UpdateDb() {
    if (RefusedWithoutDatabase(KeywordDbMissing)) return;
    refreshing_ = true;
    // refreshing_ is true only during this call, so JobRunning reports the run and Command49
    // refuses a reload while it lasts.
    const DbRefreshOutcome outcome = RefreshKeywordRows(*this);
    refreshing_ = false;
    UpdateRunning = false;
    // This line only ever sets valuesUnsaved_: once a run leaves values in the list only,
    // HoldsUnsavedWork keeps reporting them.
    valuesUnsaved_ = valuesUnsaved_ || outcome.unsaved > 0;
    // A save failure that stopped the run counts as a pause, so the next run continues from the
    // bold row.
    FinishDbRefresh(outcome.paused || !outcome.stoppedBy.isEmpty());
    QStringList problems;
    if (!outcome.stoppedBy.isEmpty())
        problems << outcome.stoppedBy +
                        QStringLiteral(
                            "，更新已暂停；问题解决后再点“更新数据库”，从加粗的一行继续。");
    // For example, notObtained = 3 adds the line "3个关键词未能取得新数据…".
    if (outcome.notObtained > 0)
        problems << QStringLiteral(
                        "%1个关键词未能取得新数据（网络不通、服务器无应答或被屏蔽），"
                        "保留原来的数值。")
                        .arg(outcome.notObtained);
    // A save that stopped the run has told its cause above.
    if (outcome.unsaved > 0)
        problems << QStringLiteral("%1个关键词的新数据未能写入数据库，只显示在列表中。")
                            .arg(outcome.unsaved) +
                        (outcome.stoppedBy.isEmpty()
                             ? QStringLiteral("\n原因：") + SharedConnection().LastError()
                             : QString());
    // All problems of the run are told together in one notice, one per line.
    if (!problems.isEmpty()) TellFailure(problems.join(u'\n'));
}

void 关键词数据库::DropPausedRefreshWithoutItsRow() {
    if (!refreshPaused_) return;
    // As long as a bold row remains, the pause still has a row to resume from.
    if (ListView16->Rows().FirstBold()) return;
    // The next refresh starts at the top.
    refreshPaused_ = false;
    PausedJobGone();
}

void 关键词数据库::FinishDbRefresh(bool paused) {
    Frame9->setEnabled(true);
    Command44->SetEnabled(true);
    Command44->SetCaption(kStart);
    // This run alone decides the paused state and replaces any earlier pause.
    refreshPaused_ = paused;
    BusyIndicator::Set(paused ? BusyIndicator::kPaused : BusyIndicator::kReady);
}

/*
 * Keeps the rank query's site and keyword lists in step with table kws. In mode 0 the site list
 * holds kws rows and the keyword list shows the entries of the one checked site; in mode 1 the
 * roles swap. The current id of the row kind names the record whose entries are shown. Row clicks
 * and checks choose that record and load its entries. Add, import, edit, delete and
 * add-combination write to kws, and an entry-list change rewrites the current record's whole entry
 * text. Edits, entry additions and new combinations take the list change back when the write
 * fails.
 */
#include "tools_window/rank_targets.h"

#include <QSet>

#include "platform/prompts.h"
#include "shared/failure_notice.h"
#include "shared/list_import.h"
#include "shared/shared_connection.h"
#include "shared/text_helpers.h"
#include "shell/database_bootstrap.h"
#include "tools_window/notices.h"
#include "tools_window/record_writes.h"

namespace {

// What the commands say and ask, for each list.
struct ListTexts {
    QString what;
    QChar separator;
    QString addPrompt;
    QString noCurrentRow;  // add and import in the entry list without a current row
    QString importTitle;
    QString deleteQuestion;
    QString deleteNoCurrentRow;
    QString exists;  // a combination whose row is stored already
};

// Both sets of texts are built once, on first use. The site texts split typed entries on '#' and
// the keyword texts on '|'.
const ListTexts& TextsOf(TargetList list) {
    static const ListTexts sites{
        QStringLiteral("网站"),
        u'#',
        QStringLiteral("请输入要查询排名的网站(多个用\"#\"分开)"),
        QStringLiteral("请选择要查询的关键词！"),
        QStringLiteral("导入网站列表"),
        QStringLiteral("确实要删除选中的网站吗？"),
        QStringLiteral("必须选中一个关键词！"),
        QStringLiteral("该网站已经存在！"),
    };
    static const ListTexts keywords{
        QStringLiteral("关键词"),
        u'|',
        QStringLiteral("请输入要查询排名的关键词(多个用\"|\"分开)"),
        QStringLiteral("请选择要查询的网站！"),
        QStringLiteral("导入关键词列表"),
        QStringLiteral("确实要删除选中的关键词吗？"),
        QStringLiteral("必须选中一个网站！"),
        QStringLiteral("该关键词已经存在！"),
    };
    return list == TargetList::Sites ? sites : keywords;
}

const QString kInputTitle = QStringLiteral("关键词排名查询");
// The texts told of one refusal at most; the rest are counted.
constexpr int kRefusalsShown = 5;

QString Ask(const QString& prompt) {
    return platform::ThePrompts().InputBox(prompt, kInputTitle, QString());
}

// With seven refused entries, the notice lists the first five and ends with ……共 7 项.
void TellRefused(const QStringList& refused) {
    if (refused.isEmpty()) return;
    QString text = QStringLiteral("以下内容含有“|”，没有添加：\r\n") +
                   refused.mid(0, kRefusalsShown).join(QStringLiteral("\r\n"));
    if (refused.size() > kRefusalsShown)
        text += QStringLiteral("\r\n……共 %1 项").arg(refused.size());
    Notice(text);
}

void TellNotStored(const QString& error) {
    TellFailure(QStringLiteral("写入数据库失败：") + error);
}

void TellNotRead(const platform::Connection& db) {
    TellFailure(QStringLiteral("读取数据库失败：") + db.LastError());
}

// toLongLong gives 0 for a tag that is not a number, which is the same value that stands for no
// current row.
qint64 TagId(const platform::RowTable& list, int row) {
    return list.Tag(row).toLongLong();
}

}  // namespace

// Expects text that is already trimmed. '|' is refused because it joins the entries in a record's
// subtxt.
QString EntryRefusal(const QString& trimmedText) {
    if (trimmedText.isEmpty()) return QStringLiteral("网站或关键词不能为空！");
    if (trimmedText.contains(u'|'))
        return QStringLiteral("网站或关键词中不能含有“|”：") + trimmedText;
    return {};
}

// Each text is trimmed, and empty ones are skipped, as are ones present in any letter case. Each
// taken entry joins present, so repeats within texts are dropped too. For example, {" A ", "a",
// "b|c"} with nothing present takes {"A"} and refuses {"b|c"}.
QStringList TakeNewEntries(const QStringList& texts, LowerCaseTexts& present,
                           QStringList* refused) {
    QStringList taken;
    for (const QString& text : texts) {
        const QString entry = TrimBlanks(text);
        if (entry.isEmpty() || present.Contains(entry)) continue;
        if (!EntryRefusal(entry).isEmpty()) {
            *refused << entry;
            continue;
        }
        present.Insert(entry);
        taken << entry;
    }
    return taken;
}

// Example: the site list in mode 1 gives (true) == (false), which is false, so in that mode it is
// the entry list.
bool RankTargets::IsRowList(TargetList list) const {
    return (list == TargetList::Sites) == (mode_ == 0);
}

platform::RowTable& RankTargets::Table(TargetList list) {
    return list == TargetList::Sites ? sites_ : keywords_;
}

platform::RowTable& RankTargets::RowList() {
    return mode_ == 0 ? sites_ : keywords_;
}

platform::RowTable& RankTargets::EntryList() {
    return mode_ == 0 ? keywords_ : sites_;
}

kws_table::Kind RankTargets::RowKind() const {
    return mode_ == 0 ? kws_table::Kind::Site : kws_table::Kind::Keyword;
}

// Returns a reference, so callers set the current site id in mode 0 and the current keyword id in
// mode 1.
qint64& RankTargets::CurrentId() {
    return mode_ == 0 ? CurrentSiteId : CurrentKeywordId;
}

void RankTargets::chgkws(qint64 l) {
    kws_table::LoadEntries(SharedConnection(), l, keywords_);
}

void RankTargets::chgwzs(qint64 l) {
    kws_table::LoadEntries(SharedConnection(), l, sites_);
}

void RankTargets::LoadCurrentEntries() {
    if (mode_ == 0)
        chgkws(CurrentSiteId);
    else
        chgwzs(CurrentKeywordId);
}

// Both lists and both ids are cleared before the read, so a missing database leaves empty lists.
// rowsLoaded_ is set only by a read that succeeds. The entry list stays empty until a row is
// chosen.
void RankTargets::SwitchMode(int mode) {
    mode_ = mode;
    sites_.Clear();
    keywords_.Clear();
    CurrentSiteId = 0;
    CurrentKeywordId = 0;
    if (DatabaseStillMissing(fields_.ToolsDbMissing)) return;
    if (kws_table::LoadRows(SharedConnection(), RowKind(), RowList())) rowsLoaded_ = true;
}

// Keeps at most one row checked: the row's new state is read, every row is unchecked, then that
// state is restored. Its entries are loaded either way; when the row ended up unchecked, the id
// goes back to 0 and the entry list is cleared.
void RankTargets::RowChecked(TargetList list, int row) {
    if (!IsRowList(list)) return;
    platform::RowTable& rows = RowList();
    const bool checked = rows.Checked(row);
    rows.SetAllChecked(false);
    rows.SetChecked(row, checked);
    CurrentId() = TagId(rows, row);
    LoadCurrentEntries();
    if (!checked) {
        CurrentId() = 0;
        EntryList().Clear();
    }
}

void RankTargets::RowClicked(TargetList list, int row) {
    if (!IsRowList(list)) return;
    platform::RowTable& rows = RowList();
    rows.SetAllChecked(false);
    rows.SetChecked(row, true);
    CurrentId() = TagId(rows, row);
    LoadCurrentEntries();
}

// The refusal is tested on the trimmed text. In the row list the record is renamed; in the entry
// list the current record's whole joined entry text is written. A failed write restores the old
// text. With the database missing, the new text stays listed but is not stored.
void RankTargets::Edited(TargetList list, int row, const QString& text) {
    if (const QString refusal = EntryRefusal(TrimBlanks(text)); !refusal.isEmpty()) {
        Notice(refusal);
        return;
    }
    // Kept as typed: the run trims what it uses.
    platform::RowTable& table = Table(list);
    const QString before = table.Text(row);
    table.SetText(row, text);
    if (DatabaseStillMissing(fields_.ToolsDbMissing)) return;
    platform::Connection& db = SharedConnection();
    const bool stored =
        IsRowList(list) ? kws_table::RenameRow(db, TagId(table, row), text)
                        : kws_table::WriteEntries(db, CurrentId(), kws_table::JoinEntries(table));
    if (stored) return;
    table.SetText(row, before);
    TellNotStored(db.LastError());
}

void RankTargets::ReloadRowList() {
    platform::RowTable& rows = RowList();
    if (!kws_table::LoadRows(SharedConnection(), RowKind(), rows)) {
        TellNotRead(SharedConnection());
        return;
    }
    rowsLoaded_ = true;
    if (rows.Count() == 0) {
        CurrentId() = 0;
        EntryList().Clear();
        return;
    }
    // The last row becomes the checked current row. Rows load in id order, so this is the highest
    // id, and a reload after inserts lands on the newest row.
    rows.SetChecked(rows.Count(), true);
    CurrentId() = TagId(rows, rows.Count());
    LoadCurrentEntries();
}

bool RankTargets::StoreEntries() {
    platform::Connection& db = SharedConnection();
    if (kws_table::WriteEntries(db, CurrentId(), kws_table::JoinEntries(EntryList()))) return true;
    TellNotStored(db.LastError());
    return false;
}

// In the row list, InsertRows counts the rows stored before a failure: taking three and storing
// two sets the error, reloads the list and returns 2. In the entry list, rows are added checked
// and remembered by key, which stays right while removals shift indexes. The whole list is then
// written, so the result is either everything taken or 0.
int RankTargets::StoreNewEntries(TargetList list, const QStringList& taken, QString* error) {
    platform::Connection& db = SharedConnection();
    if (IsRowList(list)) {
        const int stored = kws_table::InsertRows(db, RowKind(), taken);
        if (stored < taken.size()) *error = db.LastError();
        // Nothing new to show after a write that failed whole: the list stays as it is.
        if (stored > 0 || taken.isEmpty()) ReloadRowList();
        return stored;
    }
    platform::RowTable& table = Table(list);
    QSet<quint64> added;
    for (const QString& entry : taken) {
        const platform::ListItem row = table.Add(entry);
        row.SetChecked(true);
        added.insert(row.Key());
    }
    // The list shows what is stored: entries the record did not take are taken back.
    if (!kws_table::WriteEntries(db, CurrentId(), kws_table::JoinEntries(EntryList()))) {
        *error = db.LastError();
        table.RemoveWhere([&](int i) { return added.contains(table.Key(i)); });
        return 0;
    }
    return int(taken.size());
}

// present starts from the target list, so entries already listed in any letter case are skipped.
void RankTargets::AddTexts(TargetList list, const QStringList& texts) {
    LowerCaseTexts present(Table(list));
    QStringList refused;
    QString error;
    StoreNewEntries(list, TakeNewEntries(texts, present, &refused), &error);
    if (!error.isEmpty()) TellNotStored(error);
    TellRefused(refused);
}

// Entry lists need a current record. For example, an answer of "#  #" in the site list splits into
// pieces that join to blanks only. Nothing is added, and the empty-entry notice follows.
void RankTargets::Add(TargetList list) {
    if (DatabaseStillMissing(fields_.ToolsDbMissing)) return;
    const ListTexts& texts = TextsOf(list);
    if (!IsRowList(list) && CurrentId() == 0) {
        Notice(texts.noCurrentRow);
        return;
    }
    const QString answer = Ask(texts.addPrompt);
    const QStringList pieces = TrimBlanks(answer).split(texts.separator);
    // A cancelled box answers nothing; an answer of blanks and separators alone is told.
    const bool nothingTyped = !answer.isEmpty() && TrimBlanks(pieces.join(QString())).isEmpty();
    AddTexts(list, pieces);
    if (nothingTyped) Notice(EntryRefusal(QString()));
}

// The file is chosen before the current-record check. Each entry's fate is decided while the file
// is read, with present growing as entries are taken. The stored count then replaces the imported
// count: 10 imported and 7 stored leaves imported at 7 and adds 3 to notWritten.
void RankTargets::Import(TargetList list) {
    if (DatabaseStillMissing(fields_.ToolsDbMissing)) return;
    const ListTexts& texts = TextsOf(list);
    const QString path = TrimBlanks(
        platform::ThePrompts().OpenFile(texts.importTitle, QStringLiteral("文本文件 (*.txt)")));
    if (path.isEmpty()) return;
    if (!IsRowList(list) && CurrentId() == 0) {
        Notice(texts.noCurrentRow);
        return;
    }
    LowerCaseTexts present(Table(list));
    QStringList taken;
    list_import::ImportOutcome outcome =
        list_import::ImportListFile(path, {.take = [&](const QString& entry) {
                                        if (present.Contains(entry))
                                            return list_import::EntryFate::Present;
                                        if (!EntryRefusal(entry).isEmpty())
                                            return list_import::EntryFate::Refused;
                                        present.Insert(entry);
                                        taken << entry;
                                        return list_import::EntryFate::Imported;
                                    }});
    // Stored only once the whole file has been read: a file that fails leaves the lists alone.
    if (outcome.refusal == list_import::Refusal::None) {
        const int stored = StoreNewEntries(list, taken, &outcome.error);
        outcome.notWritten += outcome.imported - stored;
        outcome.imported = stored;
    }
    if (const QString message =
            list_import::ImportMessage(outcome, path, texts.what, QStringLiteral("含有“|”"));
        !message.isEmpty())
        TellOutcome(message, list_import::ImportFailed(outcome));
}

// In the entry list, checked rows leave the list and the current record's entries are rewritten.
// In the row list, checked records are deleted from kws, and the entry list and current id are
// cleared even when the delete failed.
void RankTargets::DeleteChecked(TargetList list) {
    if (DatabaseStillMissing(fields_.ToolsDbMissing)) return;
    const ListTexts& texts = TextsOf(list);
    platform::RowTable& table = Table(list);
    if (!IsRowList(list)) {
        if (CurrentId() == 0) {
            Notice(texts.deleteNoCurrentRow);
            return;
        }
        if (!AskYesNo(texts.deleteQuestion)) return;
        table.RemoveChecked();
        StoreEntries();
        return;
    }
    if (!AskYesNo(texts.deleteQuestion)) return;
    platform::Connection& db = SharedConnection();
    if (DeleteCheckedRecords(db, QStringLiteral("kws"), table).failed)
        TellNotStored(db.LastError());
    EntryList().Clear();
    CurrentId() = 0;
}

// A cancelled box (an empty answer) ends without a notice. The new row is listed and checked alone
// before the insert, and found again by its key. Entries split on '#' in both modes, and present
// starts empty, so only repeats within the answer are dropped. A failed insert takes the row back
// out; on success the row's tag becomes the new id, which is made current.
void RankTargets::AddCombination() {
    if (DatabaseStillMissing(fields_.ToolsDbMissing)) return;
    const TargetList rowList = mode_ == 0 ? TargetList::Sites : TargetList::Keywords;
    const QString answer = Ask(mode_ == 0 ? QStringLiteral("请输入要查询的网站")
                                          : QStringLiteral("请输入要查询的关键词"));
    if (answer.isEmpty()) return;
    const QString text = TrimBlanks(answer);
    if (const QString refusal = EntryRefusal(text); !refusal.isEmpty()) {
        Notice(refusal);
        return;
    }
    platform::Connection& db = SharedConnection();
    const std::optional<bool> exists = kws_table::RowExists(db, RowKind(), text);
    if (!exists) {
        TellNotRead(db);
        return;
    }
    if (*exists) {
        Notice(TextsOf(rowList).exists);
        return;
    }
    platform::RowTable& rows = RowList();
    rows.SetAllChecked(false);
    const quint64 key = rows.Add(text).Key();
    rows.SetChecked(rows.IndexOfKey(key), true);

    const QString entriesAnswer =
        Ask(mode_ == 0 ? QStringLiteral("请输入要查询的关键词(多个用\"#\"分开)")
                       : QStringLiteral("请输入要查询的网站(多个用\"#\"分开)"));
    LowerCaseTexts present;
    QStringList refused;
    const QStringList entries =
        TakeNewEntries(TrimBlanks(entriesAnswer).split(u'#'), present, &refused);
    const std::optional<qint64> id =
        kws_table::InsertRowWithEntries(db, RowKind(), text, entries.join(u'|'));
    if (!id) {
        rows.Remove(rows.IndexOfKey(key));
        TellNotStored(db.LastError());
        return;
    }
    rows.SetTag(rows.IndexOfKey(key), QString::number(*id));
    CurrentId() = *id;
    LoadCurrentEntries();
    TellRefused(refused);
}

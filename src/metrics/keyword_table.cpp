/*
 * Writes keyword result rows into table keywords and reads them back. SaveKeywordRow inserts or
 * updates one keyword's volumes and count, and tallies its failures in failedRowSaves.
 * StartRowSaves resets that tally before a run, and TakeFailedRowSaves hands it over afterwards.
 * Addto_db submits the regular pane's selected row when that keyword is not stored yet.
 * StoredMetric turns each metric cell into a number text or "-", dates are stored as yyyy-MM-dd,
 * and a row already written today is only completed, not overwritten.
 */
#include "metrics/keyword_table.h"

#include <QDate>
#include <QVariantList>
#include <algorithm>
#include <limits>
#include <utility>

#include "metrics/number_text.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/row_table.h"
#include "shared/database_verdict.h"
#include "shared/shared_connection.h"
#include "shared/text_helpers.h"

namespace metrics {
namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Shared by every save between StartRowSaves and TakeFailedRowSaves. Once stoppedBy holds a
// reason, each later save fails without running a statement.
FailedRowSaves failedRowSaves;

std::optional<QString> TextField(const platform::Recordset& record, const QString& column) {
    const QVariant value = record.Field(column);
    // A NULL column gives nullopt, so callers can tell a metric that was never set from an empty
    // text.
    if (value.isNull()) return std::nullopt;
    return value.toString();
}

QString ParentKeyword(MiningContext& window, Pane pane, const QString& keyword) {
    // The stored parent: for the regular pane, the trimmed seed text; for the batch pane, the
    // current batch keyword; for the manual pane, the keyword itself.
    switch (pane) {
        case Pane::Regular:
            return TrimBlanks(window.SeedText());
        case Pane::Batch:
            return window.CurrentBatchKeyword();
        case Pane::Manual:
            break;
    }
    return keyword;
}

// Whole days from a stored adddate to today; a date that cannot be read counts as long ago.
qint64 DaysSince(const std::optional<QString>& adddate) {
    // Only the first ten characters are read, so a stored date with a time after it still reads as
    // its day. A missing adddate becomes an empty text, which is invalid.
    const QDate stored = QDate::fromString(adddate.value_or(QString()).left(10), kDateFormat);
    // The maximum never equals 0, so an unreadable date makes WriteKeywordRow overwrite the row
    // like an old one.
    if (!stored.isValid()) return std::numeric_limits<qint64>::max();
    return stored.daysTo(platform::TheClock().Today());
}

}  // namespace

QString TodayText() {
    return platform::TheClock().Today().toString(kDateFormat);
}

// Only spaces are stripped from the ends. For example, " 1234 " gives "1234"; an empty cell, or a
// text that ReadNumber does not accept, gives "-".
QString StoredMetric(QStringView cell) {
    while (!cell.isEmpty() && cell.front() == u' ') cell = cell.mid(1);
    while (!cell.isEmpty() && cell.back() == u' ') cell.chop(1);
    // A whole count, the usual cell, reads as a number without being parsed: a submit stores
    // thousands of them.
    const bool digits =
        !cell.isEmpty() && cell.size() <= kLongestNumberText &&
        std::all_of(cell.begin(), cell.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits || ReadNumber(cell) ? cell.toString() : QStringLiteral("-");
}

std::optional<TodaysRow> ReadTodaysRow(const QString& keyword) {
    // The date(adddate) test matches only a record written today; a record from an earlier day
    // gives nullopt, as if it were absent.
    const std::optional<platform::Recordset> records = SharedConnection().Query(
        QStringLiteral("select * from keywords where keys = ? and date(adddate) = ?"),
        {TrimBlanks(keyword), TodayText()});
    if (!records || records->Eof()) return std::nullopt;
    return TodaysRow{TextField(*records, QStringLiteral("monthrank")),
                     TextField(*records, QStringLiteral("dayrank")),
                     TextField(*records, QStringLiteral("baidunum")),
                     TextField(*records, QStringLiteral("adddate"))};
}

namespace {

// Writes the row's values as the table stands; false when a statement failed.
bool WriteKeywordRow(MiningContext& window, Pane pane, const KeywordRowValues& row) {
    platform::Connection& db = SharedConnection();
    // Only manual-pane keywords are lower-cased; the others keep their case, because the keys = ?
    // lookup is an exact match.
    const QString keyword = TrimBlanks(pane == Pane::Manual ? row.keyword.toLower() : row.keyword);
    const QString parent = ParentKeyword(window, pane, keyword);
    const QString day = StoredMetric(row.day);
    const QString month = StoredMetric(row.month);
    const QString count = StoredMetric(row.count);
    const QString today = TodayText();

    const std::optional<platform::Recordset> stored =
        db.Query(QStringLiteral("select id,keys,dayrank,monthrank,baidunum,adddate from keywords "
                                "where keys = ?"),
                 {keyword});
    // When the query fails the result is false, and the connection's LastError keeps the cause for
    // SaveKeywordRow.
    if (!stored) return false;
    if (stored->Eof()) {
        return db.Execute(QStringLiteral("insert into keywords "
                                         "(keys,parentkeys,dayrank,monthrank,baidunum,adddate) "
                                         "values (?,?,?,?,?,?)"),
                          {keyword, parent, day, month, count, today});
    }
    if (DaysSince(TextField(*stored, QStringLiteral("adddate"))) == 0) {
        // Written today already: keep what it holds, and add only what it could not get then.
        // The two volumes are one lookup's answer: they go in together or not at all, so the
        // row never pairs a monthly value with another lookup's daily one.
        return db.Execute(
            QStringLiteral("update keywords set "
                           "dayrank = case when %1 then ? else dayrank end, "
                           "monthrank = case when %1 then ? else monthrank end, "
                           "baidunum = case when baidunum is null or baidunum = '-' then ? "
                           "else baidunum end "
                           "where keys = ? and date(adddate) = ?")
                .arg(QStringLiteral("(dayrank is null or dayrank = '-')")),
            {day, month, count, keyword, today});
    }
    // A manual-pane update keeps the stored parentkeys; the other panes replace it with the new
    // parent. In both cases every metric is overwritten and adddate moves to today.
    if (pane == Pane::Manual) {
        return db.Execute(QStringLiteral("update keywords set dayrank = ?,monthrank = ?,"
                                         "baidunum = ?,adddate = ? where keys = ?"),
                          {day, month, count, today, keyword});
    }
    return db.Execute(QStringLiteral("update keywords set parentkeys = ?,dayrank = ?,"
                                     "monthrank = ?,baidunum = ?,adddate = ? where keys = ?"),
                      {parent, day, month, count, today, keyword});
}

// Stores a result row of the regular pane unless its keyword is stored already: whether it was
// written; nothing when the database refused.
std::optional<bool> AddUnlessStored(MiningContext& window, const platform::RowTable& list, int row,
                                    const QString& keyword) {
    const KeywordColumns& columns = window.ResultColumns(Pane::Regular);
    // Cells are read through the regular pane's column map, so their positions follow that pane's
    // layout.
    const auto cell = [&](KeywordCell which) {
        return StoredMetric(list.Cell(row, columns.CellOf(which)));
    };
    platform::Connection& db = SharedConnection();
    const std::optional<platform::Recordset> stored =
        db.Query(QStringLiteral("select id from keywords where keys = ?"), {keyword});
    if (!stored) return std::nullopt;
    // A keyword that is already stored is not an error: Addto_db then reports 0 rows submitted.
    if (!stored->Eof()) return false;
    if (!db.Execute(
            QStringLiteral("insert into keywords "
                           "(keys,parentkeys,monthrank,dayrank,baidunum,adddate) "
                           "values (?,?,?,?,?,?)"),
            {keyword, TrimBlanks(window.SeedText()).toLower(), cell(KeywordCell::MonthVolume),
             cell(KeywordCell::DayVolume), cell(KeywordCell::BaiduCount), TodayText()}))
        return std::nullopt;
    return true;
}

}  // namespace

bool SaveKeywordRow(MiningContext& window, Pane pane, const KeywordRowValues& row) {
    if (window.DbMissing()) return false;
    // After a save has stopped the run, no statement is tried, and each further row is counted as
    // failed.
    if (failedRowSaves.stoppedBy.isEmpty() && WriteKeywordRow(window, pane, row)) return true;
    ++failedRowSaves.rows;
    // Only the first failure that ends writes records its reason. Other failures, including ones
    // that do not end writes, leave stoppedBy empty, so later rows still try.
    if (failedRowSaves.stoppedBy.isEmpty() && SharedConnection().LastFailureEndsWrites())
        failedRowSaves.stoppedBy = SharedConnection().LastError();
    return false;
}

void StartRowSaves() {
    failedRowSaves = {};
}

FailedRowSaves TakeFailedRowSaves() {
    // rows goes back to 0 but stoppedBy stays, so saves keep refusing until StartRowSaves runs.
    return {std::exchange(failedRowSaves.rows, 0), failedRowSaves.stoppedBy};
}

void Addto_db(MiningContext& window) {
    if (window.DbMissing()) {
        database_verdict::TellRefusal();
        return;
    }
    int written = 0;
    const platform::RowTable* list = window.ResultList(Pane::Regular);
    // With no list, or no row selected in range, nothing is written and the notice reports 0 rows
    // submitted.
    const int row = list ? window.SelectedRow(Pane::Regular) : 0;
    if (row >= 1 && row <= list->Count()) {
        const QString keyword = TrimBlanks(list->Text(row)).toLower();
        const std::optional<bool> added = AddUnlessStored(window, *list, row, keyword);
        if (!added) {
            const platform::Connection& db = SharedConnection();
            // Another program's lock passes by itself: a warning, not a fault.
            platform::ThePrompts().MessageBox(
                QStringLiteral("未能将“%1”加入关键词数据库，数据库无法写入：\r\n\r\n%2")
                    .arg(keyword, db.LastError()),
                QStringLiteral("保存失败"), platform::Buttons::Ok,
                db.LastFailureWasLock() ? platform::Icon::Exclamation : platform::Icon::Critical);
            return;
        }
        // A keyword that was already stored counts as 0 written.
        written = *added ? 1 : 0;
    }
    platform::ThePrompts().MessageBox(QStringLiteral("成功提交了%1条数据至数据库！").arg(written),
                                      QStringLiteral("提示"), platform::Buttons::Ok,
                                      platform::Icon::Information);
}

}  // namespace metrics

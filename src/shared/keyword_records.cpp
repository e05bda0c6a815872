/*
 * Deletes matching records with one statement, binding the whole keyword list as a single JSON
 * array that json_each expands.
 */
#include "shared/keyword_records.h"

#include "platform/database/database.h"
#include "shared/json_array.h"
#include "shared/long_save.h"

bool DeleteKeywordRecords(platform::Connection& db, const QString& table, const QString& column,
                          const QStringList& keywords) {
    const LongSave busy(QStringLiteral("正在删除"),
                        QStringLiteral("%1个关键词").arg(keywords.size()));
    // Table and column go into the statement text; only the keywords are bound.
    return db.Execute(QStringLiteral("delete from %1 where %2 in (select value from json_each(?))")
                          .arg(table, column),
                      {JsonArrayText(keywords)});
}

#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Connection;
}

// Deletes every record of `table` whose keyword column `column` holds one of `keywords`, in one
// statement: one commit, and one look-up of each record's keyword among them whatever their
// number. The program shows itself busy meanwhile (LongSave); lists change only after it, so
// that what their change writes to the status bar stands. Whether the records went.
bool DeleteKeywordRecords(platform::Connection& db, const QString& table, const QString& column,
                          const QStringList& keywords);

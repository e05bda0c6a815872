/*
 * Keeps the mining panes' options in the current user's config key and the remembered texts in
 * table kwsetting. A pane option is one text of '|'-joined fields: ReadPaneSetting returns it,
 * writing the default first when none is stored; SettingFields splits it back; BoxState and
 * ListIndex check single fields. WritePaneSetting joins the fields for storage.
 * ReadRememberedTexts reads the first row's seven text columns, and SaveRememberedTexts inserts
 * that row when the table is empty or otherwise updates it.
 */
#include "mining_window/mining_settings.h"

#include "platform/database/database.h"
#include "shared/registry_store.h"
#include "shared/text_helpers.h"

namespace mining_settings {
namespace {

// The column order matches RememberedTexts, and the count must stay seven: the insert has seven
// placeholders and the update binds one value per column in this order.
const QStringList kTextColumns = {
    QStringLiteral("k1"),  QStringLiteral("k11"), QStringLiteral("k12"), QStringLiteral("k21"),
    QStringLiteral("k22"), QStringLiteral("k31"), QStringLiteral("k32")};

// Blanks are trimmed before parsing, so " 3 " gives 3, while "3a" or an empty field gives nothing.
std::optional<int> WholeNumber(const QString& field) {
    bool ok = false;
    const int value = TrimBlanks(field).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

QString ReadPaneSetting(const PaneSetting& setting) {
    const QString stored =
        mReg::GetConfigValue(platform::Hive::CurrentUser, mReg::ConfigKey, setting.name);
    // An empty stored value counts as absent, so a setting saved as empty text is replaced by the
    // default here.
    if (!stored.isEmpty()) return stored;
    mReg::CreateConfigKey(platform::Hive::CurrentUser, mReg::ConfigKey);
    mReg::SetConfigValue(platform::Hive::CurrentUser, mReg::ConfigKey, setting.name,
                         setting.defaultText);
    return setting.defaultText;
}

void WritePaneSetting(const PaneSetting& setting, const QStringList& fields) {
    mReg::SetConfigValue(platform::Hive::CurrentUser, mReg::ConfigKey, setting.name,
                         fields.join(u'|'));
}

// The split is not padded or cut to fieldCount, so callers must check the size. Only for a
// text-first setting are the surplus fields merged back into the first.
QStringList SettingFields(const PaneSetting& setting, const QString& text) {
    QStringList fields = text.split(u'|');
    const int surplus = static_cast<int>(fields.size()) - setting.fieldCount;
    if (setting.textFirst && surplus > 0) {
        // Example: with fieldCount 3 and text "a|b|c|d", surplus is 1, so first becomes "a|b" and
        // the result is ["a|b","c","d"].
        const QString first = fields.mid(0, surplus + 1).join(u'|');
        fields = fields.mid(surplus + 1);
        fields.prepend(first);
    }
    return fields;
}

std::optional<int> BoxState(const QString& field) {
    const std::optional<int> value = WholeNumber(field);
    // Only 0 or 1 passes. Any other number, like 2, gives nothing, just as non-numeric text does.
    return value && (*value == 0 || *value == 1) ? value : std::nullopt;
}

std::optional<int> ListIndex(const QString& field) {
    const std::optional<int> value = WholeNumber(field);
    // Accepts -1 and anything greater. Example: "-1" gives -1, but "-2" gives nothing.
    return value && *value >= -1 ? value : std::nullopt;
}

std::optional<RememberedTexts> ReadRememberedTexts(platform::Connection& connection) {
    std::optional<platform::Recordset> records =
        connection.Query(QStringLiteral("select * from kwsetting"));
    // A failed query and an empty table both give nothing, so callers cannot tell them apart.
    if (!records || records->Eof()) return std::nullopt;
    RememberedTexts texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = TrimBlanks(records->Text(kTextColumns[static_cast<int>(i)]));
    return texts;
}

bool SaveRememberedTexts(platform::Connection& connection, const RememberedTexts& texts) {
    QVariantList values;
    for (const QString& text : texts) values << text;
    std::optional<platform::Recordset> ids =
        connection.Query(QStringLiteral("select id from kwsetting"));
    if (!ids) return false;
    // No row yet, so one is inserted. If the query for ids itself failed, the function has already
    // returned false without writing.
    if (ids->Eof()) {
        return connection.Execute(QStringLiteral("insert into kwsetting (") +
                                      kTextColumns.join(u',') +
                                      QStringLiteral(") values (?,?,?,?,?,?,?)"),
                                  values);
    }
    // The join gives "update kwsetting set k1 = ?,k11 = ?,…,k32 = ?". With no where clause, every
    // row of the table gets the same texts.
    return connection.Execute(QStringLiteral("update kwsetting set ") +
                                  kTextColumns.join(QStringLiteral(" = ?,")) +
                                  QStringLiteral(" = ?"),
                              values);
}

}  // namespace mining_settings

/*
 * Checks that JsonArrayText writes a list of strings that QJsonDocument parses back to the same
 * strings: empty lists, a null string, characters beyond the BMP, quotes, backslashes and control
 * characters.
 */
#include "shared/json_array.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "support/qt_printers.h"

namespace {

TEST(JsonArrayText, ReadsBackAsTheSameTextsWhateverTheyHold) {
    const QList<QStringList> lists = {
        {},
        {QString()},
        {QStringLiteral("减肥方法"), QStringLiteral("seo 优化"), QStringLiteral("笑😀")},
        {QStringLiteral("say \"hi\""), QStringLiteral("c:\\dir\\"), QStringLiteral("a\tb\nc\r"),
         QString(QChar(1)) + QChar(0x1f)},
    };
    for (const QStringList& texts : lists) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(JsonArrayText(texts).toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << JsonArrayText(texts).toStdString();
        QStringList read;
        for (const QJsonValue& value : json.array()) read << value.toString();
        EXPECT_EQ(read, texts);
    }
}

}  // namespace

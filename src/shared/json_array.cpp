/*
 * Builds the text of one JSON array from a list of strings, wrapping each in quotes and escaping
 * quotes, backslashes and control characters.
 */
#include "shared/json_array.h"

#include <algorithm>

namespace {

bool NeedsEscape(QChar c) {
    return c == u'"' || c == u'\\' || c.unicode() < 0x20;
}

}  // namespace

QString JsonArrayText(const QStringList& texts) {
    qsizetype size = 2;
    // Each text plus its two quotes and a comma, plus two for the brackets; escapes can exceed
    // this, so it is only a starting size.
    for (const QString& text : texts) size += text.size() + 3;
    QString json;
    json.reserve(size);
    json += u'[';
    for (const QString& text : texts) {
        // Until the first element is added the text is just "[", so every element but the first
        // gets a comma before it.
        if (json.size() > 1) json += u',';
        json += u'"';
        // Keywords hold no character to escape: they go in whole.
        if (std::none_of(text.begin(), text.end(), NeedsEscape)) {
            json += text;
        } else {
            for (const QChar c : text) {
                if (c.unicode() < 0x20) {
                    json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
                    continue;
                }
                if (NeedsEscape(c)) json += u'\\';
                json += c;
            }
        }
        json += u'"';
    }
    json += u']';
    return json;
}

/*
 * Joins the first twenty keywords for a message and, past twenty, adds the total count.
 */
#include "shared/named_keywords.h"

namespace {

constexpr int kNamed = 20;

}  // namespace

QString NamedKeywords(const QStringList& keywords) {
    QString text = keywords.mid(0, kNamed).join(QStringLiteral("、"));
    if (keywords.size() > kNamed) text += QStringLiteral("等共%1个关键词").arg(keywords.size());
    return text;
}

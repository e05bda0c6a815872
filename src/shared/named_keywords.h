#pragma once

#include <QString>
#include <QStringList>

// The keywords a message names: a long list names its first few and how many there are.
QString NamedKeywords(const QStringList& keywords);

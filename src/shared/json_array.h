#pragma once

#include <QString>
#include <QStringList>

// `texts` as the text of one JSON array of strings, in order: the one value a statement binds
// to take many texts at once ("in (select value from json_each(?))"), however many there are.
QString JsonArrayText(const QStringList& texts);

#pragma once

#include <QString>

// The tools window's messages: notices titled "提示" with the information icon, and questions
// titled "提示" without an icon.
void Notice(const QString& text);
bool AskYesNo(const QString& text);
bool AskOkCancel(const QString& text);

#include "platform/qt_texts.h"

#include <QLibraryInfo>

namespace platform {

bool ChineseQtTexts::Load() {
    return load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString ChineseQtTexts::translate(const char* context, const char* sourceText,
                                  const char* disambiguation, int n) const {
    const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    // Qt 6 asks for the file dialogs' type names ("Folder", "Drive", "Shortcut", ...) under the
    // icon provider's context, which the catalogue lacks; it holds them under the file dialog's,
    // where Qt 5 asked for them.
    if (text.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0)
        return QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
    return text;
}

}  // namespace platform

#pragma once

#include <QTranslator>

namespace platform {

// Qt's own texts (the standard buttons, the file dialogs) in Chinese, from Qt's catalogue.
class ChineseQtTexts final : public QTranslator {
  public:
    // Loads the catalogue from Qt's translations folder; false when it is not installed.
    bool Load();

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
};

}  // namespace platform

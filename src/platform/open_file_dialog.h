#pragma once

#include <QFileDialog>
#include <QString>

#include "platform/settings_hive.h"

namespace platform {

// The open-file dialog: one existing file, `title` as its title, `filter` (a Qt name filter such
// as "文本文件 (*.txt)") the files it lists.
class OpenFileDialog : private QtStateInSettingsFolder, public QFileDialog {
  public:
    OpenFileDialog(QWidget* parent, const QString& title, const QString& filter);

    // Shows the dialog as a modal one and waits for the user; the chosen file, or an empty text
    // on cancel.
    QString Run();
};

}  // namespace platform

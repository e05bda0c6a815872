/*
 * Opens a file dialog limited to one existing file and returns its path, or an empty text when
 * cancelled.
 */
#include "platform/open_file_dialog.h"

namespace platform {

OpenFileDialog::OpenFileDialog(QWidget* parent, const QString& title, const QString& filter)
    : QFileDialog(parent, title, QString(), filter) {
    setFileMode(QFileDialog::ExistingFile);
}

QString OpenFileDialog::Run() {
    if (exec() != QDialog::Accepted) return {};
    return selectedFiles().value(0);
}

}  // namespace platform

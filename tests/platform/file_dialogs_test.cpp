// The program's two file dialogs, built as the prompts build them but never shown: Qt's own
// texts in them read in Chinese, and what they keep of a visit goes into the settings folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFileSystemModel>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/folder_dialog.h"
#include "platform/open_file_dialog.h"
#include "platform/qt_texts.h"
#include "support/program_folder_fixture.h"
#include "support/qt_printers.h"

namespace {

struct DialogCase {
    const char* name;
    // The dialog opened at `folder`.
    std::function<std::unique_ptr<QFileDialog>(const QString& folder)> make;
};

void PrintTo(const DialogCase& dialog, std::ostream* out) {
    *out << dialog.name;
}

const DialogCase kDialogs[] = {
    {"FolderDialog",
     [](const QString& folder) -> std::unique_ptr<QFileDialog> {
         return std::make_unique<platform::FolderDialog>(folder, QStringLiteral("请选择文件夹"));
     }},
    {"OpenFileDialog",
     [](const QString& folder) -> std::unique_ptr<QFileDialog> {
         auto dialog = std::make_unique<platform::OpenFileDialog>(
             nullptr, QStringLiteral("导入关键词列表"), QStringLiteral("文本文件 (*.txt)"));
         dialog->setDirectory(folder);
         return dialog;
     }},
};

// The type that the dialog's list shows for `path`, once its model has read it in a thread
// of its own.
QString TypeShown(const QFileDialog& dialog, const QString& path) {
    const auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) return QStringLiteral("(no list of files)");
    const auto type = [&] { return model->index(path).siblingAtColumn(2).data().toString(); };
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    while (type().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return type();
}

// What Qt itself writes in the dialog: labels (but the folder dialog's status line of a path),
// buttons with their tips, menu items, the list's column headers.
QStringList QtTexts(const QFileDialog& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!QDir::isAbsolutePath(label->text())) texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text() << button->toolTip();
    for (const QAction* action : dialog.findChildren<QAction*>()) texts << action->text();
    if (const auto* model = dialog.findChild<QFileSystemModel*>())
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
    texts.removeAll(QString());
    return texts;
}

// No Latin letter but a shortcut's, as in "打开(&O)".
bool ReadsInChinese(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z]\\)")));
    return !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

// The files in which Qt keeps its dialogs' state, anywhere below `folder`.
QStringList QtStateFiles(const QString& folder) {
    QStringList files;
    for (QDirIterator it(folder, {QStringLiteral("QtProject.*")}, QDir::Files | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    return files;
}

class FileDialogs : public testing::TestWithParam<DialogCase> {
  protected:
    FileDialogs() { EXPECT_TRUE(QDir(root.path()).mkdir(QStringLiteral("子文件夹"))); }

    QString Subfolder() const { return root.filePath(QStringLiteral("子文件夹")); }

    testing_support::TemporaryProgramFolder folder;  // the settings folder among them
    QTemporaryDir root;
};

TEST_P(FileDialogs, QtsOwnTextsReadInChinese) {
    platform::ChineseQtTexts qtTexts;
    ASSERT_TRUE(qtTexts.Load()) << "Qt's Chinese catalogue is not installed";
    QCoreApplication::installTranslator(&qtTexts);
    const std::unique_ptr<QFileDialog> dialog = GetParam().make(root.path());

    EXPECT_EQ(TypeShown(*dialog, Subfolder()), QStringLiteral("文件夹"));
    const QStringList texts = QtTexts(*dialog);
    EXPECT_GT(texts.size(), 10);
    for (const QString& text : texts) EXPECT_TRUE(ReadsInChinese(text)) << text.toStdString();
}

// The run's home is a temporary one (test_main), which is where Qt keeps the state of its
// dialogs unless it is told otherwise.
TEST_P(FileDialogs, KeepWhatTheyRememberInTheSettingsFolderNeverInTheHome) {
    const QString settings = qEnvironmentVariable(platform::kSettingsFolderVariable);
    const auto outsideSettings = [&settings] {
        QStringList files = QtStateFiles(QDir::homePath());
        files.removeIf([&settings](const QString& file) { return file.startsWith(settings); });
        return files;
    };
    for (const QString& file : outsideSettings()) QFile::remove(file);  // left by earlier tests

    GetParam().make(Subfolder());  // built and gone: what it remembers is written

    EXPECT_EQ(outsideSettings(), QStringList());
    const QStringList kept = QtStateFiles(settings);
    ASSERT_EQ(kept.size(), 1);
    const QSettings state(kept.first(), QSettings::IniFormat);
    EXPECT_EQ(state.value(QStringLiteral("FileDialog/lastVisited")).toString(),
              QUrl::fromLocalFile(Subfolder()).toString());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileDialogs, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

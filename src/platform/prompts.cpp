/*
 * Puts the program's message, input, folder and open-file prompts behind one interface. ThePrompts
 * hands out a wrapper that counts each prompt while it waits and marks it as a nested loop, then
 * passes the call on to whatever thePrompts holds. The default is the Qt dialogs, and
 * InstallPrompts puts others there. PromptOpen reads that count, so it stays true while any prompt
 * waits, one opened beneath another included.
 */
#include "platform/prompts.h"
#include "platform/replaceable.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/folder_dialog.h"
#include "platform/open_file_dialog.h"
#include "platform/program_folder.h"
#include "platform/wait.h"

namespace platform {
namespace {

// Icon::None, and any value outside the enumeration, gets no icon.
QMessageBox::Icon ToQt(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Buttons::Ok and any unlisted value give a lone Ok button.
QMessageBox::StandardButtons ToQt(Buttons buttons) {
    switch (buttons) {
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// Any result other than Ok, Yes or No, Cancel included, counts as Cancel.
Answer FromQt(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

// Each dialog is parented to the active window, and an empty title takes the program's title.
class DialogPrompts final : public Prompts {
  public:
    Answer MessageBox(const QString& text, const QString& title, Buttons buttons,
                      Icon icon) override {
        QMessageBox box(ToQt(icon), title.isEmpty() ? ProgramTitle() : title, text, ToQt(buttons),
                        QApplication::activeWindow());
        return FromQt(box.exec());
    }

    QString InputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        bool accepted = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(),
                                                   title.isEmpty() ? ProgramTitle() : title, prompt,
                                                   QLineEdit::Normal, defaultText, &accepted);
        // A cancelled input gives an empty text, never the default.
        return accepted ? text : QString();
    }

    QString BrowseForFolder(const QString& startFolder, const QString& prompt) override {
        return RunFolderDialog(startFolder, prompt);
    }

    QString OpenFile(const QString& title, const QString& filter) override {
        OpenFileDialog dialog(QApplication::activeWindow(), title, filter);
        return dialog.Run();
    }
};

// Holds the prompts that each counted call is passed to, with DialogPrompts as the type named for
// its default.
Replaceable<Prompts, DialogPrompts> thePrompts;

// How many prompts wait for an answer now; nested prompts each add one.
int openPrompts = 0;

// The prompts in force, counted while they wait for an answer.
class CountedPrompts final : public Prompts {
  public:
    Answer MessageBox(const QString& text, const QString& title, Buttons buttons,
                      Icon icon) override {
        const Waiting waiting;
        return thePrompts.Get().MessageBox(text, title, buttons, icon);
    }
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        const Waiting waiting;
        return thePrompts.Get().InputBox(prompt, title, defaultText);
    }
    QString BrowseForFolder(const QString& startFolder, const QString& prompt) override {
        const Waiting waiting;
        return thePrompts.Get().BrowseForFolder(startFolder, prompt);
    }
    QString OpenFile(const QString& title, const QString& filter) override {
        const Waiting waiting;
        return thePrompts.Get().OpenFile(title, filter);
    }

  private:
    // A prompt is a nested loop too: the code that asked waits below it.
    struct Waiting {
        // The loop member is built before the count rises and goes after it falls, so both last
        // for the whole call, however it returns.
        Waiting() { ++openPrompts; }
        ~Waiting() { --openPrompts; }
        NestedLoop loop;
    };
};

}  // namespace

// One counted wrapper for the whole program, so every prompt is counted whichever prompts are
// installed.
Prompts& ThePrompts() {
    static CountedPrompts counted;
    return counted;
}

bool PromptOpen() {
    return openPrompts > 0;
}

// Returns what thePrompts' Install gives back, while the counting wrapper stays in front of the
// new prompts.
Prompts* InstallPrompts(Prompts* prompts) {
    return thePrompts.Install(prompts);
}

}  // namespace platform

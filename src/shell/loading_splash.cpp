#include "shell/loading_splash.h"

#include <QVBoxLayout>

#include "platform/prompts.h"
#include "platform/wait.h"

// The prompts in force while the splash is shown: each prompt hides the splash, which puts the
// prompts it replaced back, and is then asked of them.
class frmLoading::HiddenForPrompts final : public platform::Prompts {
  public:
    explicit HiddenForPrompts(frmLoading& splash) : splash_(splash) {}
    ~HiddenForPrompts() override { Restore(); }

    void Install() {
        if (!installed_) replaced_ = platform::InstallPrompts(this);
        installed_ = true;
    }
    void Restore() {
        if (installed_) platform::InstallPrompts(replaced_);
        installed_ = false;
    }

    platform::Answer MessageBox(const QString& text, const QString& title,
                                platform::Buttons buttons, platform::Icon icon) override {
        splash_.hide();
        return platform::ThePrompts().MessageBox(text, title, buttons, icon);
    }
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        splash_.hide();
        return platform::ThePrompts().InputBox(prompt, title, defaultText);
    }
    QString BrowseForFolder(const QString& startFolder, const QString& prompt) override {
        splash_.hide();
        return platform::ThePrompts().BrowseForFolder(startFolder, prompt);
    }
    QString OpenFile(const QString& title, const QString& filter) override {
        splash_.hide();
        return platform::ThePrompts().OpenFile(title, filter);
    }

  private:
    frmLoading& splash_;
    bool installed_ = false;
    platform::Prompts* replaced_ = nullptr;
};

// A child of the main window, drawn into the main window's own surface: a window of its own
// would have to be mapped, painted and unmapped by the window system at every load.
frmLoading::frmLoading(QWidget* mainWindow)
    : QFrame(mainWindow),
      Label1(new QLabel(QStringLiteral("正在载入数据，请稍候......"))),
      hiddenForPrompts_(std::make_unique<HiddenForPrompts>(*this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(Label1);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("frmLoading"));
    setAttribute(Qt::WA_DeleteOnClose);
}

frmLoading::~frmLoading() = default;

void frmLoading::ShowAndPaint() {
    adjustSize();
    if (parentWidget()) move(parentWidget()->rect().center() - rect().center());
    raise();
    show();
    hiddenForPrompts_->Install();
    platform::DoEvents();
}

void frmLoading::hideEvent(QHideEvent* event) {
    hiddenForPrompts_->Restore();
    QFrame::hideEvent(event);
}

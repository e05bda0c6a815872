#include "shell/lock_wait_notice.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include "platform/database/database.h"
#include "platform/end_signals.h"
#include "platform/paint_pacer.h"
#include "platform/status_panels.h"

namespace {

// Draws `bar` at once, past the pacing of a job's changes.
void DrawNow(QStatusBar* bar) {
    if (auto* panels = dynamic_cast<platform::StatusPanels*>(bar))
        panels->DrawNow();
    else
        bar->repaint();
}

// Draws every shown window whole at once, with whatever a job holds back from the screen: no
// event is handled during the wait, so what covered a window a moment ago (a dialog just
// closed) would stay on the screen until the wait is over.
void DrawEveryWindowNow() {
    platform::PaintPacer::ReleaseAll();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized()) continue;
        // A window's repaint leaves the widgets that paint their whole area as they were
        // drawn: each is marked first, and the repaint draws them all in one pass.
        for (QWidget* widget : window->findChildren<QWidget*>()) widget->update();
        window->repaint();
    }
}

}  // namespace

void ShowLockWaitsOn(QMainWindow* window) {
    platform::Connection::SetWaitNotice([window = QPointer<QMainWindow>(window)](
                                            platform::Wait what, bool waiting) {
        if (!window) return;
        QStatusBar* bar = window->statusBar();
        if (!waiting) {
            QGuiApplication::restoreOverrideCursor();
            bar->clearMessage();
            DrawNow(bar);
            // A signal to end the program cut the wait short: it ends now, no box shown first.
            platform::EndIfSignalled();
            return;
        }
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        bar->showMessage(
            QString::fromUtf16(what == platform::Wait::Lock ? kLockWaitText : kLogJudgementText));
        DrawEveryWindowNow();
    });
}

void ShowOnScreen(QWidget* window) {
    // Long enough for any window system to show a window; one that never does holds the start up
    // no longer than this.
    constexpr int kLongestShowMs = 2000;
    window->show();
    QWindow* shown = window->windowHandle();
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(kLongestShowMs);
    // The window system's answer arrives as an event: the window is drawn as it is handled.
    while (shown && window->isVisible() && !window->isMinimized() && !shown->isExposed() &&
           deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

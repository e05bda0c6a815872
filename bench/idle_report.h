#pragma once

#include <QByteArrayView>
#include <QCoreApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>

// Where a start counts as idle.
enum class IdleAt {
    Drawn,  // once the display has drawn what the program sent it
    Sent,   // once the program has sent it, before the display may have drawn it
};

// The line a program started by the start-up benchmark writes after "idle" to tell the bytes
// it wrote so far, followed by their number.
inline constexpr QByteArrayView kBytesWrittenLine = "bytes written: ";

// Writes "idle" to the standard output once `window` is on screen, every pending event has
// been handled and, `at` Drawn, the display has drawn what the program sent it: what the
// start-up benchmark times of each program it starts. Then runs `leave`, which leaves behind
// what the program's own end would, and ends the process.
inline void ReportWhenIdle(QWidget& window, std::function<void()> leave = {},
                           IdleAt at = IdleAt::Drawn) {
    QTimer::singleShot(0, &window, [&window, leave, at] {
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        // One round trip to the display: an X server answers only once it has handled, drawing
        // included, every request sent before. A program that asks the server anything on its
        // way (closing a child widget asks where the pointer is) has waited for its drawing so
        // far; without this, one that never asks would report idle while its window is still
        // being drawn. Offscreen, the answer is at hand.
        if (at == IdleAt::Drawn) QCursor::pos();
        std::printf("idle\n");
        std::fflush(stdout);
        if (leave) leave();
        std::_Exit(0);
    });
}

#pragma once

#include <QCursor>
#include <QGuiApplication>

// The wait pointer over every window of the program, for the object's lifetime.
class WaitPointer {
  public:
    WaitPointer() {
        if (qGuiApp) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitPointer() {
        if (qGuiApp) QGuiApplication::restoreOverrideCursor();
    }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

#pragma once

#include <QString>

#include "shared/wait_pointer.h"

// A save that holds the program still while it runs, for the object's lifetime: the wait
// pointer over every window, "进行中..." in the status bar's job panel and `count` and `item` in
// its progress panels, on the screen before the save begins. What the panels showed before
// comes back at its end.
class LongSave {
  public:
    LongSave(const QString& count, const QString& item);
    ~LongSave();
    LongSave(const LongSave&) = delete;
    LongSave& operator=(const LongSave&) = delete;

  private:
    QString state_;
    QString count_;
    QString item_;
    WaitPointer pointer_;
};

#pragma once

#include <QObject>
#include <chrono>
#include <memory>

#include "platform/database/full_check.h"

// How the check at idle keeps out of the way.
struct CheckAtIdlePace {
    // How long after the start-up the check begins: the window has painted and settled.
    std::chrono::milliseconds afterStart{3000};
    platform::FullCheckPace check;
};

// The run's one full check of db.db: begun once the start-up's window stands idle, it checks the
// file in a thread of its own whenever the program leaves the file alone, and tells the user once
// when the file is damaged. Jobs go on meanwhile as if it were not there.
class DatabaseCheckAtIdle : public QObject {
  public:
    explicit DatabaseCheckAtIdle(QObject* parent = nullptr, CheckAtIdlePace pace = {});

    // Begins the check the pace's afterStart from now, on the file the shared connection opens;
    // once in a run.
    void Begin();

  private:
    void Start();
    void Tell();

    const CheckAtIdlePace pace_;
    std::unique_ptr<platform::FullCheck> check_;
    bool begun_ = false;
};

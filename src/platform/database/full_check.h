#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace platform {

// How a full check keeps out of the way.
struct FullCheckPace {
    // How long the program must have left the file alone before a check begins.
    std::chrono::milliseconds quiet{3000};
    // How long a check that another program's write spoiled waits before the next.
    std::chrono::milliseconds afterOthersWrite{30000};
    // Asked in the check's thread before each read of the file that the check lets go: it may
    // hold the read, and fails it, as a failing disk does, by answering false. None reads at once.
    std::function<bool(std::int64_t offset)> beforeRead;
};

// A check of the whole database file in a thread of its own, for what the open's few pages cannot
// show: a wrong pointer inside a table, an index that no longer matches its table.
//
// It reads the file in place through a view that takes no lock and writes nothing (view.h), so no
// program's write waits or fails for it. It gives way to the program's next hold on the file, and
// begins again once the program has left the file alone a while. Another program's write spoils a
// check: it is made again, and given up in silence after a few. Damage is told only when a second
// check finds it too.
class FullCheck {
  public:
    // Unchecked: given up, as other programs kept writing or the file could not be read.
    enum class Outcome { Pending, Sound, Damaged, Unchecked };

    // Checks the file at `path` once the program has it open and left it alone for `pace.quiet`;
    // `done` is called in the check's thread once the outcome is known, but not after Stop.
    FullCheck(QString path, std::function<void()> done, FullCheckPace pace = {});
    ~FullCheck();  // stops the check

    // Stops the check and waits for its thread: an outcome not known by then is Unchecked.
    void Stop();
    // Stops every check of the file at `path`: the program is done with the file.
    static void StopChecksOf(const QString& path);
    Outcome Result() const { return outcome_; }
    // The library's findings for a damaged file, a line each.
    QString Findings() const;

  private:
    // GaveWay: to the program's job, or to Stop.
    enum class Attempt { Sound, Damaged, GaveWay, Spoiled, Unreadable };
    void Run();
    Attempt CheckOnce();
    void Finish(Outcome outcome);

    const QString path_;
    const std::function<void()> done_;
    const FullCheckPace pace_;
    std::atomic<Outcome> outcome_{Outcome::Pending};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;  // guards what the check's thread shares: its view and findings
    std::condition_variable stopped_;
    sqlite3* view_ = nullptr;
    QString findings_;
    std::thread thread_;
};

}  // namespace platform

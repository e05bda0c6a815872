#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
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

// A check of the whole database file, made in a thread of its own while the program leaves the
// file alone. It finds what the open's few pages cannot show: a wrong pointer inside a table, an
// index that no longer matches its table. A free page that nothing uses is no damage.
//
// It reads the file in place through a view that takes no lock and writes nothing
// (database_view.h), so that no program's write waits or fails for it, and it gives way: the
// program's next hold on the file stops it, and it begins again once the program has left the
// file alone for a while. A write by another program during a check spoils what it read: the
// check is made again, and given up, without a word, after a few such attempts. Damage is told
// only when a second check finds it too.
class FullCheck {
  public:
    enum class Outcome {
        Pending,  // not checked yet
        Sound,
        Damaged,    // Findings() says where
        Unchecked,  // given up: other programs kept writing, or the file could not be read
    };

    // Begins checking the file at `path`, once the program has it open and left it alone for
    // `pace.quiet`. `done` is called in the check's thread once the outcome is known, but not
    // after Stop.
    FullCheck(QString path, std::function<void()> done, FullCheckPace pace = {});
    // Stops the check.
    ~FullCheck();
    FullCheck(const FullCheck&) = delete;
    FullCheck& operator=(const FullCheck&) = delete;

    // Stops the check and waits for its thread to end: an outcome not known by then is
    // Unchecked.
    void Stop();
    // Waits until the outcome is known.
    void Wait();
    // Stops every check of the file at `path`: the program has ended its use of the file, and
    // nothing reads it for a check any more.
    static void StopChecksOf(const QString& path);
    Outcome Result() const { return outcome_; }
    // The library's findings for a damaged file, a line each.
    QString Findings() const;

  private:
    enum class Attempt { Sound, Damaged, GaveWay, Spoiled, Unreadable, Stopped };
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

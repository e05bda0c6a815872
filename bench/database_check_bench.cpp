// What the whole-file check of db.db costs the user while the program stands idle: the check of a
// db.db of 1,000,000 keywords (indexed as the program's open indexes it, open on the shared
// connection as the program has it), begun at once with no quiet time and run to its end in its
// own thread, while the program's main window stands shown (offscreen) and its event loop runs a
// 1 ms probe timer. The program's check at idle starts this same check from its window, with a
// quiet time; the window thread only hears of the outcome. Set beside it: the same window and
// event loop with the same probe for as long as a check takes, and no check.
//
// Goals, each the median of rounds measured side by side:
// - the longest gap between two ticks of the probe, the longest the window could not answer, is
//   at most 16 ms, a frame. The goal bounds the stall itself rather than its ratio to the
//   baseline: the baseline's stall is a few milliseconds of the machine's own, and a ratio to it
//   says nothing of a frame. The baseline's stall is printed beside it, for what the machine
//   gives without the check, and the ratio for information.
// - the bytes the process writes while the check runs (every write call, by the kernel's count)
//   are at most db.db's size: a check reads the file in place and should write next to nothing.
// The time the check takes to its end is printed for information, and beside the time of the
// library's own integrity check of the same file through a plain read-only connection.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <string_view>

#include "keyword_database.h"
#include "platform/database/full_check.h"
#include "qt_benchmark_app.h"
#include "shared/shared_connection.h"
#include "shell/database_bootstrap.h"
#include "shown_program.h"
#include "support/bytes_written.h"

namespace {

constexpr int kStored = 1000000;

// The longest time the event loop left its 1 ms probe timer waiting, while it runs.
class StallProbe {
  public:
    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(std::chrono::milliseconds(1));
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    double LongestMs() const { return double(longest_) / 1e6; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

struct World {
    // The program's own check at idle waits for the program folder's db.db, which is closed once
    // the shared connection opens the large file: it stays out of the way.
    World() {
        path = keyword_database::SharedFiles().Path(kStored, QStringLiteral("check"));
        ForgetSharedConnection();
        SharedConnection().Open(path);
        IndexKeywordLookups(SharedConnection());
        databaseBytes = QFileInfo(path).size();
        ShownProgram::Settle();
    }

    ShownProgram program;
    QString path;
    qint64 databaseBytes = 0;
    // How long the last check took: the baseline's probe runs as long.
    std::chrono::nanoseconds checkTakes{0};
};

World* world = nullptr;

void Count(benchmark::State& state, double stallMs, long long written, double seconds) {
    state.counters["stall_ms"] = stallMs;
    state.counters["written_bytes"] = double(written);
    state.counters["written_per_file"] = double(written) / double(world->databaseBytes);
    state.counters["file_bytes"] = double(world->databaseBytes);
    state.counters["seconds"] = seconds;
}

// One check begun at once and run to its end, the window's event loop running meanwhile.
// Returns false when it did not find the file sound.
bool CheckOnce() {
    QEventLoop loop;
    QElapsedTimer took;
    took.start();
    platform::FullCheckPace atOnce;
    atOnce.quiet = atOnce.afterOthersWrite = std::chrono::milliseconds::zero();
    platform::FullCheck check(
        world->path,
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); },
        atOnce);
    loop.exec();
    world->checkTakes = std::chrono::nanoseconds(took.nsecsElapsed());
    return check.Result() == platform::FullCheck::Outcome::Sound;
}

void BM_CheckAtIdle(benchmark::State& state) {
    for (auto _ : state) {
        StallProbe probe;
        const long long written = testing_support::BytesWrittenByThisProcess();
        if (!CheckOnce()) state.SkipWithError("the check did not find the file sound");
        Count(state, probe.LongestMs(), testing_support::BytesWrittenByThisProcess() - written,
              std::chrono::duration<double>(world->checkTakes).count());
    }
}
BENCHMARK(BM_CheckAtIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_TimerOnly(benchmark::State& state) {
    for (auto _ : state) {
        StallProbe probe;
        const long long written = testing_support::BytesWrittenByThisProcess();
        QEventLoop loop;
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(world->checkTakes),
                           &loop, &QEventLoop::quit);
        loop.exec();
        Count(state, probe.LongestMs(), testing_support::BytesWrittenByThisProcess() - written,
              std::chrono::duration<double>(world->checkTakes).count());
    }
}
BENCHMARK(BM_TimerOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The library's integrity check of the same file through a plain read-only connection, in this
// thread.
void BM_PlainIntegrityCheck(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_stmt* check = nullptr;
        const bool ran = sqlite3_open_v2(world->path.toUtf8().constData(), &db,
                                         SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                         sqlite3_prepare_v2(db, "pragma integrity_check(1000)", -1, &check,
                                            nullptr) == SQLITE_OK &&
                         sqlite3_step(check) == SQLITE_ROW;
        const auto* said = ran ? sqlite3_column_text(check, 0) : nullptr;
        const bool sound = said && std::string_view(reinterpret_cast<const char*>(said)) == "ok";
        sqlite3_finalize(check);
        sqlite3_close(db);
        if (!sound) state.SkipWithError("the plain check did not find the file sound");
    }
}
BENCHMARK(BM_PlainIntegrityCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QtBenchmarkApp app(argc, argv);
    World theWorld;
    world = &theWorld;
    // Once before the rounds: the file read into the system's cache, as after its making, and
    // the time a check takes known to the baseline.
    if (!CheckOnce()) qFatal("the check did not find the file sound");
    const std::string check = "BM_CheckAtIdle";
    const std::string timerOnly = "BM_TimerOnly";
    const int result = app.Run({
        side_by_side::Absolute(
            "longest stall of the shown window's event loop, check of 1,000,000 keywords", check,
            timerOnly, 16, "stall_ms", "ms"),
        side_by_side::Information("the same stall, to the timer alone", check, timerOnly,
                                  "stall_ms"),
        side_by_side::Absolute("bytes written while the check runs, to db.db's size", check,
                               timerOnly, 1, "written_per_file", "x"),
        side_by_side::Absolute("bytes written while the check runs", check, timerOnly, 0,
                               "written_bytes", "B"),
        side_by_side::Absolute("time the check takes to its end", check, timerOnly, 0, "seconds",
                               "s"),
        side_by_side::Information("time the check takes, to a plain integrity check", check,
                                  "BM_PlainIntegrityCheck"),
    });
    world = nullptr;
    return result;
}

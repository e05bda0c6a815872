#include "platform/database/full_check.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/database/file_identity.h"
#include "platform/database/guard.h"
#include "platform/database/view.h"

namespace platform {

using database::Change;
using database::Compare;
using database::Describe;
using database::FileIdentity;
namespace guard = database::guard;
namespace view = database::view;

namespace {

// Checks spoiled by other programs' writes before the check is given up.
constexpr int kAttempts = 3;
// How often a check looks whether another program has begun to write: often enough to stop
// soon, seldom enough to cost nothing beside the reads.
constexpr std::chrono::milliseconds kBetweenLooks{2};

// The checks under way, for the program's end of its use of a file.
std::mutex checksMutex;
std::vector<FullCheck*> checks;

QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// What says whether anybody changed the file while a check read it: which file stands at the path
// and what it holds, its modes, and whatever lies beside the file.
struct FileState {
    FileIdentity file;
    bool journalMode = false;  // the file keeps no write-ahead log
    bool foreign = false;      // its header is whole but not a database's: damage, no mode
    bool besideIt = false;     // a journal or a log lies beside it
};

// Read through the view's own descriptor: nothing else of this process opens the file.
FileState StateOf(const QString& path, sqlite3* view) {
    FileState state;
    sqlite3_file* real = view::FileOf(view);
    state.file = Describe(path);
    if (real) state.file = Describe(QFile::encodeName(path).constData(), real, state.file);
    std::array<char, 20> header{};
    if (real && real->pMethods->xRead(real, header.data(), int(header.size()), 0) == SQLITE_OK) {
        state.journalMode = header[18] == 1 && header[19] == 1;
        static constexpr char kDatabase[] = "SQLite format 3";  // with its ending zero
        state.foreign = std::memcmp(header.data(), kDatabase, sizeof kDatabase) != 0;
    }
    state.besideIt = QFileInfo::exists(path + QStringLiteral("-journal")) ||
                     QFileInfo::exists(path + QStringLiteral("-wal"));
    return state;
}

// Whether anything changed between two looks at the file: anything done to it at all.
bool Changed(const FileState& before, const FileState& after) {
    return Compare(before.file, after.file) != Change::None ||
           before.journalMode != after.journalMode || before.foreign != after.foreign ||
           before.besideIt != after.besideIt;
}

}  // namespace

FullCheck::FullCheck(QString path, std::function<void()> done, FullCheckPace pace)
    : path_(std::move(path)),
      done_(std::move(done)),
      pace_(std::move(pace)),
      thread_([this] { Run(); }) {
    const std::lock_guard lock(checksMutex);
    checks.push_back(this);
}

FullCheck::~FullCheck() {
    {
        const std::lock_guard lock(checksMutex);
        std::erase(checks, this);
    }
    Stop();
}

void FullCheck::StopChecksOf(const QString& path) {
    const QString file = Absolute(path);
    // Held while they stop, so that none of them goes meanwhile.
    const std::lock_guard lock(checksMutex);
    for (FullCheck* check : checks)
        if (Absolute(check->path_) == file) check->Stop();
}

void FullCheck::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        if (view_) sqlite3_interrupt(view_);
    }
    stopped_.notify_all();
    guard::WakeWaiters();
    if (thread_.joinable()) thread_.join();
}

void FullCheck::Wait() {
    if (thread_.joinable()) thread_.join();
}

QString FullCheck::Findings() const {
    const std::lock_guard lock(mutex_);
    return findings_;
}

void FullCheck::Finish(Outcome outcome) {
    outcome_ = outcome;
    if (done_) done_();
}

void FullCheck::Run() {
    bool damageSeen = false;
    for (int spoiled = 0; spoiled < kAttempts;) {
        if (!guard::WaitForQuiet(path_, pace_.quiet, stop_)) break;
        switch (CheckOnce()) {
            case Attempt::Sound:
                return Finish(Outcome::Sound);
            case Attempt::Damaged:
                // A second look, so that no chance read of a page being written is told.
                if (damageSeen) return Finish(Outcome::Damaged);
                damageSeen = true;
                break;
            case Attempt::GaveWay:
                break;
            case Attempt::Spoiled: {
                ++spoiled;
                std::unique_lock lock(mutex_);
                stopped_.wait_for(lock, pace_.afterOthersWrite, [this] { return bool(stop_); });
                break;
            }
            case Attempt::Unreadable:
                return Finish(Outcome::Unchecked);
            case Attempt::Stopped:
                outcome_ = Outcome::Unchecked;
                return;
        }
    }
    if (stop_)
        outcome_ = Outcome::Unchecked;
    else
        Finish(Outcome::Unchecked);
}

FullCheck::Attempt FullCheck::CheckOnce() {
    const std::uint64_t holds = guard::OwnHoldsBegun();
    bool othersWrote = false;
    auto lastLook = std::chrono::steady_clock::now();
    // Before each read: the program's own job stops the check at once; another program's write
    // is looked for every few milliseconds.
    const auto gate = [&](sqlite3_file* file, std::int64_t offset) {
        if (stop_ || guard::OwnHoldsBegun() != holds) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLook >= kBetweenLooks) {
            lastLook = now;
            int reserved = 0;
            file->pMethods->xCheckReservedLock(file, &reserved);
            othersWrote = othersWrote || reserved;
        }
        return !othersWrote && (!pace_.beforeRead || pace_.beforeRead(offset));
    };
    // What broke off an attempt, or none.
    const auto brokenOff = [&]() -> std::optional<Attempt> {
        if (stop_) return Attempt::Stopped;
        if (guard::OwnHoldsBegun() != holds) return Attempt::GaveWay;
        if (othersWrote) return Attempt::Spoiled;
        return std::nullopt;
    };
    sqlite3* view = view::Open(path_, nullptr, gate);
    if (!view) return brokenOff().value_or(Attempt::Unreadable);
    {
        const std::lock_guard lock(mutex_);
        view_ = view;
        if (stop_) sqlite3_interrupt(view);
    }
    const FileState before = StateOf(path_, view);
    view::Integrity integrity;
    // A header that is no database's is read as the library reads it: as damage.
    if ((before.journalMode || before.foreign) && !before.besideIt)
        integrity = view::CheckIntegrity(view);
    const FileState after = StateOf(path_, view);
    {
        const std::lock_guard lock(mutex_);
        view_ = nullptr;
        if (integrity.finished) findings_ = integrity.damage.join(u'\n');
    }
    sqlite3_close(view);
    if (const std::optional<Attempt> broken = brokenOff()) return *broken;
    if (Changed(before, after) || !(before.journalMode || before.foreign) || before.besideIt)
        return Attempt::Spoiled;
    if (!integrity.finished) return Attempt::Unreadable;
    return integrity.damage.isEmpty() ? Attempt::Sound : Attempt::Damaged;
}

}  // namespace platform

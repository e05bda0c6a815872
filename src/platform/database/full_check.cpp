#include "platform/database/full_check.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/database/file_description.h"
#include "platform/database/guard.h"
#include "platform/database/view.h"

namespace platform {

namespace guard = database::guard;
namespace view = database::view;

namespace {

// Checks spoiled by other programs' writes before the check is given up.
constexpr int kAttempts = 3;
// How often a check looks whether another program began to write: soon, at no cost beside reads.
constexpr std::chrono::milliseconds kBetweenLooks{2};

// The checks under way, for the program's end of its use of a file.
std::mutex checksMutex;
std::vector<FullCheck*> checks;

// What says whether anybody changed the file while a check read it: which file, what it holds,
// its modes, and whatever lies beside it.
struct FileState {
    database::FileDescription file;
    bool journalMode = false;  // the file keeps no write-ahead log
    bool foreign = false;      // its header is whole but not a database's: damage, no mode
    bool besideIt = false;     // a journal or a log lies beside it

    // Judged as it stands: a header that is no database's is damage, as the library reads it.
    bool Judged() const { return (journalMode || foreign) && !besideIt; }
    // Two looks are equal where nothing at all was done to the file between them.
    friend bool operator==(const FileState&, const FileState&) = default;
};

// Read through the view's own descriptor: nothing else of this process opens the file.
FileState StateOf(const QString& path, sqlite3* view) {
    FileState state{database::Describe(path, database::LastChange::Asked)};
    if (sqlite3_file* real = view::FileOf(view)) {
        state.file = database::Describe(QFile::encodeName(path).constData(), real, state.file,
                                        database::LastChange::Asked);
        std::array<char, 20> header{};
        if (real->pMethods->xRead(real, header.data(), int(header.size()), 0) == SQLITE_OK) {
            state.journalMode = header[18] == 1 && header[19] == 1;
            static constexpr char kDatabase[] = "SQLite format 3";  // with its ending zero
            state.foreign = std::memcmp(header.data(), kDatabase, sizeof kDatabase) != 0;
        }
    }
    state.besideIt = QFileInfo::exists(path + QStringLiteral("-journal")) ||
                     QFileInfo::exists(path + QStringLiteral("-wal"));
    return state;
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
    std::unique_lock lock(checksMutex);
    std::erase(checks, this);
    lock.unlock();
    Stop();
}

void FullCheck::StopChecksOf(const QString& path) {
    const auto absolute = [](const QString& of) {
        return QDir::cleanPath(QFileInfo(of).absoluteFilePath());
    };
    const QString file = absolute(path);
    // Held while they stop, so that none of them goes meanwhile.
    const std::lock_guard lock(checksMutex);
    for (FullCheck* check : checks)
        if (absolute(check->path_) == file) check->Stop();
}

void FullCheck::Stop() {
    std::unique_lock lock(mutex_);
    stop_ = true;
    if (view_) sqlite3_interrupt(view_);
    lock.unlock();
    stopped_.notify_all();
    guard::WakeWaiters();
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
    // A stopped check waits for quiet no more: it ends here.
    for (int spoiled = 0; spoiled < kAttempts && guard::WaitForQuiet(path_, pace_.quiet, stop_);) {
        const Attempt attempt = CheckOnce();
        if (attempt == Attempt::Sound) return Finish(Outcome::Sound);
        if (attempt == Attempt::Unreadable) return Finish(Outcome::Unchecked);
        // A second look, so that no chance read of a page being written is told.
        if (attempt == Attempt::Damaged && std::exchange(damageSeen, true))
            return Finish(Outcome::Damaged);
        if (attempt == Attempt::Spoiled) {
            ++spoiled;
            std::unique_lock lock(mutex_);
            stopped_.wait_for(lock, pace_.afterOthersWrite, [this] { return bool(stop_); });
        }
    }
    outcome_ = Outcome::Unchecked;
    if (!stop_ && done_) done_();
}

FullCheck::Attempt FullCheck::CheckOnce() {
    const std::uint64_t holds = guard::OwnHoldsBegun();
    const auto gaveWay = [&] { return stop_ || guard::OwnHoldsBegun() != holds; };
    bool othersWrote = false;
    auto lastLook = std::chrono::steady_clock::now();
    // Before each read: the program's own job stops the check at once; another's write is looked
    // for every few milliseconds.
    const auto gate = [&](sqlite3_file* file, std::int64_t offset) {
        if (gaveWay()) return false;
        if (const auto now = std::chrono::steady_clock::now(); now - lastLook >= kBetweenLooks) {
            lastLook = now;
            int reserved = 0;
            file->pMethods->xCheckReservedLock(file, &reserved);
            othersWrote = othersWrote || reserved;
        }
        return !othersWrote && (!pace_.beforeRead || pace_.beforeRead(offset));
    };
    // What broke off an attempt, or none.
    const auto brokenOff = [&]() -> std::optional<Attempt> {
        if (gaveWay()) return Attempt::GaveWay;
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
    if (before.Judged()) integrity = view::CheckIntegrity(view);
    const FileState after = StateOf(path_, view);
    {
        const std::lock_guard lock(mutex_);
        view_ = nullptr;
        if (integrity.finished) findings_ = integrity.damage.join(u'\n');
    }
    sqlite3_close(view);
    if (const std::optional<Attempt> broken = brokenOff()) return *broken;
    if (after != before || !before.Judged()) return Attempt::Spoiled;
    if (!integrity.finished) return Attempt::Unreadable;
    return integrity.damage.isEmpty() ? Attempt::Sound : Attempt::Damaged;
}

}  // namespace platform

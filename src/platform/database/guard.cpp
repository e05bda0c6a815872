#include "platform/database/guard.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/database/file_description.h"
#include "platform/database/file_layer.h"
#include "platform/database/journal_notes.h"
#include "platform/database/logs_beside.h"

namespace platform::database::guard {

namespace {

// A log beside the file as its bytes decided: the looks at both it holds for, and what it held.
struct Judged {
    FileDescription log, file;
    std::uint64_t content = 0;
    logs_beside::Whose whose = logs_beside::Whose::Nobody;
    int kept = 0;  // the system's error that keeps it where it lies, kept from the library
};

}  // namespace

// A database file as one connection of this process has it open.
struct DatabaseFile {
    explicit DatabaseFile(std::string notesName) : notes(std::move(notesName)) {}

    std::string path;
    FileDescription opened;  // which file was opened: where it is, nothing of what it holds
    // The journal the library has open for it, as it stood when opened; none while closed.
    FileDescription journal;
    // The logs beside it that were judged, by name, and those set aside and not told yet.
    std::map<std::string, Judged> logs;
    QStringList setAside;
    journal_notes::Writer notes;
};

namespace {

constexpr char kName[] = "tarnwick-guard";

enum class Kind { Main, Journal, Other };

// What a page held when the job last read or wrote it: its length and hash.
using Page = std::pair<int, std::uint64_t>;

// What one main file's hold (from its first lock to its last unlock), and within one job the holds
// before it, know: the file as found and as the writes left it, the pages written, and what the
// next look must find: the pages read since the last look and the page the job wrote last.
struct Hold {
    explicit Hold(FileDescription opened = {}) : known(std::move(opened)) {}
    FileDescription known;
    bool settled = false;  // the library read the file's version: any journal it played is played
    bool readAfresh = true;
    bool written = false;
    std::map<sqlite3_int64, Page> pages;
    std::map<sqlite3_int64, Page> unlooked;
    sqlite3_int64 lastPage = -1;
};

}  // namespace

// The layer's file: its own fields, then the library's file, which does the work.
struct GuardedFile {
    sqlite3_file base;
    Kind kind;
    DatabaseFile* file;
    Hold* hold;  // a main file's
    int lock;
    Change change;     // what a job through it found become of the file, until it is closed
    bool sharesLog;    // it reads a write-ahead log's index, which other programs may share
    bool oneJob;       // its holds are one job's
    const char* name;  // a main file's, as the library opened it
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

namespace {

struct Registry {
    std::mutex mutex;
    // Each open main file by the name the library opened it under, which its logs' names lead to.
    std::unordered_map<const char*, GuardedFile*> byName;
    // The program's own use of its files, for a reader that gives way to it.
    std::atomic<std::uint64_t> holdsBegun{0};
    int holding = 0;
    std::chrono::steady_clock::time_point lastHoldEnd;
    std::condition_variable useChanged;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

sqlite3_vfs* Lower(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

std::string JournalOf(const DatabaseFile& file) {
    return file.path + "-journal";
}

// Takes the job's journal from the path, where no program is to find it beside another file.
void TakeJournalAway(DatabaseFile& file) {
    const std::string journal = JournalOf(file);
    if (SameFile(file.journal, Describe(journal.c_str()))) ::unlink(journal.c_str());
}

GuardedFile* Of(sqlite3_file* file) {
    return reinterpret_cast<GuardedFile*>(file);
}

// Kept as it failed: errno changes meanwhile.
thread_local int lastSystemError = 0;

int KeepSystemError(int result) {
    if (result != SQLITE_OK && result != SQLITE_IOERR_SHORT_READ && result != SQLITE_BUSY)
        lastSystemError = errno;
    return result;
}

void NoteChange(GuardedFile* self, Change change) {
    if (self->change == Change::None) self->change = change;
    TakeJournalAway(*self->file);
}

// Whether the guard checks the file's writes: not while others share its log, unless the library
// holds it alone to turn it back into one file.
bool Guards(const GuardedFile* self) {
    return self->kind == Kind::Main && self->file &&
           (!self->sharesLog || self->lock == SQLITE_LOCK_EXCLUSIVE);
}

// Whether a log beside `file` is kept from the library: the one named `name`, or any.
bool Kept(const DatabaseFile& file, const char* name = nullptr) {
    return std::any_of(file.logs.begin(), file.logs.end(), [name](const auto& log) {
        return log.second.kept != 0 && (!name || log.first == name);
    });
}

FileDescription Now(GuardedFile* self) {
    return Describe(self->file->path.c_str(), self->Real(), self->file->opened);
}

std::uint64_t HashOf(const QByteArray& bytes) {
    return journal_notes::PageHash(bytes.constData(), std::size_t(bytes.size()));
}

// Whether the file holds what `seen` says the job read or wrote there; pages in a row read at once.
bool Holds(GuardedFile* self, const std::map<sqlite3_int64, Page>& seen) {
    constexpr std::int64_t kMostRead = 1 << 20;
    for (auto page = seen.begin(); page != seen.end();) {
        const std::int64_t start = page->first;
        auto end = page;
        std::int64_t length = 0;
        while (end != seen.end() && end->first == start + length &&
               length + end->second.first <= kMostRead)
            length += (end++)->second.first;
        QByteArray bytes(length, Qt::Uninitialized);
        if (self->Real()->pMethods->xRead(self->Real(), bytes.data(), int(length), start) !=
            SQLITE_OK)
            return false;
        for (; page != end; ++page)
            if (journal_notes::PageHash(bytes.constData() + (page->first - start),
                                        page->second.first) != page->second.second)
                return false;
    }
    return true;
}

// What became of the file since the hold found it and then left it: looked at before each page
// the hold writes, and once its writes are on the disk. A change of its times, modes, links or
// attributes leaves it holding what the job read and wrote; a copy written over it in place does
// not. A file moved away stays the job's own; one rewritten takes nothing more.
Change Look(GuardedFile* self) {
    Hold& hold = *self->hold;
    Change change = Compare(hold.known, Now(self));
    if (change != Change::Rewritten && change != Change::Moved)
        change = Holds(self, hold.unlooked) ? Change::None : Change::Rewritten;
    std::erase_if(hold.unlooked, [&hold](const auto& at) { return at.first != hold.lastPage; });
    if (change != Change::None) NoteChange(self, change);
    return change;
}

std::uint32_t Counter(const std::optional<Version>& version) {
    return version ? qFromBigEndian<std::uint32_t>(version->data()) : 0;
}

// Begins a hold: within one job, what the holds before it left carries on.
void BeginHold(GuardedFile* self) {
    Hold& hold = *self->hold;
    const bool carried = self->oneJob && hold.known.version;
    if (!carried) hold = Hold(self->file->opened);
    hold.settled = hold.written = false;
    hold.readAfresh = true;
    hold.pages.clear();
}

// The library read the file's version, once any journal it found was played: the hold knows the
// file as it then stands. Within one job, the file must be as the hold before left it: another
// program's commit moves its change counter on, and the job goes on with the file as it stands;
// anything else done to it meanwhile is a change under the job.
void Settle(GuardedFile* self, const Version& version) {
    Hold& hold = *self->hold;
    hold.settled = true;
    if (hold.known.version && Counter(version) <= Counter(hold.known.version)) {
        Look(self);
        return;
    }
    hold.known.size = SizeOf(self->Real());
    hold.known.version = version;
    hold.unlooked.clear();
    hold.lastPage = -1;
}

// Whether the file holds what the hold wrote, at its length: read back under the write lock.
bool HoldsWhatWasWritten(GuardedFile* self) {
    return SizeOf(self->Real()) == self->hold->known.size && Holds(self, self->hold->pages);
}

// Forgets what the job saw in the `length` bytes from `offset` on.
void Forget(std::map<sqlite3_int64, Page>& seen, std::int64_t offset, std::int64_t length) {
    auto from = seen.lower_bound(offset);
    if (from != seen.begin() && std::prev(from)->first + std::prev(from)->second.first > offset)
        --from;
    seen.erase(from, seen.lower_bound(offset + length));
}

// Makes a change to the file, `bytes` written at `offset` or, without bytes, the file cut to
// `offset`, only while it is as the hold knows it; `refused` when not. Noted first: a run killed
// inside it leaves the file as it was, or as noted. Before the library settled on the file, it
// writes only to play back a journal judged the file's own, as a dead job's.
template <typename Make>
int MakeChange(GuardedFile* self, std::int64_t offset, const void* bytes, int length, int refused,
               Make make) {
    if (!Guards(self) || !self->hold->settled) return KeepSystemError(make());
    Hold& hold = *self->hold;
    if (self->change == Change::Rewritten || Look(self) == Change::Rewritten) return refused;
    FileDescription after = hold.known;
    const std::uint64_t hash = bytes ? journal_notes::PageHash(bytes, length) : 0;
    after.size = bytes ? std::max<std::int64_t>(*after.size, offset + length) : offset;
    if (const std::optional<Version> version = VersionIn(bytes, length, offset))
        after.version = version;
    self->file->notes.Changing(hold.known, offset, length, hash, after);
    const int made = KeepSystemError(make());
    if (made != SQLITE_OK) return made;
    // What the logs beside the file were judged by, it no longer holds.
    self->file->logs.clear();
    hold.written = true;
    hold.known = after;
    constexpr std::int64_t kToTheEnd = std::numeric_limits<std::int64_t>::max() / 2;
    Forget(hold.unlooked, offset, bytes ? length : kToTheEnd);
    Forget(hold.pages, offset, bytes ? length : kToTheEnd);
    if (bytes) {
        hold.pages[offset] = hold.unlooked[offset] = {length, hash};
        hold.lastPage = offset;
    }
    return made;
}

int Close(sqlite3_file* file) {
    GuardedFile* self = Of(file);
    const int closed = self->Real()->pMethods->xClose(self->Real());
    if (self->file) {
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        if (self->kind == Kind::Main) {
            registry.byName.erase(self->name);
            if (self->lock > SQLITE_LOCK_NONE) --registry.holding;
            delete self->file;
            registry.useChanged.notify_all();
        } else if (self->kind == Kind::Journal) {
            self->file->journal = {};
            self->file->notes.ForgetJournal();
        }
    }
    delete self->hold;
    return closed;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    GuardedFile* self = Of(file);
    const int read =
        KeepSystemError(self->Real()->pMethods->xRead(self->Real(), buffer, amount, offset));
    Hold* hold = self->hold;
    if (!hold || read != SQLITE_OK) return read;
    // With a log kept from the library, a file in log mode is shown in the journal's mode.
    if (Kept(*self->file)) file_layer::ShowJournalMode(buffer, amount, offset);
    if (Guards(self)) {
        if (const std::optional<Version> version = VersionIn(buffer, amount, offset);
            version && !hold->settled)
            Settle(self, *version);
        hold->unlooked[offset] = {amount, journal_notes::PageHash(buffer, std::size_t(amount))};
    }
    // Shown another version as a hold begins, the library reads every page afresh, not from its
    // cache: another program may have written a copy with the same header over it meanwhile.
    if (hold->readAfresh && offset == kVersionOffset && amount == kVersionSize) {
        hold->readAfresh = false;
        static_cast<unsigned char*>(buffer)[0] ^= 0xff;
    }
    return read;
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    GuardedFile* self = Of(file);
    sqlite3_file* real = self->Real();
    const auto write = [&] { return real->pMethods->xWrite(real, buffer, amount, offset); };
    if (self->kind != Kind::Journal || !self->file)
        return MakeChange(self, offset, buffer, amount, SQLITE_IOERR_WRITE, write);
    const int written = KeepSystemError(write());
    if (written == SQLITE_OK) self->file->notes.JournalWritten(buffer, amount, offset);
    return written;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = Of(file)->Real();
    return MakeChange(Of(file), size, nullptr, 0, SQLITE_IOERR_TRUNCATE,
                      [&] { return real->pMethods->xTruncate(real, size); });
}

int Sync(sqlite3_file* file, int flags) {
    GuardedFile* self = Of(file);
    if (Guards(self) && self->change == Change::Rewritten) return SQLITE_IOERR_FSYNC;
    const int synced = KeepSystemError(self->Real()->pMethods->xSync(self->Real(), flags));
    // The library keeps a job's writes once this returns: the file must hold them.
    if (synced == SQLITE_OK && Guards(self) && self->hold->written) {
        if (!HoldsWhatWasWritten(self)) {
            NoteChange(self, Change::Rewritten);
            return SQLITE_IOERR_FSYNC;
        }
        Look(self);
    }
    return synced;
}

int Lock(sqlite3_file* file, int level) {
    GuardedFile* self = Of(file);
    const int locked = KeepSystemError(self->Real()->pMethods->xLock(self->Real(), level));
    if (locked == SQLITE_OK && self->hold) {
        if (self->lock == SQLITE_LOCK_NONE) {
            BeginHold(self);
            Registry& registry = TheRegistry();
            const std::lock_guard lock(registry.mutex);
            ++registry.holdsBegun;
            ++registry.holding;
        } else if (level == SQLITE_LOCK_EXCLUSIVE && self->sharesLog) {
            // Alone to turn it back into one file: its writes are checked from here, as it stands.
            *self->hold = Hold(self->file->opened);
            Settle(self, Now(self).version.value_or(Version{}));
        }
    }
    if (locked == SQLITE_OK) self->lock = level;
    return locked;
}

int Unlock(sqlite3_file* file, int level) {
    GuardedFile* self = Of(file);
    const int unlocked = self->Real()->pMethods->xUnlock(self->Real(), level);
    if (level == SQLITE_LOCK_NONE && self->lock > SQLITE_LOCK_NONE && self->hold) {
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        --registry.holding;
        registry.lastHoldEnd = std::chrono::steady_clock::now();
    }
    if (unlocked == SQLITE_OK || level == SQLITE_LOCK_NONE) self->lock = level;
    return unlocked;
}

int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    GuardedFile* self = Of(file);
    const int mapped =
        KeepSystemError(self->Real()->pMethods->xShmMap(self->Real(), page, size, extend, out));
    if (mapped == SQLITE_OK && page == 0) self->sharesLog = true;
    return mapped;
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    Of(file)->sharesLog = false;
    return Of(file)->Real()->pMethods->xShmUnmap(Of(file)->Real(), deleteFlag);
}

template <auto Method>
constexpr auto Pass = file_layer::Forward<GuardedFile, Method>::Call;

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    Pass<&sqlite3_io_methods::xFileSize>,
    Lock,
    Unlock,
    Pass<&sqlite3_io_methods::xCheckReservedLock>,
    Pass<&sqlite3_io_methods::xFileControl>,
    Pass<&sqlite3_io_methods::xSectorSize>,
    Pass<&sqlite3_io_methods::xDeviceCharacteristics>,
    ShmMap,
    Pass<&sqlite3_io_methods::xShmLock>,
    Pass<&sqlite3_io_methods::xShmBarrier>,
    ShmUnmap,
    Pass<&sqlite3_io_methods::xFetch>,
    Pass<&sqlite3_io_methods::xUnfetch>,
};

void Register(Registry& registry, const char* path, GuardedFile* self) {
    FileDescription opened = Describe(QFile::decodeName(path));
    if (!opened.exists) return;
    opened.size.reset();  // what it holds is read afresh by every hold
    self->file =
        new DatabaseFile(std::to_string(opened.device) + '-' + std::to_string(opened.inode));
    self->file->path = path;
    self->file->opened = opened;
    self->hold = new Hold;
    self->name = path;
    registry.byName[path] = self;
    // The path may have led elsewhere by the time it was looked at.
    int moved = 0;
    self->Real()->pMethods->xFileControl(self->Real(), SQLITE_FCNTL_HAS_MOVED, &moved);
    if (moved) self->change = Change::Moved;
    registry.useChanged.notify_all();
}

// The main file whose log `name` is: the library names logs after the name it opened it under.
GuardedFile* MainOfLog(const char* name) {
    const std::string_view log(name ? name : "");
    if (!log.ends_with("-journal") && !log.ends_with("-wal")) return nullptr;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto main = registry.byName.find(sqlite3_filename_database(name));
    return main == registry.byName.end() ? nullptr : main->second;
}

std::uint64_t ContentOf(const QString& log) {
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? HashOf(file.readAll()) : 0;
}

// Decides about the log `name` the library found beside the file `asking` holds: shown only where
// it is the file's own, or another program's job uses it under the library's own locks.
int Decide(GuardedFile& asking, const std::string& name, int* exists) {
    DatabaseFile& file = *asking.file;
    const QString log = QFile::decodeName(name.c_str());
    *exists = 0;
    // A file moved away under a long job: whatever lies at the path now is another's business.
    const FileDescription fileNow = Now(&asking);
    if (!SameFile(file.opened, fileNow)) return SQLITE_OK;
    // Asked again at every look, never kept: whether another program's job uses the log now.
    if (logs_beside::InUse(log, asking.Real(), asking.lock)) {
        *exists = 1;
        return SQLITE_OK;
    }
    // Kept while the log and the file hold what they held: what their bytes decide.
    const FileDescription logNow = Describe(log);
    Judged& decided = file.logs[name];
    if (!Unchanged(decided.log, logNow) || !Unchanged(decided.file, fileNow))
        decided = {logNow, fileNow, ContentOf(log),
                   logs_beside::Judge(QFile::decodeName(file.path.c_str()), log, asking.Real())};
    if (decided.whose == logs_beside::Whose::Other || decided.whose == logs_beside::Whose::Spent) {
        const logs_beside::Moved moved = logs_beside::MoveAway(decided.whose, log);
        if (!moved.to.isEmpty()) file.setAside << moved.to;
        decided.kept = moved.error;
        if (!moved.error) file.logs.erase(name);
        return SQLITE_OK;
    }
    // The file's own write-ahead log in a folder that refuses its index stays unread.
    const bool ownLog = decided.whose == logs_beside::Whose::Own && log.endsWith(u"-wal");
    decided.kept = ownLog ? logs_beside::IndexRefused(log) : 0;
    *exists = decided.kept == 0;
    return SQLITE_OK;
}

// Whether the log the library opened is what was judged of it, or one another program's job uses
// now: the library plays no other. Another put in its place is judged again at the next look.
bool OpensAsJudged(GuardedFile& main, const char* name, sqlite3_file* log) {
    if (SizeOf(log) == 0 || logs_beside::InUse(QFile::decodeName(name), main.Real(), main.lock))
        return true;
    const auto judged = main.file->logs.find(name);
    if (judged == main.file->logs.end()) return false;
    if (judged->second.content == HashOf(ReadAt(log, 0, SizeOf(log)))) return true;
    main.file->logs.erase(judged);
    return false;
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    GuardedFile* self = Of(file);
    std::memset(self, 0, sizeof(GuardedFile));
    const Kind kind = (flags & SQLITE_OPEN_MAIN_DB)        ? Kind::Main
                      : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? Kind::Journal
                                                           : Kind::Other;
    GuardedFile* holder = kind == Kind::Main ? nullptr : MainOfLog(name);
    DatabaseFile* owner = holder ? holder->file : nullptr;
    // A file beside a log kept from the library takes no write, and the log stays unread.
    if (owner && kind == Kind::Journal && Kept(*owner)) return SQLITE_READONLY;
    if (owner && Kept(*owner, name)) return SQLITE_CANTOPEN;
    const int opened =
        KeepSystemError(Lower(vfs)->xOpen(Lower(vfs), name, self->Real(), flags, outFlags));
    if (opened != SQLITE_OK) return opened;
    // A log the library reads to play: a journal it did not make, a write-ahead log.
    const bool played =
        (kind == Kind::Journal && !(flags & SQLITE_OPEN_CREATE)) || (flags & SQLITE_OPEN_WAL);
    if (owner && played && !OpensAsJudged(*holder, name, self->Real())) {
        self->Real()->pMethods->xClose(self->Real());
        return SQLITE_BUSY;
    }
    self->base.pMethods = &kMethods;
    self->kind = kind;
    if (!name || kind == Kind::Other) return SQLITE_OK;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (kind == Kind::Main) {
        Register(registry, name, self);
    } else if ((self->file = owner)) {
        owner->journal = Describe(name);
        owner->notes.ForgetJournal();
    }
    return SQLITE_OK;
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    const int asked = Lower(vfs)->xAccess(Lower(vfs), name, flags, result);
    GuardedFile* asking = MainOfLog(name);
    if (asked != SQLITE_OK || flags != SQLITE_ACCESS_EXISTS || !asking) return asked;
    if (*result) return Decide(*asking, name, result);
    asking->file->logs.erase(name);
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
    // Once the file changed under a job its journal was taken away: one at its path is another's.
    const GuardedFile* holder = MainOfLog(name);
    if (holder && holder->change != Change::None && name == JournalOf(*holder->file))
        return SQLITE_OK;
    return KeepSystemError(Lower(vfs)->xDelete(Lower(vfs), name, syncDirectory));
}

sqlite3_vfs* RegisterLayer() {
    static sqlite3_vfs guard = [] {
        sqlite3_vfs* lower = sqlite3_vfs_find(nullptr);
        sqlite3_vfs layer = *lower;
        layer.szOsFile = static_cast<int>(sizeof(GuardedFile)) + lower->szOsFile;
        layer.zName = kName;
        layer.pAppData = lower;
        layer.pNext = nullptr;
        layer.xOpen = Open;
        layer.xDelete = Delete;
        layer.xAccess = Access;
        return layer;
    }();
    static const bool registered = (sqlite3_vfs_register(&guard, 0), true);
    (void)registered;
    return &guard;
}

}  // namespace

const char* VfsName() {
    return RegisterLayer()->zName;
}

GuardedFile* FileOf(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || file->pMethods != &kMethods || !Of(file)->file)
        return nullptr;
    return Of(file);
}

void OneJob(GuardedFile* file, bool ongoing) {
    if (!file) return;
    // A job begins knowing nothing of the file; its holds then carry on what the one before left.
    if (ongoing && !file->oneJob && file->lock == SQLITE_LOCK_NONE) *file->hold = Hold{};
    file->oneJob = ongoing;
}

bool InLogMode(const GuardedFile* file) {
    return file && file->sharesLog;
}

Change ChangeUnderJob(const GuardedFile* file) {
    return file ? file->change : Change::None;  // noted in the connection's own thread
}

Change ChangeOf(GuardedFile* file) {
    const Change found = ChangeUnderJob(file);
    if (found != Change::None || !file) return found;
    const DatabaseFile& database = *file->file;
    return SameFile(database.opened, Describe(database.path.c_str())) ? Change::None
                                                                      : Change::Moved;
}

QList<KeptLog> KeptLogs(const GuardedFile* file) {
    QList<KeptLog> kept;
    if (file)
        for (const auto& [name, log] : file->file->logs)
            if (log.kept)
                kept.append({QFile::decodeName(name.c_str()), log.kept,
                             log.whose == logs_beside::Whose::Spent});
    return kept;
}

QStringList TakeSetAside(GuardedFile* file) {
    return file ? std::exchange(file->file->setAside, {}) : QStringList();
}

int LastSystemError() {
    return lastSystemError;
}

std::uint64_t OwnHoldsBegun() {
    return TheRegistry().holdsBegun;
}

bool WaitForQuiet(const QString& path, std::chrono::milliseconds quiet,
                  const std::atomic<bool>& stop) {
    Registry& registry = TheRegistry();
    std::unique_lock lock(registry.mutex);
    while (!stop) {
        const FileDescription atPath = Describe(path);
        const bool open = std::any_of(
            registry.byName.begin(), registry.byName.end(),
            [&](const auto& main) { return SameFile(main.second->file->opened, atPath); });
        // A job's holds come and go many times a second: the waiter looks again after a while
        // rather than being woken at each, which would cost the job a switch of threads.
        constexpr std::chrono::milliseconds kLookAgain{50};
        const auto idle = std::chrono::steady_clock::now() - registry.lastHoldEnd;
        if (!open) {
            registry.useChanged.wait(lock);
        } else if (registry.holding == 0 && idle >= quiet) {
            return true;
        } else {
            // While a job holds the file, the quiet time begins no earlier than its end.
            const std::chrono::steady_clock::duration left =
                registry.holding > 0 ? quiet : quiet - idle;
            registry.useChanged.wait_for(
                lock, std::max<std::chrono::steady_clock::duration>(left, kLookAgain));
        }
    }
    return false;
}

void WakeWaiters() {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.useChanged.notify_all();
}

}  // namespace platform::database::guard

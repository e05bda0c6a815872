#include "platform/database/guard.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/database/file_layer.h"
#include "platform/database/journal_notes.h"
#include "platform/database/logs_beside.h"

namespace platform::database::guard {

namespace {

// A log beside the file as last judged, and the looks at the log and the file that the judgement
// holds for.
struct Judged {
    FileDescription log, file;
    logs_beside::Whose whose;
    int kept = 0;  // the system's error that keeps it where it lies, kept from the library
};

}  // namespace

// One database file (an inode) that connections of this process have open.
struct DatabaseFile {
    explicit DatabaseFile(std::string notesName) : notes(std::move(notesName)) {}

    std::string path;
    FileDescription opened;  // which file was opened: where it is, nothing of what it holds
    int references = 0;
    // The journal of the job under way, as it stood when it was made.
    std::string journal;
    FileDescription journalFile;
    bool journalOpen = false;
    bool journalTakenAway = false;
    // The logs beside it that were judged, by name, and those set aside and not told yet.
    std::map<std::string, Judged> logs;
    QStringList setAside;
    journal_notes::Writer notes;
};

namespace {

constexpr char kName[] = "tarnwick-guard";

enum class Kind { Main, Journal, Other };

// What one open main file's hold (from its first lock to its last unlock) knows: the file as the
// library read it at the hold's start (or, within one job, as the hold before left it) and as the
// hold's writes left it, each page it wrote, and the last.
struct Hold {
    FileDescription known;
    bool readAfresh = true;
    bool written = false;
    std::map<sqlite3_int64, std::pair<int, std::uint64_t>> pages;
    // The page the job wrote last, which a hold of the same job begun after it carries on.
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
    bool carried;      // and one of them has ended: the next must find the file as it left it
    const char* name;  // a main file's, as the library opened it
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<DatabaseFile>> byInode;  // "device:inode"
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

std::string InodeKey(const FileDescription& file) {
    return std::to_string(file.device) + ':' + std::to_string(file.inode);
}

// Whether the path leads to another file than `file`, or to none: only where the file is counts.
bool Elsewhere(FileDescription file, const FileDescription& now) {
    file.size.reset();
    file.version.reset();
    return Compare(file, now) == Change::Moved;
}

// Takes the job's journal away from the path, so that no program finds it beside whatever file
// stands there: the library keeps reading it through its own descriptor for the rollback.
void TakeJournalAway(DatabaseFile& file) {
    if (!file.journalOpen || file.journalTakenAway) return;
    if (!Elsewhere(file.journalFile, Describe(QFile::decodeName(file.journal.c_str()))))
        ::unlink(file.journal.c_str());
    file.journalTakenAway = true;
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
    const std::lock_guard lock(TheRegistry().mutex);
    TakeJournalAway(*self->file);
}

bool Guards(const GuardedFile* self) {
    return self->kind == Kind::Main && self->file && !self->sharesLog;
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

// Whether the page the job wrote last holds what it wrote: a change of the file's times alone
// leaves it so, a copy written over the file in place does not. Before the job's first write
// nothing tells the two apart.
bool LastPageHolds(GuardedFile* self) {
    const auto last = self->hold->pages.find(self->hold->lastPage);
    if (last == self->hold->pages.end()) return false;
    std::vector<char> bytes(last->second.first);
    sqlite3_file* real = self->Real();
    return real->pMethods->xRead(real, bytes.data(), int(bytes.size()), last->first) == SQLITE_OK &&
           journal_notes::PageHash(bytes.data(), bytes.size()) == last->second.second;
}

// What became of the file since the hold found it and then left it: looked at before each page
// the hold writes, and once its writes are on the disk. A file moved away stays the job's own; one
// rewritten takes nothing more.
Change Look(GuardedFile* self) {
    Hold& hold = *self->hold;
    const FileDescription now = Now(self);
    // The library reads both as a hold begins; should it not have, they are taken as they stand.
    if (!hold.known.version) hold.known.version = now.version;
    if (!hold.known.size) hold.known.size = now.size;
    Change change = Compare(hold.known, now);
    if (change == Change::Touched) {
        change = LastPageHolds(self) ? Change::None : Change::Rewritten;
        hold.known.changedNs = now.changedNs;
    }
    if (change == Change::Rewritten || change == Change::Moved) NoteChange(self, change);
    return change;
}

std::uint32_t Counter(const std::optional<Version>& version) {
    return version ? qFromBigEndian<std::uint32_t>(version->data()) : 0;
}

// Begins a hold of the file. Within one job, the file must be as the hold before left it: another
// program's commit moves its change counter on, and the job goes on with the file as it stands;
// anything else done to it meanwhile is a change under the job. Otherwise the hold takes the file
// as it stands, its time of last change the mark of anything done to it from now.
void BeginHold(GuardedFile* self) {
    Hold& hold = *self->hold;
    if (!self->oneJob || !self->carried) {
        hold = Hold{.known = self->file->opened, .pages = {}};
        hold.known.changedNs = Describe(self->file->path.c_str()).changedNs;
        return;
    }
    hold.readAfresh = true;
    hold.written = false;
    std::erase_if(hold.pages, [&hold](const auto& page) { return page.first != hold.lastPage; });
    const FileDescription now = Now(self);
    if (Counter(now.version) <= Counter(hold.known.version)) {
        Look(self);
        return;
    }
    hold.known.size = now.size;
    hold.known.version = now.version;
    hold.known.changedNs = now.changedNs;
    hold.pages.clear();
}

// Whether the file holds what the hold wrote into it, at the length the hold gave it: read back
// under the program's write lock, where no program that takes the library's locks can have
// written meanwhile. Pages written one after another are read back together.
bool HoldsWhatWasWritten(GuardedFile* self) {
    Hold& hold = *self->hold;
    sqlite3_file* real = self->Real();
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK || size != hold.known.size)
        return false;
    constexpr std::int64_t kMostRead = 1 << 20;
    std::vector<char> bytes;
    for (auto page = hold.pages.begin(); page != hold.pages.end();) {
        const std::int64_t start = page->first;
        auto end = page;
        std::int64_t length = 0;
        while (end != hold.pages.end() && end->first == start + length &&
               length + end->second.first <= kMostRead)
            length += (end++)->second.first;
        bytes.resize(length);
        if (real->pMethods->xRead(real, bytes.data(), int(length), start) != SQLITE_OK)
            return false;
        for (; page != end; ++page) {
            const auto& [offset, written] = *page;
            if (journal_notes::PageHash(bytes.data() + (offset - start), written.first) !=
                written.second)
                return false;
        }
    }
    return true;
}

// Makes a change to the file, `bytes` written at `offset` or, without bytes, the file cut to
// `offset`, only while it is as the hold knows it; `refused` when not. Noted first: a run killed
// inside it leaves the file as it was, or as noted. The hold then knows the file as it left it.
template <typename Make>
int MakeChange(GuardedFile* self, std::int64_t offset, const void* bytes, int length, int refused,
               Make make) {
    if (self->change == Change::Rewritten || Look(self) == Change::Rewritten) return refused;
    Hold& hold = *self->hold;
    FileDescription after = hold.known;
    const std::uint64_t hash = bytes ? journal_notes::PageHash(bytes, length) : 0;
    after.size = bytes ? std::max<std::int64_t>(*after.size, offset + length) : offset;
    if (const std::optional<Version> version = VersionIn(bytes, length, offset))
        after.version = version;
    self->file->notes.Changing(hold.known, offset, length, hash, after);
    const int made = KeepSystemError(make());
    if (made != SQLITE_OK) return made;
    hold.written = true;
    hold.known = after;
    if (bytes) {
        hold.pages[offset] = {length, hash};
        hold.lastPage = offset;
    } else {
        std::erase_if(hold.pages, [offset](const auto& page) { return page.first >= offset; });
        // The time the cut gave the file marks what follows, the page written last maybe gone.
        hold.known.changedNs = Describe(self->file->path.c_str()).changedNs;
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
            if (--self->file->references == 0) registry.byInode.erase(InodeKey(self->file->opened));
            registry.useChanged.notify_all();
        } else if (self->kind == Kind::Journal) {
            self->file->journalOpen = false;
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
    // Each hold reads the file afresh: another program may have written a copy with the same
    // header over it since the last one. Shown another version as a hold begins, the library
    // reads every page it needs from the file instead of its cache.
    Hold* hold = self->hold;
    if (!hold || read != SQLITE_OK) return read;
    // With a log kept from the library, a file in log mode is shown in the journal's mode.
    if (Kept(*self->file))
        for (const sqlite3_int64 mode : {18, 19})
            if (offset <= mode && mode < offset + amount &&
                static_cast<unsigned char*>(buffer)[mode - offset] == 2)
                static_cast<unsigned char*>(buffer)[mode - offset] = 1;
    if (!hold->known.version) hold->known.version = VersionIn(buffer, amount, offset);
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
    if (!Guards(self)) {
        const int written = KeepSystemError(write());
        if (written == SQLITE_OK && self->kind == Kind::Journal && self->file)
            self->file->notes.JournalWritten(buffer, amount, offset);
        return written;
    }
    return MakeChange(self, offset, buffer, amount, SQLITE_IOERR_WRITE, write);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    GuardedFile* self = Of(file);
    sqlite3_file* real = self->Real();
    const auto cut = [&] { return real->pMethods->xTruncate(real, size); };
    if (!Guards(self)) return KeepSystemError(cut());
    return MakeChange(self, size, nullptr, 0, SQLITE_IOERR_TRUNCATE, cut);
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

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    GuardedFile* self = Of(file);
    const int known = self->Real()->pMethods->xFileSize(self->Real(), size);
    if (known == SQLITE_OK && self->hold && !self->hold->known.size) self->hold->known.size = *size;
    return known;
}

int Lock(sqlite3_file* file, int level) {
    GuardedFile* self = Of(file);
    const int locked = KeepSystemError(self->Real()->pMethods->xLock(self->Real(), level));
    if (locked == SQLITE_OK && self->lock == SQLITE_LOCK_NONE && self->hold) {
        BeginHold(self);
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        ++registry.holdsBegun;
        ++registry.holding;
    }
    if (locked == SQLITE_OK) self->lock = level;
    return locked;
}

int Unlock(sqlite3_file* file, int level) {
    GuardedFile* self = Of(file);
    const int unlocked = self->Real()->pMethods->xUnlock(self->Real(), level);
    if (level == SQLITE_LOCK_NONE && self->lock > SQLITE_LOCK_NONE && self->hold) {
        self->carried = self->oneJob;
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
    FileSize,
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
    std::unique_ptr<DatabaseFile>& slot = registry.byInode[InodeKey(opened)];
    if (!slot) {
        slot = std::make_unique<DatabaseFile>(std::to_string(opened.device) + '-' +
                                              std::to_string(opened.inode));
        slot->path = path;
        slot->opened = opened;
    }
    ++slot->references;
    self->file = slot.get();
    self->hold = new Hold;
    self->name = path;
    registry.byName[path] = self;
    // The path may have led elsewhere by the time it was looked at.
    int moved = 0;
    self->Real()->pMethods->xFileControl(self->Real(), SQLITE_FCNTL_HAS_MOVED, &moved);
    if (moved) self->change = Change::Moved;
    registry.useChanged.notify_all();
}

// The main file whose log `name` is: the library names a file's logs after the name it opened
// the file under.
GuardedFile* MainOfLog(const char* name) {
    const std::string_view log(name ? name : "");
    if (!log.ends_with("-journal") && !log.ends_with("-wal")) return nullptr;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto main = registry.byName.find(sqlite3_filename_database(name));
    return main == registry.byName.end() ? nullptr : main->second;
}

// Decides about the log `name`, which the library found beside the file `asking` holds, and answers
// for it: shown only where it is the file's own. The judgement holds while the log and the file
// stay as they were; a log kept where it lies is tried again at each look.
int Decide(GuardedFile& asking, const std::string& name, int* exists) {
    DatabaseFile& file = *asking.file;
    const QString log = QFile::decodeName(name.c_str());
    const QString path = QFile::decodeName(file.path.c_str());
    *exists = 0;
    const FileDescription logNow = Describe(log), fileNow = Describe(path);
    // A file moved away under a long job: whatever lies at the path now is another's business.
    if (Elsewhere(file.opened, fileNow)) return SQLITE_OK;
    Judged& decided = file.logs[name];
    if (decided.log != logNow || decided.file != fileNow)
        decided = {logNow, fileNow, logs_beside::Judge(path, log, asking.Real())};
    const bool writeAheadLog = log.endsWith(u"-wal");
    switch (decided.whose) {
        case logs_beside::Whose::Held:
            file.logs.erase(name);
            return SQLITE_BUSY;
        case logs_beside::Whose::Nobody:
            *exists = 1;
            return SQLITE_OK;
        case logs_beside::Whose::Other:
        case logs_beside::Whose::Spent: {
            const logs_beside::Moved moved = logs_beside::MoveAway(decided.whose, log);
            if (!moved.to.isEmpty()) file.setAside << moved.to;
            decided.kept = moved.error;
            if (!moved.error) file.logs.erase(name);
            if (!moved.error || decided.whose == logs_beside::Whose::Other || !writeAheadLog)
                return SQLITE_OK;
            [[fallthrough]];
        }
        case logs_beside::Whose::Own:
            // The file's own write-ahead log in a folder that refuses its index stays unread.
            decided.kept = writeAheadLog ? logs_beside::IndexRefused(log) : 0;
            *exists = decided.kept == 0;
            return SQLITE_OK;
    }
    return SQLITE_OK;
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    GuardedFile* self = Of(file);
    std::memset(self, 0, sizeof(GuardedFile));
    const Kind kind = (flags & SQLITE_OPEN_MAIN_DB)        ? Kind::Main
                      : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? Kind::Journal
                                                           : Kind::Other;
    const GuardedFile* holder = kind == Kind::Main ? nullptr : MainOfLog(name);
    DatabaseFile* owner = holder ? holder->file : nullptr;
    // A file beside a log kept from the library takes no write, and the log stays unread.
    if (owner && kind == Kind::Journal && Kept(*owner)) return SQLITE_READONLY;
    if (owner && Kept(*owner, name)) return SQLITE_CANTOPEN;
    const int opened =
        KeepSystemError(Lower(vfs)->xOpen(Lower(vfs), name, self->Real(), flags, outFlags));
    if (opened != SQLITE_OK) return opened;
    self->base.pMethods = &kMethods;
    self->kind = kind;
    if (!name || kind == Kind::Other) return SQLITE_OK;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (kind == Kind::Main) {
        Register(registry, name, self);
    } else if ((self->file = owner)) {
        owner->journal = name;
        owner->journalFile = Describe(QFile::decodeName(name));
        owner->journalOpen = true;
        owner->journalTakenAway = false;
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
    // A journal taken away is gone: whatever stands at its path now is another's. The library
    // deletes it once, as its job ends.
    const GuardedFile* holder = MainOfLog(name);
    if (DatabaseFile* file = holder ? holder->file : nullptr;
        file && file->journal == name && file->journalTakenAway && !file->journalOpen) {
        file->journalTakenAway = false;
        return SQLITE_OK;
    }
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
    if (!ongoing || !file->oneJob) file->carried = false;
    file->oneJob = ongoing;
}

Change ChangeUnderJob(const GuardedFile* file) {
    return file ? file->change : Change::None;  // noted in the connection's own thread
}

Change ChangeOf(GuardedFile* file) {
    const Change found = ChangeUnderJob(file);
    if (found != Change::None || !file) return found;
    const DatabaseFile& database = *file->file;
    return Elsewhere(database.opened, Describe(QFile::decodeName(database.path.c_str())))
               ? Change::Moved
               : Change::None;
}

QList<KeptLog> KeptLogs(const GuardedFile* file) {
    QList<KeptLog> kept;
    if (file)
        for (const auto& [name, log] : file->file->logs)
            if (log.kept) kept.append({QFile::decodeName(name.c_str()), log.kept});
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
        const bool open = atPath.exists && registry.byInode.contains(InodeKey(atPath));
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

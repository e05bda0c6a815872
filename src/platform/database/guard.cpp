#include "platform/database/guard.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <QFile>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/database/file_layer.h"
#include "platform/database/journal_notes.h"

namespace platform::database_guard {

// One database file (an inode) that connections of this process have open.
struct DatabaseFile {
    // `notes`: the name of the file's notes in the run folder.
    explicit DatabaseFile(std::string notesName) : notes(std::move(notesName)) {}

    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    int references = 0;
    int logMappings = 0;  // open files of it that share a write-ahead log's index
    Change change = Change::None;
    // The journal of the job under way, as it stood when it was made.
    std::string journal;
    dev_t journalDevice = 0;
    ino_t journalInode = 0;
    bool journalOpen = false;
    bool journalTakenAway = false;
    // What a start after this run was killed reads to know the job's journal for the file's own.
    journal_notes::Writer notes;
};

namespace {

constexpr char kName[] = "tarnwick-guard";

enum class Kind { Main, Journal, Other };

// The header's version field, which the library reads as a hold begins to learn whether its
// cached pages still hold.
constexpr sqlite3_int64 kVersionOffset = 24;
constexpr int kVersionSize = 16;

// What one open main file's hold (from its first lock to its last unlock) found and wrote: the
// file as the hold found it (as the library read it, its header's version and its length, at the
// hold's start), and each page written since, by offset, with its length and hash.
struct Hold {
    std::array<char, kVersionSize> version{};
    sqlite3_int64 size = 0;
    bool versionRead = false;
    bool sizeRead = false;
    bool readAfresh = true;
    bool written = false;
    std::unordered_map<sqlite3_int64, std::pair<int, std::size_t>> pages;
};

// The layer's file: its own fields, then the library's file, which does the work.
struct GuardedFile {
    sqlite3_file base;
    Kind kind;
    DatabaseFile* file;
    Hold* hold;  // a main file's
    int lock;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<DatabaseFile>> byInode;  // "device:inode"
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

std::string InodeKey(dev_t device, ino_t inode) {
    return std::to_string(device) + ':' + std::to_string(inode);
}

bool SameFile(const std::string& path, dev_t device, ino_t inode) {
    struct stat now {};
    return ::stat(path.c_str(), &now) == 0 && now.st_dev == device && now.st_ino == inode;
}

// Takes the job's journal away from the path, so that no program finds it beside whatever file
// stands there: the library keeps reading it through its own descriptor for the rollback.
void TakeJournalAway(DatabaseFile& file) {
    if (!file.journalOpen || file.journalTakenAway) return;
    if (SameFile(file.journal, file.journalDevice, file.journalInode))
        ::unlink(file.journal.c_str());
    file.journalTakenAway = true;
}

GuardedFile* Guarded(sqlite3_file* file) {
    return reinterpret_cast<GuardedFile*>(file);
}

// The system's error number behind this thread's last failed open, write, truncate, sync or
// deletion, kept as it failed: errno changes meanwhile.
thread_local int lastSystemError = 0;

int KeepSystemError(int result) {
    if (result != SQLITE_OK && result != SQLITE_IOERR_SHORT_READ && result != SQLITE_BUSY)
        lastSystemError = errno;
    return result;
}

// The file changed under the hold of `self`: a file written over takes nothing more.
void NoteChange(GuardedFile* self, Change change) {
    const std::lock_guard lock(TheRegistry().mutex);
    if (self->file->change == Change::None) self->file->change = change;
    TakeJournalAway(*self->file);
}

bool Guards(const GuardedFile* self) {
    return self->kind == Kind::Main && self->file && self->file->logMappings == 0;
}

// Copies the header's version field out of `bytes`, read or written at `offset`, when they hold
// it whole.
bool CopyVersion(const void* bytes, int amount, sqlite3_int64 offset,
                 std::array<char, kVersionSize>& version) {
    if (offset > kVersionOffset || offset + amount < kVersionOffset + kVersionSize) return false;
    std::memcpy(version.data(), static_cast<const char*>(bytes) + (kVersionOffset - offset),
                kVersionSize);
    return true;
}

// The file's version field and length, as they stand.
bool ReadState(GuardedFile* self, std::array<char, kVersionSize>& version, sqlite3_int64& size) {
    sqlite3_file* real = self->Real();
    version.fill(0);
    const int read = real->pMethods->xRead(real, version.data(), kVersionSize, kVersionOffset);
    return (read == SQLITE_OK || read == SQLITE_IOERR_SHORT_READ) &&
           real->pMethods->xFileSize(real, &size) == SQLITE_OK;
}

// Whether the path still leads to the file: a file moved away under a job stays the job's own,
// but no program may find its journal beside whatever stands at the path now.
void LookForMove(GuardedFile* self) {
    int moved = 0;
    self->Real()->pMethods->xFileControl(self->Real(), SQLITE_FCNTL_HAS_MOVED, &moved);
    if (moved) NoteChange(self, Change::Moved);
}

// Whether the main file may take a write now: not once it was written over under the job, nor
// when it no longer is as the hold found it and then left it, by its length and its header's
// version: a file cut short or written over takes no more of the job's pages.
bool MayWrite(GuardedFile* self) {
    if (!Guards(self)) return true;
    if (self->file->change == Change::Rewritten) return false;
    Hold& hold = *self->hold;
    std::array<char, kVersionSize> version;
    sqlite3_int64 size = 0;
    const bool read = ReadState(self, version, size);
    // The library reads both as a hold begins; should it not have, they are taken as they stand.
    if (!hold.versionRead || !hold.sizeRead) {
        if (!hold.versionRead) hold.version = version;
        if (!hold.sizeRead) hold.size = size;
        hold.versionRead = hold.sizeRead = true;
    }
    if (!read || version != hold.version || size != hold.size) {
        NoteChange(self, Change::Rewritten);
        return false;
    }
    LookForMove(self);
    return true;
}

// Whether the file holds what the hold wrote into it, at the length the hold gave it: read back
// under the program's write lock, where no program that takes the library's locks can have
// written meanwhile.
bool HoldsWhatWasWritten(GuardedFile* self) {
    Hold& hold = *self->hold;
    sqlite3_file* real = self->Real();
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK || size != hold.size) return false;
    std::vector<char> page;
    for (const auto& [offset, written] : hold.pages) {
        page.resize(written.first);
        if (real->pMethods->xRead(real, page.data(), written.first, offset) != SQLITE_OK ||
            journal_notes::PageHash(page.data(), written.first) != written.second)
            return false;
    }
    hold.pages.clear();
    return true;
}

int Close(sqlite3_file* file) {
    GuardedFile* self = Guarded(file);
    const int closed = self->Real()->pMethods->xClose(self->Real());
    if (self->file) {
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        if (self->kind == Kind::Main) {
            if (self->lock > SQLITE_LOCK_NONE) --registry.holding;
            if (--self->file->references == 0)
                registry.byInode.erase(InodeKey(self->file->device, self->file->inode));
            registry.useChanged.notify_all();
        } else if (self->kind == Kind::Journal) {
            self->file->journalOpen = false;
            self->file->notes.JournalClosed();
        }
    }
    delete self->hold;
    return closed;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    GuardedFile* self = Guarded(file);
    const int read =
        KeepSystemError(self->Real()->pMethods->xRead(self->Real(), buffer, amount, offset));
    // Each hold reads the file afresh: another program may have written over it since the last
    // hold, even with a copy whose header is the same. As a hold begins, the library reads the
    // header's version field and keeps its cached pages only when that is what it read before;
    // shown another version, it reads every page it needs from the file.
    Hold* hold = self->hold;
    if (!hold || read != SQLITE_OK) return read;
    if (!hold->versionRead) hold->versionRead = CopyVersion(buffer, amount, offset, hold->version);
    if (hold->readAfresh && offset == kVersionOffset && amount == kVersionSize) {
        hold->readAfresh = false;
        static_cast<unsigned char*>(buffer)[0] ^= 0xff;
    }
    return read;
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    GuardedFile* self = Guarded(file);
    if (!MayWrite(self)) return SQLITE_IOERR_WRITE;
    const bool guards = Guards(self);
    const std::size_t hash = guards ? journal_notes::PageHash(buffer, amount) : 0;
    // Noted before it is written: a run killed inside this write leaves the page as it was, or
    // as noted.
    if (guards) self->file->notes.PageWriting(offset, amount, hash);
    const int written =
        KeepSystemError(self->Real()->pMethods->xWrite(self->Real(), buffer, amount, offset));
    if (written == SQLITE_OK && self->kind == Kind::Journal && self->file)
        self->file->notes.JournalWritten(buffer, amount, offset);
    if (written == SQLITE_OK && guards) {
        Hold& hold = *self->hold;
        hold.written = true;
        hold.pages[offset] = {amount, hash};
        hold.size = std::max(hold.size, offset + amount);
        CopyVersion(buffer, amount, offset, hold.version);
    }
    return written;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    GuardedFile* self = Guarded(file);
    if (!MayWrite(self)) return SQLITE_IOERR_TRUNCATE;
    const int cut = KeepSystemError(self->Real()->pMethods->xTruncate(self->Real(), size));
    if (cut == SQLITE_OK && Guards(self)) {
        Hold& hold = *self->hold;
        hold.written = true;
        ReadState(self, hold.version, hold.size);
        std::erase_if(hold.pages, [size](const auto& page) { return page.first >= size; });
    }
    return cut;
}

int Sync(sqlite3_file* file, int flags) {
    GuardedFile* self = Guarded(file);
    if (Guards(self) && self->file->change == Change::Rewritten) return SQLITE_IOERR_FSYNC;
    const int synced = KeepSystemError(self->Real()->pMethods->xSync(self->Real(), flags));
    // The library keeps a job's writes once this returns: the file must hold them.
    if (synced == SQLITE_OK && Guards(self) && self->hold->written) {
        if (!HoldsWhatWasWritten(self)) {
            NoteChange(self, Change::Rewritten);
            return SQLITE_IOERR_FSYNC;
        }
        LookForMove(self);
    }
    return synced;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    GuardedFile* self = Guarded(file);
    const int known = self->Real()->pMethods->xFileSize(self->Real(), size);
    if (known == SQLITE_OK && self->hold && !self->hold->sizeRead) {
        self->hold->size = *size;
        self->hold->sizeRead = true;
    }
    return known;
}

int Lock(sqlite3_file* file, int level) {
    GuardedFile* self = Guarded(file);
    const int locked = KeepSystemError(self->Real()->pMethods->xLock(self->Real(), level));
    if (locked == SQLITE_OK && self->lock == SQLITE_LOCK_NONE && self->hold) {
        *self->hold = Hold{};
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        ++registry.holdsBegun;
        ++registry.holding;
    }
    if (locked == SQLITE_OK) self->lock = level;
    return locked;
}

int Unlock(sqlite3_file* file, int level) {
    GuardedFile* self = Guarded(file);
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
    GuardedFile* self = Guarded(file);
    const int mapped = self->Real()->pMethods->xShmMap(self->Real(), page, size, extend, out);
    if (mapped == SQLITE_OK && page == 0 && self->file) {
        const std::lock_guard lock(TheRegistry().mutex);
        ++self->file->logMappings;
    }
    return mapped;
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    GuardedFile* self = Guarded(file);
    if (self->file && self->file->logMappings > 0) {
        const std::lock_guard lock(TheRegistry().mutex);
        --self->file->logMappings;
    }
    return self->Real()->pMethods->xShmUnmap(self->Real(), deleteFlag);
}

template <auto Method>
constexpr auto Pass = database_layer::Forward<GuardedFile, Method>::Call;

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

DatabaseFile* Register(Registry& registry, const char* path, sqlite3_file* real) {
    struct stat opened {};
    if (::stat(path, &opened) != 0) return nullptr;
    std::unique_ptr<DatabaseFile>& slot = registry.byInode[InodeKey(opened.st_dev, opened.st_ino)];
    if (!slot) {
        slot = std::make_unique<DatabaseFile>(std::to_string(opened.st_dev) + '-' +
                                              std::to_string(opened.st_ino));
        slot->path = path;
        slot->device = opened.st_dev;
        slot->inode = opened.st_ino;
        // The path may have led elsewhere by the time it was looked at.
        int moved = 0;
        real->pMethods->xFileControl(real, SQLITE_FCNTL_HAS_MOVED, &moved);
        if (moved) slot->change = Change::Moved;
    }
    ++slot->references;
    registry.useChanged.notify_all();
    return slot.get();
}

// The file a journal being opened belongs to: the one that stands at its path, where a file
// moved away under a job is still open beside the one that took its place.
DatabaseFile* MainFileOfJournal(Registry& registry, const char* journal) {
    const char* database = sqlite3_filename_database(journal);
    DatabaseFile* named = nullptr;
    for (auto& [key, file] : registry.byInode) {
        if (file->path != database) continue;
        if (SameFile(file->path, file->device, file->inode)) return file.get();
        named = file.get();
    }
    return named;
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    GuardedFile* self = Guarded(file);
    std::memset(self, 0, sizeof(GuardedFile));
    const int opened =
        KeepSystemError(Lower(vfs)->xOpen(Lower(vfs), name, self->Real(), flags, outFlags));
    if (opened != SQLITE_OK) return opened;
    self->base.pMethods = &kMethods;
    self->kind = (flags & SQLITE_OPEN_MAIN_DB)        ? Kind::Main
                 : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? Kind::Journal
                                                      : Kind::Other;
    if (!name || self->kind == Kind::Other) return SQLITE_OK;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (self->kind == Kind::Main) {
        if ((self->file = Register(registry, name, self->Real()))) self->hold = new Hold;
    } else if ((self->file = MainFileOfJournal(registry, name))) {
        DatabaseFile& main = *self->file;
        struct stat journal {};
        ::stat(name, &journal);
        main.journal = name;
        main.journalDevice = journal.st_dev;
        main.journalInode = journal.st_ino;
        main.journalOpen = true;
        main.journalTakenAway = false;
        main.notes.JournalOpened();
        // A job that begins after its file changed under an earlier one leaves no journal
        // beside the path either.
        if (main.change != Change::None) TakeJournalAway(main);
    }
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
    {
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        // A journal taken away is gone already: whatever stands at its path now is another's.
        // The library deletes it once, after closing it, as its job ends.
        for (auto& [key, file] : registry.byInode)
            if (file->journalTakenAway && !file->journalOpen && file->journal == name) {
                file->journalTakenAway = false;
                return SQLITE_OK;
            }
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

DatabaseFile* FileOf(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || file->pMethods != &kMethods)
        return nullptr;
    return Guarded(file)->file;
}

Change ChangeUnderJob(const DatabaseFile* file) {
    if (!file) return Change::None;
    const std::lock_guard lock(TheRegistry().mutex);
    return file->change;
}

int LastSystemError() {
    return lastSystemError;
}

std::uint64_t OwnHoldsBegun() {
    return TheRegistry().holdsBegun;
}

bool WaitForQuiet(const QString& path, std::chrono::milliseconds quiet,
                  const std::atomic<bool>& stop) {
    const QByteArray name = QFile::encodeName(path);
    Registry& registry = TheRegistry();
    std::unique_lock lock(registry.mutex);
    while (!stop) {
        struct stat atPath {};
        const bool open = ::stat(name.constData(), &atPath) == 0 &&
                          registry.byInode.contains(InodeKey(atPath.st_dev, atPath.st_ino));
        // The holds of a job come and go many times a second: a waiter looks at them again after
        // a while rather than being woken at each, which would cost the job a switch of threads.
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

}  // namespace platform::database_guard

#include "platform/database/view.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/database/file_layer.h"

namespace platform::database::view {
namespace {

// What a view being opened on this thread is to show: the library opens it on the caller's thread.
struct Shown {
    const Overlay* overlay = nullptr;
    ReadGate gate;
    int log = -1;  // the overlay's log, read through a descriptor of its own
    ~Shown() {
        if (log >= 0) ::close(log);
    }
};
thread_local Shown* opening = nullptr;

// The layer's file: a pointer to what it shows, then the library's file.
struct ViewFile {
    sqlite3_file base;
    Shown* shown;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    static ViewFile* Of(sqlite3_file* file) { return reinterpret_cast<ViewFile*>(file); }
};

template <auto Method>
constexpr auto Pass = file_layer::Forward<ViewFile, Method>::Call;

// Page bytes from the log, or the file's own; none past the file's end as the log leaves it. A
// page the file lacks reads as zeros, as playing the log would leave it.
int ReadOverlaid(ViewFile* self, char* out, int amount, sqlite3_int64 offset) {
    const Overlay& overlay = *self->shown->overlay;
    const qint64 end = qint64(overlay.pages) * overlay.pageSize;
    for (qint64 at = offset; at < offset + amount;) {
        char* to = out + (at - offset);
        if (at >= end) {
            std::memset(to, 0, offset + amount - at);
            return SQLITE_IOERR_SHORT_READ;
        }
        const qint64 inPage = at % overlay.pageSize;
        const int length = int(std::min<qint64>(overlay.pageSize - inPage, offset + amount - at));
        const auto saved = overlay.offsets.find(std::uint32_t(at / overlay.pageSize + 1));
        if (saved != overlay.offsets.end()) {
            if (::pread(self->shown->log, to, length, saved->second + inPage) != length)
                return SQLITE_IOERR_READ;
        } else {
            const int read = self->Real()->pMethods->xRead(self->Real(), to, length, at);
            if (read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ) return read;
        }
        at += length;
    }
    return SQLITE_OK;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    ViewFile* self = ViewFile::Of(file);
    if (self->shown->gate && !self->shown->gate(self->Real(), offset)) return SQLITE_IOERR_READ;
    auto* out = static_cast<char*>(buffer);
    const int read = self->shown->overlay
                         ? ReadOverlaid(self, out, amount, offset)
                         : Pass<&sqlite3_io_methods::xRead>(file, buffer, amount, offset);
    // The view shows a log's pages only where they are laid over the file.
    file_layer::ShowJournalMode(out, amount, offset);
    return read;
}

int Close(sqlite3_file* file) {
    const int closed = Pass<&sqlite3_io_methods::xClose>(file);
    delete ViewFile::Of(file)->shown;
    return closed;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    const Overlay* overlay = ViewFile::Of(file)->shown->overlay;
    if (!overlay) return Pass<&sqlite3_io_methods::xFileSize>(file, size);
    *size = sqlite3_int64(overlay->pages) * overlay->pageSize;
    return SQLITE_OK;
}

// Version 1 of the methods: no shared memory or mapping, so the library opens no write-ahead log
// through the view and reads nothing past it. No write, no lock: a view never holds up a writer;
// its reader learns of writes by other means (the gate, the file's state before and after).
const sqlite3_io_methods kMethods = {
    1,
    Close,
    Read,
    [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; },
    [](sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; },
    [](sqlite3_file*, int) { return SQLITE_READONLY; },
    FileSize,
    [](sqlite3_file*, int) { return SQLITE_OK; },
    [](sqlite3_file*, int) { return SQLITE_OK; },
    [](sqlite3_file*, int* reserved) {
        *reserved = 0;
        return SQLITE_OK;
    },
    [](sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; },
    Pass<&sqlite3_io_methods::xSectorSize>,
    Pass<&sqlite3_io_methods::xDeviceCharacteristics>,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int OpenViewFile(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
    ViewFile* self = ViewFile::Of(file);
    std::memset(self, 0, sizeof(ViewFile));
    // Only the database itself: no journal, log or temporary file is made or read.
    if (!opening || !(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
    auto* lower = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const int opened =
        lower->xOpen(lower, name, self->Real(), SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, out);
    if (opened != SQLITE_OK) return opened;
    self->shown = std::exchange(opening, nullptr);
    self->base.pMethods = &kMethods;
    return SQLITE_OK;
}

sqlite3_vfs* Register() {
    static sqlite3_vfs view = [] {
        sqlite3_vfs* lower = sqlite3_vfs_find(nullptr);
        sqlite3_vfs layer = *lower;
        layer.szOsFile = int(sizeof(ViewFile)) + lower->szOsFile;
        layer.zName = "tarnwick-view";
        layer.pAppData = lower;
        layer.xOpen = OpenViewFile;
        // Nothing beside the file exists for a view, and nothing is deleted through it.
        layer.xAccess = [](sqlite3_vfs*, const char*, int, int* exists) {
            *exists = 0;
            return SQLITE_OK;
        };
        layer.xDelete = [](sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; };
        return layer;
    }();
    [[maybe_unused]] static const int registered = sqlite3_vfs_register(&view, 0);
    return &view;
}

}  // namespace

sqlite3* Open(const QString& path, const Overlay* overlay, ReadGate gate) {
    std::unique_ptr<Shown> shown(new Shown{overlay, std::move(gate)});
    if (overlay) {
        shown->log = ::open(QFile::encodeName(overlay->log).constData(), O_RDONLY | O_CLOEXEC);
        if (shown->log < 0) return nullptr;
    }
    opening = shown.get();
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                       SQLITE_OPEN_READONLY, Register()->zName);
    if (!opening) shown.release();  // the view's file took it, and deletes it as it closes
    opening = nullptr;
    if (opened != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // Nothing goes to a temporary file, and the pages a check meets again and again are kept:
    // an index checked against its table reads the same pages many times.
    sqlite3_exec(db, "pragma temp_store = memory; pragma cache_size = -32768", nullptr, nullptr,
                 nullptr);
    return db;
}

sqlite3_file* FileOf(sqlite3* view) {
    sqlite3_file* file = nullptr;  // left null when the library finds no file
    sqlite3_file_control(view, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    return file ? ViewFile::Of(file)->Real() : nullptr;
}

Integrity CheckIntegrity(sqlite3* view) {
    // Findings that are no damage: a free page that nothing uses, and the line that names the
    // database the next ones are about. A thousand findings at most tell damage from those.
    static const QRegularExpression noDamage(
        QStringLiteral("^(ok|Page \\d+ is never used|\\*\\*\\* in database \\w+ \\*\\*\\*)$"));
    Integrity integrity;
    sqlite3_stmt* statement = nullptr;
    int step = sqlite3_prepare_v2(view, "pragma integrity_check(1000)", -1, &statement, nullptr);
    if (step == SQLITE_OK)
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* finding = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            for (const QString& line : QString::fromUtf8(finding).split(u'\n'))
                if (!line.isEmpty() && !noDamage.match(line).hasMatch()) integrity.damage << line;
        }
    // A page so damaged that the check cannot go on is damage too.
    const bool broken = (step & 0xff) == SQLITE_CORRUPT || (step & 0xff) == SQLITE_NOTADB;
    if (broken) integrity.damage << QString::fromUtf8(sqlite3_errmsg(view));
    integrity.finished = step == SQLITE_DONE || broken;
    sqlite3_finalize(statement);
    return integrity;
}

}  // namespace platform::database::view

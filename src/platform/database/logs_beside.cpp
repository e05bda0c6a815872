#include "platform/database/logs_beside.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <optional>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/database/file_identity.h"
#include "platform/database/journal_notes.h"
#include "platform/database/view.h"

namespace platform::database::logs_beside {
namespace {

quint32 BigEndian32(const char* bytes) {
    return qFromBigEndian<quint32>(bytes);
}

constexpr char kJournalMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
constexpr int kJournalHeaderSize = 28;
constexpr int kLogHeaderSize = 32;
constexpr int kFrameHeaderSize = 24;

bool PowerOfTwo(quint32 n, quint32 least, quint32 most) {
    return (n & (n - 1)) == 0 && n >= least && n <= most;
}

// Adds `bytes` to the two running sums a write-ahead log keeps over its header and frames: pairs
// of 32-bit words, in the byte order the log's magic number names.
void AddToSums(const char* bytes, qint64 size, bool bigEndian, quint32 sums[2]) {
    for (qint64 i = 0; i + 8 <= size; i += 8) {
        const auto word = [&](qint64 at) {
            return bigEndian ? qFromBigEndian<quint32>(bytes + at)
                             : qFromLittleEndian<quint32>(bytes + at);
        };
        sums[0] += word(i) + sums[1];
        sums[1] += word(i + 4) + sums[0];
    }
}

// What the library's two logs hold, read as the library reads them when it plays one. A rollback
// journal: the file's length and page size before the job, the pages it saved, and the file's
// header among them when the job changed it.
struct Journal {
    view::Overlay saved;
    std::optional<QByteArray> header;  // the first kFileHeaderSize bytes of page 1
    QByteArray identity;               // what tells this journal from every other one
};

constexpr int kFileHeaderSize = 100;

// Whether the journal at `log` holds anything the library would play: a finished first header.
bool StartsAJournal(const QString& log) {
    QFile journal(log);
    char first = 0;
    return journal.open(QIODevice::ReadOnly) && journal.getChar(&first) && first != 0;
}

// Walks the journal's segments and records as the library plays them, each record's sum checked.
// A first header the library would refuse leaves the page size 0, which no file has.
std::optional<Journal> ReadJournal(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = file.size();
    Journal journal{{log, 0, 0, {}}, {}, {}};
    view::Overlay& saved = journal.saved;
    quint32 sectorSize = 0;
    for (qint64 segment = 0; segment + kJournalHeaderSize <= size;) {
        if (!file.seek(segment)) break;
        const QByteArray header = file.read(kJournalHeaderSize);
        if (header.size() < kJournalHeaderSize ||
            !header.startsWith(QByteArrayView(kJournalMagic, 8)))
            break;
        quint32 records = BigEndian32(header.constData() + 8);
        const quint32 sumStart = BigEndian32(header.constData() + 12);
        if (segment == 0) {
            journal.identity =
                header.mid(journal_notes::kIdentityOffset, journal_notes::kIdentitySize);
            saved.pages = BigEndian32(header.constData() + 16);
            sectorSize = BigEndian32(header.constData() + 20);
            saved.pageSize = BigEndian32(header.constData() + 24);
            if (!PowerOfTwo(sectorSize, 32, 65536) || !PowerOfTwo(saved.pageSize, 512, 65536)) {
                saved.pageSize = 0;
                return journal;
            }
        }
        const qint64 recordSize = qint64(saved.pageSize) + 8;
        const qint64 first = segment + sectorSize;
        if (records == 0xffffffffu) records = quint32(qMax<qint64>(0, size - first) / recordSize);
        for (quint32 r = 0; r < records; ++r) {
            const qint64 at = first + r * recordSize;
            if (at + recordSize > size || !file.seek(at)) return journal;
            const QByteArray record = file.read(recordSize);
            if (record.size() < recordSize) return journal;
            const quint32 page = BigEndian32(record.constData());
            // The library stops at a record of no page or with a wrong sum, and passes over a
            // page beyond the file's length before the job.
            if (page == 0) return journal;
            if (page > saved.pages) continue;
            quint32 sum = sumStart;
            for (qint64 i = saved.pageSize - 200; i > 0; i -= 200) sum += uchar(record[4 + i]);
            if (sum != BigEndian32(record.constData() + 4 + saved.pageSize)) return journal;
            saved.offsets[page] = at + 4;
            if (page == 1) journal.header = record.mid(4, kFileHeaderSize);
        }
        const qint64 end = first + records * recordSize;
        segment = (end + sectorSize - 1) / sectorSize * sectorSize;
        if (records == 0) break;
    }
    return journal;
}

// The pages the write-ahead log holds up to its last whole transaction whose salts and sums hold;
// nothing when it is no log the library would read.
std::optional<view::Overlay> ReadWriteAheadLog(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray header = file.read(kLogHeaderSize);
    if (header.size() < kLogHeaderSize) return std::nullopt;
    const quint32 magic = BigEndian32(header.constData());
    view::Overlay overlay{log, BigEndian32(header.constData() + 8), 0, {}};
    const quint32 pageSize = overlay.pageSize;
    if ((magic & ~1u) != 0x377f0682u || BigEndian32(header.constData() + 4) != 3007000u ||
        !PowerOfTwo(pageSize, 512, 65536))
        return std::nullopt;
    const bool bigEndian = magic & 1;
    quint32 sums[2] = {0, 0};
    AddToSums(header.constData(), 24, bigEndian, sums);
    if (sums[0] != BigEndian32(header.constData() + 24) ||
        sums[1] != BigEndian32(header.constData() + 28))
        return overlay;
    std::unordered_map<std::uint32_t, qint64> uncommitted;
    for (qint64 at = kLogHeaderSize;; at += kFrameHeaderSize + pageSize) {
        const QByteArray frame = file.read(kFrameHeaderSize + pageSize);
        if (frame.size() < kFrameHeaderSize + pageSize) break;
        const char* bytes = frame.constData();
        if (BigEndian32(bytes) == 0 || frame.mid(8, 8) != header.mid(16, 8)) break;
        AddToSums(bytes, 8, bigEndian, sums);
        AddToSums(bytes + kFrameHeaderSize, pageSize, bigEndian, sums);
        if (sums[0] != BigEndian32(bytes + 16) || sums[1] != BigEndian32(bytes + 20)) break;
        uncommitted[BigEndian32(bytes)] = at + kFrameHeaderSize;
        if (const quint32 pages = BigEndian32(bytes + 4)) {  // the frame that ends a transaction
            for (const auto& [page, offset] : uncommitted) overlay.offsets[page] = offset;
            uncommitted.clear();
            overlay.pages = pages;
        }
    }
    return overlay;
}

// Whether the file holds, where `pages` lays a page, that very page already.
bool HoldsAlready(const QString& path, const view::Overlay& pages) {
    QFile file(path);
    QFile log(pages.log);
    if (!file.open(QIODevice::ReadOnly) || !log.open(QIODevice::ReadOnly)) return false;
    for (const auto& [page, offset] : pages.offsets) {
        if (!file.seek(qint64(page - 1) * pages.pageSize) || !log.seek(offset) ||
            file.read(pages.pageSize) != log.read(pages.pageSize))
            return false;
    }
    return true;
}

// Whose a log beside the file is, as far as it was asked.
enum class Whose {
    Nobody,  // nothing to play, or a log the library's own locks keep safe: left to the library
    Own,     // the file's own: the library plays it
    Other,   // another file's: set aside
    Spent,   // the file holds all it would write already: it goes
    Held,    // another program's live log, not this file's: the file waits
    Unsure,  // the one asked could not tell: the next one is asked
};

// Whether another process holds a lock in [start, start + length) of the file at `path`. Every
// connection that uses a write-ahead log keeps a read lock on one byte of the log's index file
// (-shm) and on the lock range of the database file itself, as long as it is open.
bool LockedByAnotherProcess(const QString& path, off_t start, off_t length) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct flock probe {
        .l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = start, .l_len = length, .l_pid = 0
    };
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// The byte of the log index that every connection of a log holds while it is open.
constexpr off_t kLogIndexInUseByte = 128;
// The database file's lock range: the pending byte and what follows it.
constexpr off_t kFileLockStart = 0x40000000;
constexpr off_t kFileLockLength = 512;

bool LogInUse(const QString& path) {
    return LockedByAnotherProcess(path + QStringLiteral("-shm"), kLogIndexInUseByte, 1);
}

bool FileInUse(const QString& path) {
    return LockedByAnotherProcess(path, kFileLockStart, kFileLockLength);
}

// The file's first header, when it is a database's.
std::optional<QByteArray> FileHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray header = file.read(kFileHeaderSize);
    if (header.size() < kFileHeaderSize ||
        !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return std::nullopt;
    return header;
}

// Tells the user, once a judgement has lasted a second, that the open stands still for it.
class JudgementWait {
  public:
    explicit JudgementWait(const JudgementNotice& notice)
        : notice_(notice), start_(TheClock().NowMSecs()) {}
    ~JudgementWait() {
        if (shown_) notice_(false);
    }
    JudgementWait(const JudgementWait&) = delete;
    JudgementWait& operator=(const JudgementWait&) = delete;

    // Looks at the time as `view` reads on.
    void Watch(sqlite3* view) {
        if (notice_) sqlite3_progress_handler(view, 10000, &JudgementWait::Progress, this);
    }

  private:
    static int Progress(void* wait) {
        auto& self = *static_cast<JudgementWait*>(wait);
        if (!self.shown_ && TheClock().NowMSecs() - self.start_ >= 1000)
            self.notice_(self.shown_ = true);
        return 0;
    }

    const JudgementNotice& notice_;
    qint64 start_;
    bool shown_ = false;
};

// Whether the file, as `overlay` leaves it (as it stands without one), passes the whole integrity
// check, indexes against their tables included: a log of another file can leave every page
// readable and still pair one file's table with another's index. Not when it cannot be read.
bool Sound(const QString& path, const view::Overlay* overlay, JudgementWait& wait) {
    sqlite3* db = view::Open(path, overlay);
    if (!db) return false;
    wait.Watch(db);
    const view::Integrity integrity = view::CheckIntegrity(db);
    sqlite3_close(db);
    return integrity.finished && integrity.damage.isEmpty();
}

// The judgement in place, of a log whose pages `overlay` lays over the file: another file's when
// it would make the sound file unsound. A file unsound either way keeps its log, which may hold
// its last rows. Nothing is copied or written meanwhile.
Whose Judged(const QString& path, const view::Overlay& overlay, JudgementWait& wait) {
    return !Sound(path, &overlay, wait) && Sound(path, nullptr, wait) ? Whose::Other : Whose::Own;
}

// Whether any process has the file at `path` open: a journal is written through a descriptor
// the whole time its job runs. Processes whose descriptors cannot be read are not seen.
bool OpenByAProcess(const QString& path) {
    const FileIdentity wanted = Describe(path);
    if (!wanted.exists) return false;
    for (QDirIterator process(QStringLiteral("/proc"), QDir::Dirs); process.hasNext();) {
        for (QDirIterator fd(process.next() + QStringLiteral("/fd"),
                             QDir::AllEntries | QDir::System);
             fd.hasNext();) {
            const FileIdentity seen = Describe(fd.next());
            if (seen.exists && seen.device == wanted.device && seen.inode == wanted.inode)
                return true;
        }
    }
    return false;
}

// What the journal's header says against the file's. The journal of a job killed on this very
// file before it changed the first page saved the header the file still has: that decides. A
// counter one further is a job killed inside its commit, or a copy of the file one commit on,
// which the header cannot tell apart; neither can it tell another file with the same counter. A
// job that never changed the first page saved no header: then a valid page count of the file's
// that differs from the length before the job says the journal is another file's.
Whose HeaderSays(const Journal& journal, const QString& path) {
    const std::optional<QByteArray> header = FileHeader(path);
    if (!header) return Whose::Other;
    const quint32 pageSize = qFromBigEndian<quint16>(header->constData() + 16);
    if ((pageSize == 1 ? 65536u : pageSize) != journal.saved.pageSize) return Whose::Other;
    const quint32 counterNow = BigEndian32(header->constData() + 24);
    if (journal.header) {
        const quint32 counterSaved = BigEndian32(journal.header->constData() + 24);
        if (header->left(24) != journal.header->left(24)) return Whose::Other;
        if (*header == *journal.header) return Whose::Own;
        return counterNow == counterSaved || counterNow == counterSaved + 1 ? Whose::Unsure
                                                                            : Whose::Other;
    }
    // The page count in the header holds only where the file says it is up to date.
    const bool countValid = BigEndian32(header->constData() + 92) == counterNow;
    return countValid && BigEndian32(header->constData() + 28) != journal.saved.pages
               ? Whose::Other
               : Whose::Unsure;
}

// Whether every page that the killed run wrote, or that the journal would write back, holds what
// the run wrote there or what the journal saved of it. Pages past the file's end are its length's
// to answer for; so is a new page the run was killed before writing.
bool PagesAsTheRunLeft(const QString& path, const Journal& journal,
                       const journal_notes::KilledRun& run, qint64 size) {
    QFile file(path);
    QFile log(journal.saved.log);
    if (!file.open(QIODevice::ReadOnly) || !log.open(QIODevice::ReadOnly)) return false;
    const qint64 pageSize = journal.saved.pageSize;
    const auto read = [&file](qint64 at, qint64 length) {
        return file.seek(at) ? file.read(length) : QByteArray();
    };
    for (const auto& [page, offset] : journal.saved.offsets) {
        const qint64 at = (page - 1) * pageSize;
        if (at + pageSize > size) continue;
        const QByteArray now = read(at, pageSize);
        if (!run.Wrote(at, now) && !(log.seek(offset) && log.read(pageSize) == now)) return false;
    }
    for (const auto& [at, length] : run.lengths) {
        if (at + length > size || journal.saved.offsets.contains(at / pageSize + 1)) continue;
        if (!run.Wrote(at, read(at, length)) && at != run.lastPage) return false;
    }
    return true;
}

// What the notes of the run that wrote the journal, gone now, say of the file at the path. Where
// it has another length than the run left it, or a page holds neither what the run wrote nor what
// the journal saved, it is not the run's file, whatever its header would say. Where it is that very
// file, untouched since but for its times, it is; another file with the same bytes (the run's own
// file copied out and back, or a copy that differs only where the run never wrote) is left to the
// judgement.
Whose NotesSay(const QString& path, const Journal& journal, const journal_notes::KilledRun& run) {
    const FileIdentity now = DescribeWithVersion(path);
    if (now.size != run.left.size && now.size != run.beforeLast.size) return Whose::Other;
    if (!PagesAsTheRunLeft(path, journal, run, now.size.value_or(0))) return Whose::Other;
    const auto same = [&now](const FileIdentity& left) {
        const Change change = Compare(left, now);
        return change == Change::None || change == Change::Touched;
    };
    return same(run.left) || same(run.beforeLast) ? Whose::Own : Whose::Unsure;
}

// Whose the rollback journal beside the file is: asked of its header, then of the notes of the
// run of the program that wrote it, then of the file as the journal would leave it, each deciding
// only what the one before could not.
Whose WhoseJournal(const QString& path, JudgementWait& wait) {
    const QString log = path + QStringLiteral("-journal");
    // Empty, or its header never finished: the library plays nothing.
    if (!StartsAJournal(log)) return Whose::Nobody;
    // Another program's job under way on this file: the library's own locks keep it safe.
    if (FileInUse(path)) return Whose::Nobody;
    // A job under way whose file was replaced under it: its journal is not this file's, and is
    // never touched while that job may still need it.
    if (OpenByAProcess(log)) return Whose::Held;
    const std::optional<Journal> journal = ReadJournal(log);
    if (!journal) return Whose::Nobody;
    if (const Whose header = HeaderSays(*journal, path); header != Whose::Unsure) return header;
    if (const std::optional<journal_notes::KilledRun> run =
            journal_notes::FindKilledRun(journal->identity)) {
        if (const Whose notes = NotesSay(path, *journal, *run); notes != Whose::Unsure)
            return notes;
    }
    return Judged(path, journal->saved, wait);
}

// Whose the write-ahead log beside the file is. A running program's log is never touched. The
// library leaves a log only while its file stays in log mode: one beside a file in the journal's
// mode is another file's, unless the file holds all it says already (the program merged it in a
// folder that kept it from being removed). Otherwise the file as the log would leave it decides.
Whose WhoseWriteAheadLog(const QString& path, JudgementWait& wait) {
    const QString log = path + QStringLiteral("-wal");
    if (QFileInfo(log).size() == 0) return Whose::Nobody;
    // When the program that holds the log does not hold this very file, the file was replaced
    // under it: the library would read the other file's pages out of the log.
    if (LogInUse(path)) return FileInUse(path) ? Whose::Nobody : Whose::Held;
    const std::optional<view::Overlay> pages = ReadWriteAheadLog(log);
    // A file in the journal's mode has 1 as its read and write versions, one in log mode 2.
    if (const std::optional<QByteArray> header = FileHeader(path);
        header && (*header)[18] == 1 && (*header)[19] == 1)
        return pages && HoldsAlready(path, *pages) ? Whose::Spent : Whose::Other;
    // One the library would not read, or with no whole transaction, plays nothing.
    if (!pages || pages->pages == 0) return Whose::Nobody;
    return Judged(path, *pages, wait);
}

// Moves the log at `log` aside under a name of its own: its rows are another file's. Where it
// went, or nothing when it could not be moved.
std::optional<QString> SetAside(const QString& log) {
    QString aside = log + QStringLiteral(".stale");
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = log + QStringLiteral(".stale%1").arg(n);
    if (!QFile::rename(log, aside)) return std::nullopt;
    return aside;
}

}  // namespace

Logs PrepareLogs(const QString& path, const JudgementNotice& notice) {
    JudgementWait wait(notice);
    Logs logs;
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        const QString log = path + suffix;
        switch (suffix == u"-journal" ? WhoseJournal(path, wait) : WhoseWriteAheadLog(path, wait)) {
            case Whose::Nobody:
            case Whose::Own:
            case Whose::Unsure:
                break;
            case Whose::Held:
                logs.heldByOther = true;
                return logs;
            case Whose::Other:
                if (const std::optional<QString> aside = SetAside(log))
                    logs.setAside << *aside;
                else
                    logs.kept << log;
                break;
            case Whose::Spent:
                // Where the folder keeps it, the library reads it as the file's own.
                if (QFile::remove(log)) QFile::remove(path + QStringLiteral("-shm"));
                break;
        }
    }
    return logs;
}

}  // namespace platform::database::logs_beside

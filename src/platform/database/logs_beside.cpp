#include "platform/database/logs_beside.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/database/file_description.h"
#include "platform/database/journal_notes.h"
#include "platform/database/run_folder.h"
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

// Adds `bytes` to a write-ahead log's two running sums, in the byte order its magic names.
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

// A rollback journal as the library plays it: the file's length before the job, the pages saved.
struct Journal {
    view::Overlay saved;
    std::optional<QByteArray> header;  // the first kFileHeaderSize bytes of page 1
    QByteArray identity;               // what tells this journal from every other one
};

constexpr int kFileHeaderSize = 100;

// Walks the journal's segments and records as the library plays them, each record's sum checked:
// nothing where the library plays nothing (empty, or its first header never finished). A first
// header the library would refuse leaves the page size 0, which no file has.
std::optional<Journal> ReadJournal(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly) ||
        !file.peek(1).startsWith(QByteArrayView(kJournalMagic, 1)))
        return std::nullopt;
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

// The pages the write-ahead log holds up to its last whole transaction whose salts and sums
// hold; nothing when the library would not read it.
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

// Whether `bytes`, the page at `at` as the file holds it, are what the log `pages` lays there.
bool LogLays(QFile& log, const view::Overlay& pages, qint64 at, const QByteArray& bytes) {
    const auto page = pages.offsets.find(quint32(at / pages.pageSize + 1));
    return page != pages.offsets.end() && bytes.size() == qsizetype(pages.pageSize) &&
           log.seek(page->second) && log.read(pages.pageSize) == bytes;
}

// Whether the file holds already every page `pages` lays over it.
bool HoldsAlready(sqlite3_file* file, const view::Overlay& pages) {
    QFile log(pages.log);
    return log.open(QIODevice::ReadOnly) &&
           std::all_of(pages.offsets.begin(), pages.offsets.end(), [&](const auto& page) {
               const qint64 at = qint64(page.first - 1) * pages.pageSize;
               return LogLays(log, pages, at, ReadAt(file, at, pages.pageSize));
           });
}

// The file's first header, when it is a database's.
std::optional<QByteArray> FileHeader(sqlite3_file* file) {
    const QByteArray header = ReadAt(file, 0, kFileHeaderSize);
    if (header.size() < kFileHeaderSize ||
        !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return std::nullopt;
    return header;
}

JudgementNotice& Notice() {
    static JudgementNotice notice;
    return notice;
}

// Tells the user, once a judgement has lasted a second, that the look stands still for it.
struct JudgementWait {
    qint64 start = TheClock().NowMSecs();
    bool shown = false;
    ~JudgementWait() {
        if (shown) Notice()(false);
    }
    static int Progress(void* wait) {
        auto& self = *static_cast<JudgementWait*>(wait);
        if (!self.shown && TheClock().NowMSecs() - self.start >= 1000) Notice()(self.shown = true);
        return 0;
    }
};

// Whether the file, as `overlay` leaves it, passes the whole integrity check: another file's log
// can leave every page readable and pair one file's table with another's index.
bool Sound(const QString& path, const view::Overlay* overlay, JudgementWait& wait) {
    sqlite3* db = view::Open(path, overlay);
    if (!db) return false;
    if (Notice()) sqlite3_progress_handler(db, 10000, &JudgementWait::Progress, &wait);
    const view::Integrity integrity = view::CheckIntegrity(db);
    sqlite3_close(db);
    return integrity.finished && integrity.damage.isEmpty();
}

// The judgement in place, of a log whose pages `overlay` lays over the file: another file's when
// it would make the sound file unsound; a file unsound either way keeps its log.
Whose Judged(const QString& path, const view::Overlay& overlay) {
    JudgementWait wait;
    return !Sound(path, &overlay, wait) && Sound(path, nullptr, wait) ? Whose::Other : Whose::Own;
}

// What the journal's header says against the file's, where no notes speak. A journal that saved
// the very header the file has is its own. A counter one further (a job killed inside its commit,
// or a copy one commit on) or the same one cannot tell; any other is another file's. Without a
// saved header, a valid page count other than the length before the job is another file's.
std::optional<Whose> HeaderSays(const Journal& journal, sqlite3_file* file) {
    const std::optional<QByteArray> header = FileHeader(file);
    if (!header) return Whose::Other;
    const quint32 pageSize = qFromBigEndian<quint16>(header->constData() + 16);
    if ((pageSize == 1 ? 65536u : pageSize) != journal.saved.pageSize) return Whose::Other;
    const quint32 counterNow = BigEndian32(header->constData() + 24);
    if (journal.header) {
        const quint32 counterSaved = BigEndian32(journal.header->constData() + 24);
        if (header->left(24) != journal.header->left(24)) return Whose::Other;
        if (*header == *journal.header) return Whose::Own;
        if (counterNow == counterSaved || counterNow == counterSaved + 1) return std::nullopt;
        return Whose::Other;
    }
    // The page count in the header holds only where the file says it is up to date.
    const bool countValid = BigEndian32(header->constData() + 92) == counterNow;
    if (countValid && BigEndian32(header->constData() + 28) != journal.saved.pages)
        return Whose::Other;
    return std::nullopt;
}

// What the notes of the run that wrote the journal, gone now, say of the file: another file's
// where its length is none the run may have left (as its changes left it, but maybe for the last,
// or as the journal's playback cuts it), or where a page the run wrote or the journal would write
// back holds neither what the run left nor what the journal saved. The very file the run left,
// every page fitting, is its own; another with the same bytes, or a page the last change may not
// have written and nothing says what it held, is left to the header and the judgement.
std::optional<Whose> NotesSay(const QString& path, sqlite3_file* file, const Journal& journal,
                              const journal_notes::KilledRun& run) {
    const qint64 size = SizeOf(file);
    const qint64 pageSize = journal.saved.pageSize;
    const journal_notes::KilledRun::Change& last = run.last;
    if (size != run.made.size && size != last.after.size && size != journal.saved.pages * pageSize)
        return Whose::Other;
    const auto journaled = [&](qint64 at) {
        return journal.saved.offsets.contains(quint32(at / pageSize + 1));
    };
    // The header, where neither the run nor the journal answers for its page.
    if (!run.pages.contains(0) && last.offset != 0 && !journaled(0) &&
        VersionIn(ReadAt(file, 0, kFileHeaderSize).constData(), kFileHeaderSize, 0) !=
            run.made.version)
        return Whose::Other;
    QFile log(journal.saved.log);
    if (!log.open(QIODevice::ReadOnly)) return std::nullopt;
    // Whether the page at `at` holds what one of `hashes` says, or what the journal saved of it.
    const auto holds = [&](qint64 at, int length, std::initializer_list<std::uint64_t> hashes) {
        const QByteArray bytes = ReadAt(file, at, length);
        const std::uint64_t hash = journal_notes::PageHash(bytes.data(), bytes.size());
        return std::find(hashes.begin(), hashes.end(), hash) != hashes.end() ||
               LogLays(log, journal.saved, at, bytes);
    };
    for (const auto& [page, offset] : journal.saved.offsets) {
        const qint64 at = (page - 1) * pageSize;
        if (at + pageSize <= size && !run.pages.contains(at) && at != last.offset &&
            !holds(at, int(pageSize), {}))
            return Whose::Other;
    }
    for (const auto& [at, page] : run.pages)
        if (at != last.offset && at + page.first <= size && !holds(at, page.first, {page.second}))
            return Whose::Other;
    // The page the last change wrote holds what it wrote, or, the change cut off, what an earlier
    // write or the journal says it held.
    bool unknown = false;
    if (last.length > 0 && last.offset + last.length <= size) {
        const auto earlier = run.pages.find(last.offset);
        const bool told = earlier != run.pages.end() || journaled(last.offset);
        if (!holds(last.offset, last.length,
                   {last.hash, earlier != run.pages.end() ? earlier->second.second : last.hash})) {
            if (told || last.offset + last.length > run.made.size.value_or(0)) return Whose::Other;
            unknown = true;
        }
    }
    if (unknown || !SameFile(Describe(path), last.after)) return std::nullopt;
    return Whose::Own;
}

// Whose the rollback journal beside the file is.
Whose WhoseJournal(const QString& path, const QString& log, sqlite3_file* file) {
    const std::optional<Journal> journal = ReadJournal(log);
    if (!journal) return Whose::Nobody;
    std::optional<Whose> whose;
    if (const std::optional<journal_notes::KilledRun> run =
            journal_notes::FindKilledRun(journal->identity))
        whose = NotesSay(path, file, *journal, *run);
    if (!whose) whose = HeaderSays(*journal, file);
    if (!whose) whose = Judged(path, journal->saved);
    // Played already, where the folder kept it: the file holds all it would write.
    if (whose == Whose::Own &&
        SizeOf(file) == qint64(journal->saved.pages) * journal->saved.pageSize &&
        HoldsAlready(file, journal->saved))
        return Whose::Spent;
    return *whose;
}

// Whose the write-ahead log is: spent where the file holds all it says, another file's beside a
// file in the journal's mode, else as the file the log would leave decides.
Whose WhoseWriteAheadLog(const QString& path, const QString& log, sqlite3_file* file) {
    if (QFileInfo(log).size() == 0) return Whose::Nobody;
    const std::optional<view::Overlay> pages = ReadWriteAheadLog(log);
    if (pages && HoldsAlready(file, *pages)) return Whose::Spent;
    // A file in the journal's mode has 1 as its read and write versions, one in log mode 2.
    if (const std::optional<QByteArray> header = FileHeader(file);
        header && (*header)[18] == 1 && (*header)[19] == 1)
        return Whose::Other;
    // One the library would not read, or with no whole transaction, plays nothing.
    if (!pages || pages->pages == 0) return Whose::Nobody;
    return Judged(path, *pages);
}

QString IndexOf(const QString& log) {
    return log.chopped(4) + QStringLiteral("-shm");
}

}  // namespace

void SetJudgementNotice(JudgementNotice notice) {
    Notice() = std::move(notice);
}

Whose Judge(const QString& path, const QString& log, sqlite3_file* file) {
    return log.endsWith(u"-wal") ? WhoseWriteAheadLog(path, log, file)
                                 : WhoseJournal(path, log, file);
}

bool InUse(const QString& log, sqlite3_file* file, int ownLock) {
    if (!log.endsWith(u"-wal")) {
        // While the program holds its own write lock, no other program can hold one.
        int reserved = 0;
        return ownLock < SQLITE_LOCK_RESERVED &&
               (file->pMethods->xCheckReservedLock(file, &reserved) != SQLITE_OK || reserved);
    }
    // Each connection to a file in log mode read-locks one byte of the log's index; a log beside
    // a file in the journal's mode is none of its. Asked only while this process has no index of
    // the file open: closing a descriptor would drop the process's locks on it.
    if (ReadAt(file, 18, 2) != QByteArrayLiteral("\x02\x02")) return false;
    const int index = ::open(QFile::encodeName(IndexOf(log)).constData(), O_RDONLY | O_CLOEXEC);
    if (index < 0) return false;
    constexpr off_t kInUseMark = 128;
    struct flock mark {};
    mark.l_type = F_WRLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = kInUseMark;
    mark.l_len = 1;
    const bool used = ::fcntl(index, F_GETLK, &mark) == 0 && mark.l_type != F_UNLCK;
    ::close(index);
    return used;
}

int IndexRefused(const QString& log) {
    const QString index = IndexOf(log);
    if (QFileInfo::exists(index)) return 0;
    // Asked with a file that has no name, which no program can find; else with the index's name.
    const QByteArray folder = QFile::encodeName(QFileInfo(index).absolutePath());
    const QByteArray named = QFile::encodeName(index);
    int made = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool nameless = made >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL);
    if (!nameless) made = ::open(named.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (made < 0) return errno == EEXIST ? 0 : errno;
    ::close(made);
    if (!nameless) ::unlink(named.constData());
    return 0;
}

Moved MoveAway(Whose whose, const QString& log) {
    const QByteArray from = QFile::encodeName(log);
    const bool writeAheadLog = log.endsWith(u"-wal");
    if (whose == Whose::Spent) {
        if (::unlink(from.constData()) != 0) return {{}, errno};
        if (writeAheadLog) ::unlink(QFile::encodeName(IndexOf(log)).constData());
        return {};
    }
    QString aside = log + QStringLiteral(".stale");
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = log + QStringLiteral(".stale%1").arg(n);
    // Noted before it is moved: a run killed right after has it told by the next start.
    NoteUntold(aside);
    if (::rename(from.constData(), QFile::encodeName(aside).constData()) != 0) {
        const int error = errno;
        ForgetUntold(aside);
        return {{}, error};
    }
    // The log's index goes with it: left behind, it would describe no log, or the next one wrongly.
    if (writeAheadLog)
        ::rename(QFile::encodeName(IndexOf(log)).constData(),
                 QFile::encodeName(IndexOf(log) + aside.mid(log.size())).constData());
    return {aside};
}

}  // namespace platform::database::logs_beside

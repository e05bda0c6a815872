/*
 * Reads the library's two kinds of log, a rollback journal and a write-ahead log, the way the
 * library would when playing one into its file, but without the library. ReadJournal walks the
 * journal's sector-aligned segments of page records, checks each record's sum and keeps where each
 * page's saved bytes lie; its first header also yields the identity by which journal_notes finds a
 * killed run's notes. ReadWriteAheadLog checks the log header's sums, then chains them through
 * each frame, keeping a frame's page only once a frame ending a transaction commits it.
 * HoldsAlready compares those pages with the file's own to tell a log already played.
 */
#include "platform/database/log_files.h"

#include <QFile>
#include <QtEndian>
#include <unordered_map>

#include "platform/database/journal_notes.h"

namespace platform::database::log_files {
namespace {

quint32 BigEndian32(const char* bytes) {
    return qFromBigEndian<quint32>(bytes);
}

constexpr char kJournalMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
constexpr int kJournalHeaderSize = 28;
constexpr int kLogHeaderSize = 32;
constexpr int kFrameHeaderSize = 24;

// Zero fails on the range, not the bit test; 4096 passes for 512..65536, while 4095 fails the bit
// test.
bool PowerOfTwo(quint32 n, quint32 least, quint32 most) {
    return (n & (n - 1)) == 0 && n >= least && n <= most;
}

// Adds `bytes` to the two running sums a write-ahead log keeps over its header and frames: pairs
// of 32-bit words, in the byte order the log's magic number names.
void AddToSums(const char* bytes, qint64 size, bool bigEndian, quint32 sums[2]) {
    // Bytes past the last whole 8 are skipped, and each sum feeds the other, so a frame's sums
    // depend on every earlier frame's.
    for (qint64 i = 0; i + 8 <= size; i += 8) {
        const auto word = [&](qint64 at) {
            return bigEndian ? qFromBigEndian<quint32>(bytes + at)
                             : qFromLittleEndian<quint32>(bytes + at);
        };
        sums[0] += word(i) + sums[1];
        sums[1] += word(i + 4) + sums[0];
    }
}

}  // namespace

bool StartsAJournal(const QString& log) {
    QFile journal(log);
    char first = 0;
    // False when the file cannot be opened, is empty, or starts with a zero byte.
    return journal.open(QIODevice::ReadOnly) && journal.getChar(&first) && first != 0;
}

std::optional<Journal> ReadJournal(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = file.size();
    Journal journal{{log, 0, 0, {}}, {}, {}};
    view::Overlay& saved = journal.saved;
    quint32 sectorSize = 0;
    // Each segment starts with a header, and the walk ends once too few bytes remain for another.
    for (qint64 segment = 0; segment + kJournalHeaderSize <= size;) {
        if (!file.seek(segment)) break;
        const QByteArray header = file.read(kJournalHeaderSize);
        if (header.size() < kJournalHeaderSize ||
            !header.startsWith(QByteArrayView(kJournalMagic, 8)))
            break;
        quint32 records = BigEndian32(header.constData() + 8);
        const quint32 sumStart = BigEndian32(header.constData() + 12);
        // The length before the job, the sector size and the page size come from the first header
        // only; later segments reuse them.
        if (segment == 0) {
            journal.identity =
                header.mid(journal_notes::kIdentityOffset, journal_notes::kIdentitySize);
            saved.pages = BigEndian32(header.constData() + 16);
            sectorSize = BigEndian32(header.constData() + 20);
            saved.pageSize = BigEndian32(header.constData() + 24);
            // A refused header still returns a journal, with page size 0 and no pages, rather than
            // nothing.
            if (!PowerOfTwo(sectorSize, 32, 65536) || !PowerOfTwo(saved.pageSize, 512, 65536)) {
                saved.pageSize = 0;
                return journal;
            }
        }
        const qint64 recordSize = qint64(saved.pageSize) + 8;
        const qint64 first = segment + sectorSize;
        // Such a count is read as every whole record after the header's sector: a size of 12288,
        // first at 512 and records of 4104 give 2.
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
            // One byte every 200, counted down from the page's end: a 1024-byte page adds bytes
            // 824, 624, 424, 224 and 24.
            for (qint64 i = saved.pageSize - 200; i > 0; i -= 200) sum += uchar(record[4 + i]);
            if (sum != BigEndian32(record.constData() + 4 + saved.pageSize)) return journal;
            // The offset points past the record's 4-byte page number; a later record of the same
            // page replaces it.
            saved.offsets[page] = at + 4;
            if (page == 1) journal.header = record.mid(4, kFileHeaderSize);
        }
        const qint64 end = first + records * recordSize;
        // Rounded up to the next sector: an end of 8720 with sectors of 512 gives 9216.
        segment = (end + sectorSize - 1) / sectorSize * sectorSize;
        if (records == 0) break;
    }
    return journal;
}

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
    // Failing header sums give an overlay with no pages, which callers tell apart from a log the
    // library would not read.
    if (sums[0] != BigEndian32(header.constData() + 24) ||
        sums[1] != BigEndian32(header.constData() + 28))
        return overlay;
    std::unordered_map<std::uint32_t, qint64> uncommitted;
    for (qint64 at = kLogHeaderSize;; at += kFrameHeaderSize + pageSize) {
        const QByteArray frame = file.read(kFrameHeaderSize + pageSize);
        if (frame.size() < kFrameHeaderSize + pageSize) break;
        const char* bytes = frame.constData();
        // A frame whose salts differ from the header's stops the walk, as does a page number of 0.
        if (BigEndian32(bytes) == 0 || frame.mid(8, 8) != header.mid(16, 8)) break;
        AddToSums(bytes, 8, bigEndian, sums);
        AddToSums(bytes + kFrameHeaderSize, pageSize, bigEndian, sums);
        if (sums[0] != BigEndian32(bytes + 16) || sums[1] != BigEndian32(bytes + 20)) break;
        // Pages wait here until a committing frame; frames after the last commit are dropped.
        uncommitted[BigEndian32(bytes)] = at + kFrameHeaderSize;
        if (const quint32 pages = BigEndian32(bytes + 4)) {  // the frame that ends a transaction
            for (const auto& [page, offset] : uncommitted) overlay.offsets[page] = offset;
            uncommitted.clear();
            overlay.pages = pages;
        }
    }
    return overlay;
}

bool HoldsAlready(const QString& path, const view::Overlay& pages) {
    QFile file(path);
    QFile log(pages.log);
    if (!file.open(QIODevice::ReadOnly) || !log.open(QIODevice::ReadOnly)) return false;
    for (const auto& [page, offset] : pages.offsets) {
        // Pages count from 1, so page 3 of 4096 bytes lies at 8192; a page past the file's end
        // reads short and gives false.
        if (!file.seek(qint64(page - 1) * pages.pageSize) || !log.seek(offset) ||
            file.read(pages.pageSize) != log.read(pages.pageSize))
            return false;
    }
    return true;
}

}  // namespace platform::database::log_files

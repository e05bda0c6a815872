#include "platform/database/journal_notes.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/database/run_folder.h"

namespace platform::journal_notes {
namespace {

// The notes' file: this header, then one record for each page written, in order. A record
// carries its journal's tag: what follows the last of them is left from an earlier job.
constexpr char kMagic[8] = {'T', 'W', 'J', 'N', 'O', 'T', 'E', '1'};
constexpr char kNamePrefix[] = "journal-";

struct Header {
    char magic[8];
    std::uint64_t tag;
    char identity[kIdentitySize];
};

struct Record {
    std::uint64_t tag;
    std::int64_t offset;
    std::uint64_t hash;
    std::int32_t size;
    std::int32_t unused;
};

static_assert(sizeof(Header) == 32 && sizeof(Record) == 32);

std::mutex folderMutex;
QString folder;

QString Folder() {
    const std::lock_guard lock(folderMutex);
    return folder;
}

// Each journal of this process gets a tag no other has.
std::atomic<std::uint32_t> journalsNoted{0};

// The writes that the notes in `bytes` hold, when they are those of the journal `identity`.
std::optional<KilledRunWrites> ReadNotes(const QByteArray& bytes, const QByteArray& identity) {
    Header header;
    if (bytes.size() < qsizetype(sizeof header)) return std::nullopt;
    std::memcpy(&header, bytes.constData(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        QByteArrayView(header.identity, kIdentitySize) != identity)
        return std::nullopt;
    KilledRunWrites writes;
    for (qsizetype at = sizeof header; at + qsizetype(sizeof(Record)) <= bytes.size();
         at += sizeof(Record)) {
        Record record;
        std::memcpy(&record, bytes.constData() + at, sizeof record);
        if (record.tag != header.tag) break;
        writes.Add(record.offset, record.size, record.hash);
    }
    return writes;
}

}  // namespace

void KeepIn(const QString& where) {
    const std::lock_guard lock(folderMutex);
    folder = where;
}

std::size_t PageHash(const void* bytes, std::size_t size) {
    return std::hash<std::string_view>{}({static_cast<const char*>(bytes), size});
}

Writer::~Writer() {
    if (file_ >= 0) ::close(file_);
}

void Writer::JournalWritten(const void* bytes, int size, std::int64_t offset) {
    if (offset != 0 || size < kIdentityOffset + kIdentitySize) return;
    identity_ = QByteArray(static_cast<const char*>(bytes) + kIdentityOffset, kIdentitySize);
    std::uint32_t sums = 0;
    std::memcpy(&sums, identity_.constData(), sizeof sums);
    tag_ = (std::uint64_t(++journalsNoted) << 32) | sums;
    records_ = 0;
    noting_ = true;
}

void Writer::PageWriting(std::int64_t offset, int size, std::size_t hash) {
    if (!noting_) return;
    const Record record{tag_, offset, hash, size, 0};
    if (records_ == 0) {
        // The header goes with the first record: a job's first page costs one write, as the rest.
        struct {
            Header header;
            Record first;
        } start{{}, record};
        std::memcpy(start.header.magic, kMagic, sizeof kMagic);
        start.header.tag = tag_;
        std::memcpy(start.header.identity, identity_.constData(), kIdentitySize);
        noting_ = Write(&start, sizeof start, 0);
    } else {
        noting_ = Write(&record, sizeof record, sizeof(Header) + records_ * sizeof(Record));
    }
    // A note that failed ends the notes of this journal: the records before it still hold.
    if (noting_) ++records_;
}

bool Writer::Write(const void* bytes, std::size_t size, std::int64_t at) {
    if (file_ < 0) {
        const QString where = Folder();
        if (where.isEmpty()) return false;
        const QByteArray path = QFile::encodeName(where) + '/' + kNamePrefix + name_.c_str();
        file_ = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (file_ < 0) return false;
    }
    return ::pwrite(file_, bytes, size, at) == ssize_t(size);
}

bool KilledRunWrites::Wrote(std::int64_t offset, QByteArrayView page) const {
    const std::size_t hash = PageHash(page.data(), page.size());
    const auto [first, last] = pages_.equal_range(offset);
    for (auto it = first; it != last; ++it)
        if (it->second.first == page.size() && it->second.second == hash) return true;
    return false;
}

void KilledRunWrites::Add(std::int64_t offset, int size, std::size_t hash) {
    pages_.emplace(offset, std::pair{size, hash});
}

std::optional<KilledRunWrites> FindKilledRunWrites(const QByteArray& identity) {
    for (const QString& run : DeadRunFolders()) {
        const QDir notes(run);
        for (const QString& name : notes.entryList({QString::fromLatin1(kNamePrefix) + u'*'},
                                                   QDir::Files | QDir::NoSymLinks)) {
            QFile file(notes.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            if (std::optional<KilledRunWrites> writes = ReadNotes(file.readAll(), identity))
                return writes;
        }
    }
    return std::nullopt;
}

}  // namespace platform::journal_notes

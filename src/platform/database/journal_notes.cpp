#include "platform/database/journal_notes.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/database/run_folder.h"

namespace platform::database::journal_notes {
namespace {

// The notes' file: this header, then one record for each change, in order. A record carries its
// journal's tag: what follows the last of them is left from an earlier job.
constexpr char kMagic[8] = {'T', 'W', 'J', 'N', 'O', 'T', 'E', '2'};
constexpr char kNamePrefix[] = "journal-";
constexpr int kBootIdSize = 36;

// A file as the notes hold it: which file, its length and its version.
struct NotedFile {
    std::uint64_t device;
    std::uint64_t inode;
    std::int64_t size;
    Version version;
};

struct Header {
    char magic[8];
    std::uint64_t tag;
    char identity[kIdentitySize];
    char boot[kBootIdSize];
    char unused[4];
    NotedFile before;
};

struct Record {
    std::uint64_t tag;
    std::int64_t offset;
    std::uint64_t hash;
    std::int32_t length;
    std::int32_t unused;
    NotedFile after;
};

static_assert(sizeof(Header) == 112 && sizeof(Record) == 72);

NotedFile Noted(const FileIdentity& file) {
    return {file.device, file.inode, file.size.value_or(-1), file.version.value_or(Version{})};
}

FileIdentity Identity(const NotedFile& file) {
    FileIdentity identity;
    identity.exists = true;
    identity.device = file.device;
    identity.inode = file.inode;
    identity.size = file.size;
    identity.version = file.version;
    return identity;
}

// Which boot of the machine this is; empty where the system does not say, and then nothing is
// noted.
const QByteArray& BootId() {
    static const QByteArray boot = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        const QByteArray id = file.open(QIODevice::ReadOnly) ? file.read(kBootIdSize) : "";
        return id.size() == kBootIdSize ? id : QByteArray();
    }();
    return boot;
}

std::mutex folderMutex;
QString folder;

QString Folder() {
    const std::lock_guard lock(folderMutex);
    return folder;
}

// Each journal of this process gets a tag no other has.
std::atomic<std::uint32_t> journalsNoted{0};

// The run that the notes in `bytes` tell of, when they are this boot's notes of the journal
// `identity`.
std::optional<KilledRun> ReadNotes(const QByteArray& bytes, const QByteArray& identity) {
    Header header;
    if (bytes.size() < qsizetype(sizeof header)) return std::nullopt;
    std::memcpy(&header, bytes.constData(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        QByteArrayView(header.identity, kIdentitySize) != identity || BootId().isEmpty() ||
        QByteArrayView(header.boot, kBootIdSize) != BootId())
        return std::nullopt;
    KilledRun run;
    run.Begin(Identity(header.before));
    for (qsizetype at = sizeof header; at + qsizetype(sizeof(Record)) <= bytes.size();
         at += sizeof(Record)) {
        Record record;
        std::memcpy(&record, bytes.constData() + at, sizeof record);
        if (record.tag != header.tag) break;
        run.Add(record.offset, record.length, record.hash, Identity(record.after));
    }
    return run;
}

}  // namespace

void KeepIn(const QString& where) {
    const std::lock_guard lock(folderMutex);
    folder = where;
}

std::uint64_t PageHash(const void* bytes, std::size_t size) {
    // FNV-1a over eight bytes at a time: fixed for good, as notes outlive the build that wrote
    // them, and fast enough to hash every page a job writes.
    constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t hash = 0xcbf29ce484222325;
    const auto* at = static_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, at + i, 8);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) hash = (hash ^ at[i]) * kPrime;
    return hash;
}

Writer::~Writer() {
    if (file_ >= 0) ::close(file_);
}

void Writer::JournalWritten(const void* bytes, int size, std::int64_t offset) {
    if (offset != 0 || size < kIdentityOffset + kIdentitySize || BootId().isEmpty()) return;
    identity_ = QByteArray(static_cast<const char*>(bytes) + kIdentityOffset, kIdentitySize);
    std::uint32_t sums = 0;
    std::memcpy(&sums, identity_.constData(), sizeof sums);
    tag_ = (std::uint64_t(++journalsNoted) << 32) | sums;
    records_ = 0;
    noting_ = true;
}

void Writer::Changing(const FileIdentity& before, std::int64_t offset, int length,
                      std::uint64_t hash, const FileIdentity& after) {
    if (!noting_) return;
    const Record record{tag_, offset, hash, length, 0, Noted(after)};
    if (records_ == 0) {
        // The header goes with the first record: a job's first change costs one write, as the
        // rest.
        struct {
            Header header;
            Record first;
        } start{{}, record};
        std::memcpy(start.header.magic, kMagic, sizeof kMagic);
        start.header.tag = tag_;
        std::memcpy(start.header.identity, identity_.constData(), kIdentitySize);
        std::memcpy(start.header.boot, BootId().constData(), kBootIdSize);
        start.header.before = Noted(before);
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

bool KilledRun::Wrote(std::int64_t offset, QByteArrayView page) const {
    const std::uint64_t hash = PageHash(page.data(), page.size());
    const auto [first, last] = hashes_.equal_range(offset);
    for (auto it = first; it != last; ++it)
        if (it->second == hash) return true;
    return false;
}

void KilledRun::Add(std::int64_t offset, int length, std::uint64_t hash,
                    const FileIdentity& after) {
    if (length > 0) {
        hashes_.emplace(offset, hash);
        offsets_[offset] = length;
    }
    lastPage_ = length > 0 ? offset : -1;
    beforeLast_ = std::exchange(left_, after);
}

std::optional<KilledRun> FindKilledRun(const QByteArray& identity) {
    for (const QString& run : DeadRunFolders()) {
        const QDir notes(run);
        for (const QString& name : notes.entryList({QString::fromLatin1(kNamePrefix) + u'*'},
                                                   QDir::Files | QDir::NoSymLinks)) {
            QFile file(notes.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            if (std::optional<KilledRun> killed = ReadNotes(file.readAll(), identity))
                return killed;
        }
    }
    return std::nullopt;
}

}  // namespace platform::database::journal_notes

#include "platform/database/journal_notes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstring>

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
    return {true, file.device, file.inode, file.size, file.version};
}

// Which boot of the machine this is; where the system does not say, nothing is noted.
const QByteArray& BootId() {
    static const QByteArray boot = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        const QByteArray id = file.open(QIODevice::ReadOnly) ? file.read(kBootIdSize) : "";
        return id.size() == kBootIdSize ? id : QByteArray();
    }();
    return boot;
}

QString folder;

constexpr std::size_t kFirstMapping = 64 * 1024;  // doubled each time it is full

// Stores a tag so that whatever was stored before it is there first for whoever reads the file.
void Store(std::uint64_t& tag, std::uint64_t value) {
    std::atomic_ref<std::uint64_t>(tag).store(value, std::memory_order_release);
}

// Each journal of this process gets a tag no other has.
std::atomic<std::uint32_t> journalsNoted{0};

// The run the notes in `bytes` tell of, when they are this boot's notes of the journal `identity`.
std::optional<KilledRun> ReadNotes(const QByteArray& bytes, const QByteArray& identity) {
    Header header;
    if (bytes.size() < qsizetype(sizeof header)) return std::nullopt;
    std::memcpy(&header, bytes.constData(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        QByteArrayView(header.identity, kIdentitySize) != identity || BootId().isEmpty() ||
        QByteArrayView(header.boot, kBootIdSize) != BootId())
        return std::nullopt;
    KilledRun run;
    run.left = run.beforeLast = Identity(header.before);
    for (qsizetype at = sizeof header; at + qsizetype(sizeof(Record)) <= bytes.size();
         at += sizeof(Record)) {
        Record record;
        std::memcpy(&record, bytes.constData() + at, sizeof record);
        if (record.tag != header.tag) break;
        if (record.length > 0) {
            run.hashes.emplace(record.offset, record.hash);
            run.lengths[record.offset] = record.length;
        }
        run.lastPage = record.length > 0 ? record.offset : -1;
        run.beforeLast = std::exchange(run.left, Identity(record.after));
    }
    return run;
}

}  // namespace

void KeepIn(const QString& where) {
    folder = where;
}

std::uint64_t PageHash(const void* bytes, std::size_t size) {
    // Four lanes of multiply and rotate over eight bytes each, folded at the end: fixed for good,
    // as notes outlive the build that wrote them, and fast enough to hash every page a job writes.
    constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15;
    const auto mix = [](std::uint64_t lane, std::uint64_t word) {
        lane = (lane ^ word) * kPrime;
        return lane ^ (lane >> 29);
    };
    const auto* at = static_cast<const unsigned char*>(bytes);
    const auto word = [at](std::size_t i) {
        std::uint64_t value;
        std::memcpy(&value, at + i, sizeof value);
        return value;
    };
    std::uint64_t a = size, b = kPrime, c = ~size, d = kPrime ^ size;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        a = mix(a, word(i));
        b = mix(b, word(i + 8));
        c = mix(c, word(i + 16));
        d = mix(d, word(i + 24));
    }
    for (; i < size; ++i) a = mix(a, at[i]);
    return mix(mix(a, b), mix(c, d));
}

Writer::~Writer() {
    if (map_) ::munmap(map_, mapped_);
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
    const std::size_t at = sizeof(Header) + records_ * sizeof(Record);
    if (!Mapped(at + sizeof(Record))) {
        noting_ = false;  // the records before it still hold
        return;
    }
    auto* header = reinterpret_cast<Header*>(map_);
    auto* record = reinterpret_cast<Record*>(map_ + at);
    // A run may be killed between any two stores: each part counts only once its tag is stored,
    // last, so that no part ever pairs with another journal's.
    if (records_ == 0) {
        Store(header->tag, 0);
        std::memcpy(header->magic, kMagic, sizeof kMagic);
        std::memcpy(header->identity, identity_.constData(), kIdentitySize);
        std::memcpy(header->boot, BootId().constData(), kBootIdSize);
        header->before = Noted(before);
    }
    *record = Record{0, offset, hash, length, 0, Noted(after)};
    Store(record->tag, tag_);
    if (records_ == 0) Store(header->tag, tag_);
    ++records_;
}

bool Writer::Mapped(std::size_t size) {
    if (size <= mapped_) return true;
    const std::size_t wanted = std::max<std::size_t>(2 * mapped_, std::max(size, kFirstMapping));
    if (file_ < 0) {
        if (folder.isEmpty()) return false;
        const QByteArray path = QFile::encodeName(folder) + '/' + kNamePrefix + name_.c_str();
        file_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (file_ < 0) return false;
    }
    if (::ftruncate(file_, off_t(wanted)) != 0) return false;
    void* map = ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_SHARED, file_, 0);
    if (map == MAP_FAILED) return false;
    if (map_) ::munmap(map_, mapped_);
    map_ = static_cast<char*>(map);
    mapped_ = wanted;
    return true;
}

bool KilledRun::Wrote(std::int64_t offset, QByteArrayView page) const {
    const std::uint64_t hash = PageHash(page.data(), page.size());
    const auto [first, last] = hashes.equal_range(offset);
    return std::any_of(first, last, [hash](const auto& noted) { return noted.second == hash; });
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

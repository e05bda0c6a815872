#include "platform/database/journal_notes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/database/run_folder.h"

namespace platform::database::journal_notes {
namespace {

// The notes' file: this header, then a record for each change, in order, counting only within the
// header's count, stored after it; each part's sum takes in its journal's tag, pairing no other.
constexpr char kMagic[8] = {'T', 'W', 'J', 'N', 'O', 'T', 'E', '3'};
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
    char identity[kIdentitySize];
    NotedFile before;
    std::uint64_t tag;
    std::uint64_t sum;       // of all the above
    std::uint64_t counted;   // the records' count, high half, and its sum, low half
    char boot[kBootIdSize];  // told apart from this boot's own without a sum
    char unused[4];
};

struct Record {
    std::int64_t offset;
    std::uint64_t hash;
    std::int32_t length;
    std::int32_t unused;
    NotedFile after;
    std::uint64_t sum;  // of all the above and the tag
};

static_assert(sizeof(Header) == 128 && sizeof(Record) == 72);

NotedFile Noted(const FileDescription& file) {
    return {file.device, file.inode, file.size.value_or(-1), file.version.value_or(Version{})};
}

FileDescription Description(const NotedFile& file) {
    return {true, file.device, file.inode, file.size, file.version};
}

// The sum of the `size` bytes at `bytes`, taken with `tag`.
std::uint64_t Sum(const void* bytes, std::size_t size, std::uint64_t tag) {
    return PageHash(bytes, size) ^ (tag * 0x9e3779b97f4a7c15);
}

std::uint64_t Counted(std::uint32_t count, std::uint64_t tag) {
    return std::uint64_t(count) << 32 | std::uint32_t(Sum(&count, sizeof count, tag));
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

// Stores `value` so that whatever was stored before it is there first for whoever reads the file.
void Store(std::uint64_t& word, std::uint64_t value) {
    std::atomic_ref<std::uint64_t>(word).store(value, std::memory_order_release);
}

// Each journal of this process gets a tag no other has.
std::atomic<std::uint32_t> journalsNoted{0};

// The run the notes in `bytes` tell of, when they are this boot's whole notes of `identity`.
std::optional<KilledRun> ReadNotes(const QByteArray& bytes, const QByteArray& identity) {
    Header header;
    if (bytes.size() < qsizetype(sizeof header) || BootId().isEmpty()) return std::nullopt;
    std::memcpy(&header, bytes.constData(), sizeof header);
    const std::uint32_t count = header.counted >> 32;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        header.sum != Sum(&header, offsetof(Header, sum), header.tag) ||
        header.counted != Counted(count, header.tag) ||
        QByteArrayView(header.identity, kIdentitySize) != identity ||
        QByteArrayView(header.boot, kBootIdSize) != BootId() ||
        bytes.size() < qsizetype(sizeof header + count * sizeof(Record)))
        return std::nullopt;
    KilledRun run;
    run.made = run.last.after = Description(header.before);
    for (std::uint32_t n = 0; n < count; ++n) {
        Record record;
        std::memcpy(&record, bytes.constData() + sizeof header + n * sizeof record, sizeof record);
        if (record.sum != Sum(&record, offsetof(Record, sum), header.tag)) return std::nullopt;
        if (run.last.length > 0) run.pages[run.last.offset] = {run.last.length, run.last.hash};
        run.made = run.last.after;
        run.last = {record.offset, record.length, record.hash, Description(record.after)};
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

void Writer::Changing(const FileDescription& before, std::int64_t offset, int length,
                      std::uint64_t hash, const FileDescription& after) {
    if (!noting_) return;
    const std::size_t at = sizeof(Header) + records_ * sizeof(Record);
    if (!Mapped(at + sizeof(Record))) return GiveUp();
    auto* header = reinterpret_cast<Header*>(map_);
    // A run may be killed between any two stores: the header counts once its sum is stored, a
    // record once the count that takes it in is.
    if (records_ == 0) {
        Store(header->counted, 0);
        Store(header->sum, 0);
        std::memcpy(header->magic, kMagic, sizeof kMagic);
        std::memcpy(header->identity, identity_.constData(), kIdentitySize);
        std::memcpy(header->boot, BootId().constData(), kBootIdSize);
        header->before = Noted(before);
        header->tag = tag_;
        Store(header->sum, Sum(header, offsetof(Header, sum), tag_));
    }
    auto* record = reinterpret_cast<Record*>(map_ + at);
    *record = Record{offset, hash, length, 0, Noted(after), 0};
    record->sum = Sum(record, offsetof(Record, sum), tag_);
    Store(header->counted, Counted(++records_, tag_));
}

void Writer::GiveUp() {
    noting_ = false;
    if (mapped_ >= sizeof(Header)) Store(reinterpret_cast<Header*>(map_)->counted, ~0ull);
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
    // Room taken first: a mapped page the file system cannot give kills instead of failing.
    if (::posix_fallocate(file_, 0, off_t(wanted)) != 0) return false;
    void* map = ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_SHARED, file_, 0);
    if (map == MAP_FAILED) return false;
    if (map_) ::munmap(map_, mapped_);
    map_ = static_cast<char*>(map);
    mapped_ = wanted;
    return true;
}

std::optional<KilledRun> FindKilledRun(const QByteArray& identity) {
    std::optional<KilledRun> killed;
    ReadDeadRunsFiles(QString::fromLatin1(kNamePrefix), [&](const QByteArray& notes) {
        return (killed = ReadNotes(notes, identity)).has_value();
    });
    return killed;
}

}  // namespace platform::database::journal_notes

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

// What the program notes in its run folder as its jobs write a database file: which journal
// stands beside the file, and each page written into the file while it stands, noted before the
// page is written. When the program is killed inside a commit, its journal cannot be told by its
// header from a journal left beside a copy of the file one commit on; the next start reads the
// dead run's notes instead, and knows the journal for the file's own where the file holds what
// that run wrote, without checking the whole file. Notes are never synced: a note lost with the
// machine's power leaves the journal to be judged as any other.
namespace platform::journal_notes {

// Where the bytes that tell one journal from every other lie in its first header: the library's
// random start of its sums, the file's length before the job, the sector and page sizes.
constexpr int kIdentityOffset = 12;
constexpr int kIdentitySize = 16;

// Where the notes of this process go from now on: its run folder; none while empty.
void KeepIn(const QString& folder);

// The hash by which a page written is noted and known again.
std::size_t PageHash(const void* bytes, std::size_t size);

// The notes of one database file of this process: written by the one connection that holds the
// file's write lock, so never by two at once.
class Writer {
  public:
    // `name`: the notes' file name in the folder, one for each database file of the run.
    explicit Writer(std::string name) : name_(std::move(name)) {}
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // A journal was opened for a job: nothing is noted until its first header is written.
    void JournalOpened() { noting_ = false; }
    // `size` bytes were written into the journal at `offset`: its first header names it.
    void JournalWritten(const void* bytes, int size, std::int64_t offset);
    // A page is about to go into the database file at `offset`.
    void PageWriting(std::int64_t offset, int size, std::size_t hash);
    // The journal was closed: its job is over.
    void JournalClosed() { noting_ = false; }

  private:
    bool Write(const void* bytes, std::size_t size, std::int64_t at);

    std::string name_;
    int file_ = -1;
    bool noting_ = false;
    std::uint64_t tag_ = 0;  // the journal's own: this process's count of journals, and its sums'
    QByteArray identity_;
    std::int64_t records_ = 0;  // noted for this journal; the header goes with the first
};

// What a run that is gone noted of the pages it wrote into a file while one journal stood.
class KilledRunWrites {
  public:
    // Whether the run wrote `page` at `offset`.
    bool Wrote(std::int64_t offset, QByteArrayView page) const;
    void Add(std::int64_t offset, int size, std::size_t hash);

  private:
    std::unordered_multimap<std::int64_t, std::pair<int, std::size_t>> pages_;
};

// The pages that a run of the program, gone now, noted while the journal whose first header holds
// `identity` (kIdentitySize bytes from kIdentityOffset) stood beside its file; none when no such
// run noted that journal.
std::optional<KilledRunWrites> FindKilledRunWrites(const QByteArray& identity);

}  // namespace platform::journal_notes

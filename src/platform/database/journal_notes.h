#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/database/file_description.h"

// What a job notes in the run folder before each change to a database file: which journal stands
// beside it, the file as the job found it, each change (a page written, the file cut) with the file
// as it leaves it. A start after a kill reads them to know whether the file is the one it left.
//
// The notes' file is mapped: a note costs no system call and outlives a kill. Its room is reserved
// first, so a full temporary folder stops the notes, never the job. Never synced, notes count only
// within the boot that wrote them, and only whole (a sum, their count, their length), else as none.
namespace platform::database::journal_notes {

// Where the bytes that tell one journal from every other lie in its first header: the library's
// random start of its sums, the file's length before the job, the sector and page sizes.
constexpr int kIdentityOffset = 12;
constexpr int kIdentitySize = 16;

// Where this process's notes go from now on (none while empty), in the connections' thread.
void KeepIn(const QString& folder);

// The hash by which a page written is noted and known again, by whichever build reads the notes.
std::uint64_t PageHash(const void* bytes, std::size_t size);

// The notes of one database file, written under its write lock, so never by two at once.
class Writer {
  public:
    // `name`: the notes' file name in the run folder.
    explicit Writer(std::string name) : name_(std::move(name)) {}
    ~Writer();
    Q_DISABLE_COPY(Writer)

    // Another journal was opened, or the job's closed: nothing is noted until one's header is.
    void ForgetJournal() { noting_ = false; }
    // `size` bytes were written into the journal at `offset`: its first header names it.
    void JournalWritten(const void* bytes, int size, std::int64_t offset);
    // The file, as `before` describes it, is about to take a page of `length` bytes hashed `hash`
    // at `offset` (a length of 0: to be cut to `offset` bytes), which leaves it as `after`.
    void Changing(const FileDescription& before, std::int64_t offset, int length,
                  std::uint64_t hash, const FileDescription& after);

  private:
    // Whether the notes' file is mapped for `size` bytes, its room reserved; made or grown if not.
    bool Mapped(std::size_t size);
    // The notes of this journal can no longer be whole: they are made to count as none.
    void GiveUp();

    std::string name_;
    int file_ = -1;
    char* map_ = nullptr;
    std::size_t mapped_ = 0;
    bool noting_ = false;
    std::uint64_t tag_ = 0;  // the journal's own: this process's count of journals, and its sums'
    QByteArray identity_;
    std::uint32_t records_ = 0;  // noted for this journal; the header goes with the first
};

// What a run that is gone noted of its job while one journal stood beside its file: every change
// it made, and its last, which a kill may have cut off before it was made.
struct KilledRun {
    struct Change {
        std::int64_t offset = -1;  // where a page was written, or the file cut to; -1 for none
        int length = 0;            // of the page written; 0 for a cut
        std::uint64_t hash = 0;    // of the page written
        FileDescription after;     // the file as the change leaves it
    };
    FileDescription made;  // the file as every change but the last left it
    Change last;
    // The hash of what every change but the last wrote last at each offset, and its length.
    std::unordered_map<std::int64_t, std::pair<int, std::uint64_t>> pages;
};

// What a run of the program, gone now, noted whole in this boot while the journal whose first
// header holds `identity` stood beside its file; nothing when no such run noted that journal.
std::optional<KilledRun> FindKilledRun(const QByteArray& identity);

}  // namespace platform::database::journal_notes

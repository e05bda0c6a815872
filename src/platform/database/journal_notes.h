#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/database/file_identity.h"

// What the program notes in its run folder as a job changes a database file: which journal stands
// beside the file, the file as the job found it, and each change (a page written, the file cut
// short) with the file as that change leaves it, noted before the change is made. The notes' file
// is mapped into memory: a note costs no system call, and stays with the system when the run is
// killed. A start after
// the program was killed inside a job reads the notes of the run that is gone, and knows whether
// the file at the path is the one that run left (journal_verdict.h).
//
// Notes are never synced: they count only within the boot that wrote them, where every process
// sees the file and the notes as the run left them. After a crash or a power cut either may have
// lost what the other kept, so the notes of another boot decide nothing.
namespace platform::database::journal_notes {

// Where the bytes that tell one journal from every other lie in its first header: the library's
// random start of its sums, the file's length before the job, the sector and page sizes.
constexpr int kIdentityOffset = 12;
constexpr int kIdentitySize = 16;

// Where the notes of this process go from now on: its run folder; none while empty.
void KeepIn(const QString& folder);

// The hash by which a page written is noted and known again, by whichever build of the program
// reads the notes.
std::uint64_t PageHash(const void* bytes, std::size_t size);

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
    // The file, as `before` describes it, is about to take a page of `length` bytes hashed `hash`
    // at `offset` (a length of 0: to be cut to `offset` bytes), which leaves it as `after`.
    void Changing(const FileIdentity& before, std::int64_t offset, int length, std::uint64_t hash,
                  const FileIdentity& after);
    // The journal was closed: its job is over.
    void JournalClosed() { noting_ = false; }

  private:
    // Whether the notes' file is mapped for at least `size` bytes, made or grown when not.
    bool Mapped(std::size_t size);

    std::string name_;
    int file_ = -1;
    char* map_ = nullptr;
    std::size_t mapped_ = 0;
    bool noting_ = false;
    std::uint64_t tag_ = 0;  // the journal's own: this process's count of journals, and its sums'
    QByteArray identity_;
    std::int64_t records_ = 0;  // noted for this journal; the header goes with the first
};

// What a run that is gone noted of its job while one journal stood beside its file.
class KilledRun {
  public:
    // The file as the run left it: after its last noted change, or before it, when the run was
    // killed before it made the change.
    const FileIdentity& Left() const { return left_; }
    const FileIdentity& BeforeLast() const { return beforeLast_; }
    // Whether the run wrote `page` at `offset`.
    bool Wrote(std::int64_t offset, QByteArrayView page) const;
    // Every offset at which the run wrote a page, with the page's length.
    const std::unordered_map<std::int64_t, int>& Offsets() const { return offsets_; }
    // Where the run's last noted change wrote a page, which it may have been killed before
    // writing; -1 when that change was no page.
    std::int64_t LastPageWritten() const { return lastPage_; }

    void Add(std::int64_t offset, int length, std::uint64_t hash, const FileIdentity& after);
    void Begin(const FileIdentity& before) { left_ = beforeLast_ = before; }

  private:
    FileIdentity left_;
    FileIdentity beforeLast_;
    std::unordered_multimap<std::int64_t, std::uint64_t> hashes_;
    std::unordered_map<std::int64_t, int> offsets_;
    std::int64_t lastPage_ = -1;
};

// What a run of the program, gone now, noted in this boot while the journal whose first header
// holds `identity` (kIdentitySize bytes from kIdentityOffset) stood beside its file; nothing when
// no such run noted that journal.
std::optional<KilledRun> FindKilledRun(const QByteArray& identity);

}  // namespace platform::database::journal_notes

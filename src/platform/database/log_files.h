#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/database/view.h"

// What the library's two logs hold, read as the library reads them when it plays one into a file.
namespace platform::database::log_files {

// A rollback journal: the file's length and page size before the job, the pages it saved, and
// the file's header among them when the job changed it.
struct Journal {
    view::Overlay saved;
    std::optional<QByteArray> header;  // the first kFileHeaderSize bytes of page 1
    QByteArray identity;               // what tells this journal from every other one
};

constexpr int kFileHeaderSize = 100;

// Whether the journal at `log` holds anything the library would play: a finished first header.
bool StartsAJournal(const QString& log);

// Walks the journal's segments and page records as the library plays them, each record's sum
// checked: `saved` lists the pages the library would play. A first header the library would
// refuse leaves the page size 0, which no file has. Nothing when it cannot be read.
std::optional<Journal> ReadJournal(const QString& log);

// The pages the write-ahead log at `log` holds for its file: the frames up to the last whole
// transaction whose salts and sums hold. No pages when it holds no whole transaction; nothing
// when it is no log the library would read.
std::optional<view::Overlay> ReadWriteAheadLog(const QString& log);

// Whether the file at `path` holds, where `pages` lays a page, that very page already.
bool HoldsAlready(const QString& path, const view::Overlay& pages);

}  // namespace platform::database::log_files

#pragma once

#include <QString>
#include <optional>

#include "platform/database/file_description.h"
#include "platform/prompts.h"

// Why db.db could not serve the windows at the last look at it, kept until what stands at its
// path, or in its folder, changes: a window's database commands answer from it instead of
// opening the file again at every row or keystroke.
namespace database_verdict {

// The answer of a window's database commands while no file stands at the path.
inline const QString kMissingRefusal = QStringLiteral("缺失数据库文件的情况下，本功能暂时被禁用！");

// What stands at db.db's path, and the folder beside it (a log, its permissions).
struct PathStamps {
    QString path;
    platform::database::FileDescription file;
    platform::database::FileDescription folder;

    static PathStamps Now();
    // Whether nothing at all was done at the path or to its folder between this look and `later`.
    bool Same(const PathStamps& later) const;
};

// The answer of the commands while the file cannot serve.
struct Refusal {
    QString text;
    platform::Icon icon = platform::Icon::Information;
};

// One look at the file (an open and its checks). Unless it refuses the file, its end forgets
// the last verdict; a refusal becomes the verdict, trusted only while the path stays as the
// look found it from its start to its end.
class Look {
  public:
    Look() : before_(PathStamps::Now()) {}
    ~Look();
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;

    // The file cannot serve: the database commands answer `refusal`.
    void Refuse(Refusal refusal) { refusal_ = std::move(refusal); }

  private:
    PathStamps before_;
    std::optional<Refusal> refusal_;
};

// Whether the last look refused the file and nothing changed at its path since.
bool Stands();

// Tells a database command's refusal: the last look's, or the missing-file answer while no
// file stands at the path.
void TellRefusal();

}  // namespace database_verdict

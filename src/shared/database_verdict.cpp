/*
 * Keeps one verdict for the whole program in a function-local optional. Each Look stamps the
 * database path and its folder when it is made; when it ends, it either forgets the verdict or
 * stores its refusal with those first stamps. Stands and TellRefusal read that verdict.
 */
#include "shared/database_verdict.h"

#include <QFileInfo>

#include "shared/shared_connection.h"

namespace database_verdict {
namespace {

struct Verdict {
    Refusal refusal;
    // What the refused path looked like when the look began.
    PathStamps stamps;
    // Whether the path stayed so until the look ended; else the next use looks again.
    bool trusted = false;
};

std::optional<Verdict>& Kept() {
    static std::optional<Verdict> kept;
    return kept;
}

}  // namespace

PathStamps PathStamps::Now() {
    const QString path = DatabasePath();
    using platform::database::LastChange;
    return {path, platform::database::Describe(path, LastChange::Asked),
            platform::database::Describe(QFileInfo(path).absolutePath(), LastChange::Asked)};
}

bool PathStamps::Same(const PathStamps& later) const {
    using platform::database::Change;
    using platform::database::Compare;
    return path == later.path && Compare(file, later.file) == Change::None &&
           Compare(folder, later.folder) == Change::None;
}

Look::~Look() {
    if (!refusal_) {
        Kept().reset();
        return;
    }
    // The stamps taken at the start are compared with those of now: any change while the look ran
    // leaves the verdict untrusted.
    const bool unchanged = before_.Same(PathStamps::Now());
    Kept() = Verdict{std::move(*refusal_), before_, unchanged};
}

bool Stands() {
    return Kept() && Kept()->trusted && Kept()->stamps.Same(PathStamps::Now());
}

void TellRefusal() {
    const QString path = DatabasePath();
    Refusal refusal{kMissingRefusal, platform::Icon::Information};
    // The kept refusal is told only for the same path while a file stands there; otherwise the
    // missing-file answer is told.
    if (Kept() && Kept()->stamps.path == path && QFileInfo::exists(path)) refusal = Kept()->refusal;
    platform::ThePrompts().MessageBox(refusal.text, QStringLiteral("提示"), platform::Buttons::Ok,
                                      refusal.icon);
}

}  // namespace database_verdict

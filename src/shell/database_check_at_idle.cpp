#include "shell/database_check_at_idle.h"

#include <QDir>
#include <QTimer>
#include <utility>

#include "platform/prompts.h"
#include "shared/shared_connection.h"
#include "shell/database_bootstrap.h"

DatabaseCheckAtIdle::DatabaseCheckAtIdle(QObject* parent, CheckAtIdlePace pace)
    : QObject(parent), pace_(std::move(pace)) {}

void DatabaseCheckAtIdle::Begin() {
    if (std::exchange(begun_, true)) return;
    QTimer::singleShot(pace_.afterStart, this, &DatabaseCheckAtIdle::Start);
}

void DatabaseCheckAtIdle::Start() {
    // The outcome comes from the check's thread: it is told from the window's.
    const auto tell = [this] {
        QMetaObject::invokeMethod(this, &DatabaseCheckAtIdle::Tell, Qt::QueuedConnection);
    };
    check_ = std::make_unique<platform::FullCheck>(DatabasePath(), tell, pace_.check);
}

void DatabaseCheckAtIdle::Tell() {
    // A file that was sound, or could not be checked, says nothing: the user has nothing to do.
    if (!check_ || check_->Result() != platform::FullCheck::Outcome::Damaged) return;
    const QString findings = check_->Findings().section(u'\n', 0, 4);
    check_.reset();  // told once, whatever the box's own event loop runs meanwhile
    // The library's findings say where, in its own words: a detail after the user's.
    platform::ThePrompts().MessageBox(
        QStringLiteral("数据库文件已损坏：\r\n%1\r\n\r\n"
                       "其中有些关键词可能读不出、读错或重复保存。退出软件后，")
                .arg(QDir::toNativeSeparators(DatabasePath())) +
            DamagedFileAdvice() + QStringLiteral("\r\n\r\n详细信息：\r\n") + findings,
        QStringLiteral("警告"), platform::Buttons::Ok, platform::Icon::Critical);
}

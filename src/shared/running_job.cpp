/*
 * Keeps the running jobs as a stack: each Running links to the one before it, and a file-level
 * pointer holds the innermost one.
 */
#include "shared/running_job.h"

#include "platform/prompts.h"
#include "shared/shared_connection.h"

namespace jobs {
namespace {

Running* innermost = nullptr;

}  // namespace

Running::Running(QString name)
    : name_(std::move(name)), outer_(innermost), onFile_(SharedConnection()) {
    innermost = this;
}

// Pops back to the outer job, so jobs must end in reverse order of start.
Running::~Running() {
    innermost = outer_;
}

bool AnyRunning() {
    return innermost != nullptr;
}

bool RefuseStartWhileBusy() {
    if (!innermost) return false;
    // Names the innermost job, the one started last.
    platform::ThePrompts().MessageBox(
        QStringLiteral("“%1”正在进行中，请先暂停它或等它完成，再开始新的任务。")
            .arg(innermost->Name()),
        QStringLiteral("提示"), platform::Buttons::Ok, platform::Icon::Information);
    return true;
}

}  // namespace jobs

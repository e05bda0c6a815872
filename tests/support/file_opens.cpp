/*
 * Counts the kernel's open notices for one file through a nonblocking inotify queue, which is read
 * out on each Count.
 */
#include "support/file_opens.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>

namespace testing_support {

FileOpens::FileOpens(const QString& path) : queue_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (queue_ >= 0)
        watch_ = inotify_add_watch(queue_, QFile::encodeName(path).constData(), IN_OPEN);
}

FileOpens::~FileOpens() {
    if (queue_ >= 0) close(queue_);
}

int FileOpens::Count() {
    alignas(inotify_event) char buffer[4096];
    ssize_t got = 0;
    // The queue is nonblocking, so the loop ends once it is empty. Counts add up over calls, and a
    // failed queue or watch leaves 0.
    while (queue_ >= 0 && (got = read(queue_, buffer, sizeof buffer)) > 0) {
        for (const char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->mask & IN_OPEN) ++count_;
            at += sizeof(inotify_event) + event->len;
        }
    }
    return count_;
}

}  // namespace testing_support

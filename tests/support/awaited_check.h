#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <semaphore>
#include <utility>

#include "platform/database/full_check.h"

namespace testing_support {

// A full check of the file at `path` whose tell of its outcome the test waits for: the check's own
// `done`, which may run `alsoTold` first.
class AwaitedCheck {
  public:
    AwaitedCheck(const QString& path, platform::FullCheckPace pace,
                 std::function<void()> alsoTold = {})
        : alsoTold_(std::move(alsoTold)),
          check_(
              path,
              [this] {
                  if (alsoTold_) alsoTold_();
                  ++tells_;
                  told_.release();
              },
              std::move(pace)) {}

    // Waits until the check has told its outcome, and returns it.
    platform::FullCheck::Outcome Told() {
        told_.acquire();
        told_.release();
        return check_.Result();
    }
    // How many times it told an outcome: once its thread has ended (Stop), all it ever will.
    int Tells() const { return tells_; }
    platform::FullCheck* operator->() { return &check_; }

  private:
    std::function<void()> alsoTold_;
    std::atomic<int> tells_{0};
    std::counting_semaphore<> told_{0};
    platform::FullCheck check_;  // last: its thread runs from here on, and ends before the rest
};

}  // namespace testing_support

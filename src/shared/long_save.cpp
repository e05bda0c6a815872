#include "shared/long_save.h"

#include "platform/wait.h"
#include "shared/busy_indicator.h"
#include "shared/job_progress.h"

LongSave::LongSave(const QString& count, const QString& item)
    : state_(BusyIndicator::Text()),
      count_(JobProgress::CountText()),
      item_(JobProgress::ItemText()) {
    BusyIndicator::Set(BusyIndicator::kRunning);
    JobProgress::Set(count, item);
    // No event is handled while the save runs: the pointer and the panels show now or not at all.
    platform::ShowPendingChanges();
}

LongSave::~LongSave() {
    JobProgress::Set(count_, item_);
    BusyIndicator::Set(state_);
}

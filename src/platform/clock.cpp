#include "platform/clock.h"
#include "platform/replaceable.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace platform {
namespace {

// A local date and the span of the system's clock it holds for.
struct LocalDay {
    QDate date;
    qint64 from = 0;
    qint64 until = 0;
};

class SystemClock final : public Clock {
  public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    qint64 NowMSecs() const override { return QDateTime::currentMSecsSinceEpoch(); }

    // The local date is looked up again (a time-zone lookup) when the day it was read for ends
    // or the clock goes back, and at least once a second, so that a change of the time zone
    // shows within a second as well.
    QDate Today() const override {
        thread_local LocalDay day;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now < day.from || now >= day.until) {
            day.date = QDateTime::fromMSecsSinceEpoch(now).date();
            const qint64 nextDay = QDateTime(day.date.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
            day.from = now;
            day.until = std::min(now + 1000, nextDay);
        }
        return day.date;
    }

    void Idle(std::chrono::milliseconds limit) override {
        // A single-shot timer bounds the sleep; any other event (a network reply, input) ends
        // it early, so the caller re-checks its condition as soon as something happened.
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() != application->thread()) {
            QTimer bound;
            Arm(bound, limit);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return;
        }
        // The windows' thread keeps one timer, set again only when a wait asks for another end:
        // a wait for a page that arrives in pieces sleeps many times towards the same end. Left
        // running after the wait, it only wakes the event loop once more.
        if (!bound_) bound_ = new QTimer(application);
        const auto end = std::chrono::steady_clock::now() + limit;
        if (!bound_->isActive() || end < boundEnd_ - kBoundSlack || end > boundEnd_ + kBoundSlack) {
            Arm(*bound_, limit);
            boundEnd_ = end;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

  private:
    // How far apart two ends may be and still be one: what a time-out counted in whole
    // milliseconds moves by from one sleep to the next.
    static constexpr std::chrono::milliseconds kBoundSlack{1};

    static void Arm(QTimer& bound, std::chrono::milliseconds limit) {
        bound.setSingleShot(true);
        // A coarse timer may fire a few percent late, which would stretch a time-out.
        bound.setTimerType(Qt::PreciseTimer);
        bound.start(limit);
    }

    QPointer<QTimer> bound_;
    std::chrono::steady_clock::time_point boundEnd_;
};

Replaceable<Clock, SystemClock> theClock;

}  // namespace

Clock& TheClock() {
    return theClock.Get();
}

Clock* InstallClock(Clock* clock) {
    return theClock.Install(clock);
}

}  // namespace platform

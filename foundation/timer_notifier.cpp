#include "foundation/timer_notifier.h"

#include "platform/engine/time.h"

namespace tumble {

TimerNotifier::TimerNotifier(float duration, bool _repeat)
    : startTime(Time::time()), targetTime(Time::time() + duration), repeat(_repeat) {
    if (repeat) {
        OnTimerDone.Add([this, duration] { SetTimes(duration); });
    } else {
        OnTimerDone.Add([this] { canTriggerEvent = false; });
    }
}

void TimerNotifier::SetTimes(float duration) {
    startTime = Time::time();
    targetTime = startTime + duration;
}

void TimerNotifier::Tick() {
    if (canTriggerEvent && Time::time() >= targetTime) OnTimerDone.Invoke();
}

void TimerNotifier::Tick(float delta) {
    startTime += delta;
    if (!canTriggerEvent || startTime < targetTime) return;
    OnTimerDone.Invoke();
    // Careful: the manager's handler may drop its last reference to this timer; nothing touches it after.
    if (!repeat) DestoryTimer.Invoke(this);
}

void TimerNotifier::Stop() {
    canTriggerEvent = false;
}

}  // namespace tumble

#pragma once

#include <memory>
#include <vector>

#include "foundation/singleton.h"
#include "foundation/timer_notifier.h"

namespace tumble {

// Ticks every timer it made once per frame with the frame's scaled delta, in creation order, and forgets a
// one-shot timer once it has fired. Stopped timers stay in the list and keep being ticked without firing.
// A pass ticks exactly the timers listed when it began, each once, whatever the handlers add or remove.
class TimerNotifierManager : public Singleton<TimerNotifierManager> {
public:
    TimerNotifierManager() = default;

    // The timer stays alive while the list or the caller holds it.
    std::shared_ptr<TimerNotifier> CreateTimerNotifier(float _duration, bool _repeat);
    void RemoveTimerNotifier(TimerNotifier* _timer);  // nothing for null or a timer not in the list

    std::vector<std::shared_ptr<TimerNotifier>> timerList;

protected:
    void OnFrame() override;

private:
    // The timers of the running pass; a member so that a pass allocates nothing once it has grown.
    std::vector<std::shared_ptr<TimerNotifier>> pass_;
};

}  // namespace tumble

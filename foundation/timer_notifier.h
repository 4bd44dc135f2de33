#pragma once

#include "platform/core/event.h"

namespace tumble {

// Raises OnTimerDone once a duration of scaled game time has passed: once, or every period for a repeating
// timer. The owner polls it, either with Tick() every frame or through TimerNotifierManager (Tick(delta)).
//
// The constructor subscribes the timer's own first handler, so owners' handlers run after it in the same
// firing: a one-shot timer has then already spent itself, a repeating one has started its next period of
// the constructor's duration from now. That handler holds the timer's address: timers neither copy nor move.
class TimerNotifier {
public:
    explicit TimerNotifier(float duration, bool _repeat = false);
    TimerNotifier(const TimerNotifier&) = delete;
    TimerNotifier& operator=(const TimerNotifier&) = delete;

    Event<> OnTimerDone;
    // Raised with the timer after a one-shot timer fired in Tick(delta); the pointer is valid for the call.
    Event<TimerNotifier*> DestoryTimer;
    float startTime;   // the running time: the creation time plus every delta given to Tick(delta)
    float targetTime;  // the time at which the timer is due
    bool repeat;
    bool canTriggerEvent = true;  // false once stopped or spent; nothing sets it back

    // Restarts from now; does not re-enable a stopped or spent timer.
    void SetTimes(float duration);
    // The owner's poll: fires when armed and the game time has reached targetTime (startTime is not used).
    void Tick();
    // The manager's poll: adds delta to startTime, even when disarmed, then fires when armed and startTime
    // has reached targetTime; a one-shot timer then raises DestoryTimer.
    void Tick(float delta);
    void Stop();  // never fires again
};

}  // namespace tumble

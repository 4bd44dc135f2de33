#pragma once

namespace tumble::detail {

// Class-level state (static members and function-local statics that hold game state: the event bus, pools,
// singleton instances, published input, registries of managers) lives as long as the process, so what one
// run of the game leaves there the next run finds. Each owner registers once how to put its state back as a
// fresh process has it: a class from a static initialiser in its own file (TUMBLE_STATIC_RESET), a class
// template at first use (RegisterStaticResetOnce). ResetStaticState() runs every reset, latest first.
//
// Careful: call it only while no Engine runs (the test harness does, between cases). A reset frees what the
// state owns and forgets what it refers to; a live scene could still point at either. The object table is
// never reset: its generations are what keep old Refs empty.
using StaticReset = void (*)();

// Returns true, so that a static initialiser can call it; a reset registered twice runs once.
bool RegisterStaticReset(StaticReset reset);

template <StaticReset Reset>
void RegisterStaticResetOnce() {
    [[maybe_unused]] static const bool registered = RegisterStaticReset(Reset);
}

void ResetStaticState();

}  // namespace tumble::detail

#define TUMBLE_STATIC_RESET_CONCAT2(a, b) a##b
#define TUMBLE_STATIC_RESET_CONCAT(a, b) TUMBLE_STATIC_RESET_CONCAT2(a, b)

// Defines and registers the reset of the class-level state of the file's classes: write it in the class's
// .cpp file, followed by the body, e.g. `TUMBLE_STATIC_RESET { EventMgr::eventHandlerDict.clear(); }`.
#define TUMBLE_STATIC_RESET                                                                                 \
    static void TUMBLE_STATIC_RESET_CONCAT(tumbleStaticReset_, __LINE__)();                                 \
    [[maybe_unused]] static const bool TUMBLE_STATIC_RESET_CONCAT(tumbleStaticResetRegistered_, __LINE__) = \
        ::tumble::detail::RegisterStaticReset(&TUMBLE_STATIC_RESET_CONCAT(tumbleStaticReset_, __LINE__));   \
    static void TUMBLE_STATIC_RESET_CONCAT(tumbleStaticReset_, __LINE__)()

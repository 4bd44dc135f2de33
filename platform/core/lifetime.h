#pragma once

#include <memory>
#include <utility>

namespace tumble {

// The liveness of a value that is not an Object (a stat, a modifier list) and may die with its owner during
// a call out; Objects use Ref instead. It lives exactly as long as the value holding it at this address: a
// copy or a move starts without one of its own, and an assignment keeps the target's.
class Lifetime {
public:
    // Reads false once the value that handed it out is destroyed.
    class Watch {
    public:
        Watch() = default;
        explicit operator bool() const { return !life_.expired(); }

    private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<const void> life) : life_(std::move(life)) {}
        std::weak_ptr<const void> life_;
    };

    Lifetime() = default;
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    Watch Watched() const {
        if (!token_) token_ = std::make_shared<char>();
        return Watch(token_);
    }

private:
    mutable std::shared_ptr<const void> token_;  // made for the first watch
};

}  // namespace tumble

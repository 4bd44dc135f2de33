/*
 * Passes lines from a blocking reader thread to a polling game thread through a mutex-guarded
 * queue. The thread holds its own pointer to the shared state and never touches the Console
 * itself, so a detached reader may outlive the object.
 */
#include "app/console.h"

#include <iostream>

namespace tumble {

Console::Console(std::istream& in) : shared_(std::make_shared<Shared>()), detach_(&in == &std::cin) {
    reader_ = std::thread([shared = shared_, &in] {
        std::string line;
        while (std::getline(in, line)) {
            std::lock_guard lock(shared->mutex);
            shared->lines.push_back(std::move(line));
        }
        std::lock_guard lock(shared->mutex);
        shared->ended = true;
    });
}

Console::~Console() {
    if (detach_) {
        reader_.detach();
    } else {
        reader_.join();
    }
}

std::optional<std::string> Console::Poll() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->lines.empty()) return std::nullopt;
    std::string line = std::move(shared_->lines.front());
    shared_->lines.pop_front();
    return line;
}

bool Console::Closed() {
    std::lock_guard lock(shared_->mutex);
    // Both tests are needed: the stream may have ended while lines still wait for Poll.
    return shared_->ended && shared_->lines.empty();
}

}  // namespace tumble

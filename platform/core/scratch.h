#pragma once

#include <utility>
#include <vector>

namespace tumble {

// A list borrowed for the length of one call from lists kept for reuse, for a call that needs a snapshot
// for a moment (the components of a node, the receivers of an event) and may run again inside itself
// through a hook: each nesting level borrows its own list, so the call allocates only while the kept lists
// grow. Main thread only, like the rest of the runtime.
template <typename T>
class ScratchList {
public:
    ScratchList() {
        std::vector<std::vector<T>>& kept = Kept();
        if (!kept.empty()) {
            items_ = std::move(kept.back());
            kept.pop_back();
        }
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    ~ScratchList() {
        items_.clear();
        try {
            Kept().push_back(std::move(items_));
        } catch (...) {  // out of memory: the list is simply freed
        }
    }

    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }

private:
    static std::vector<std::vector<T>>& Kept() {
        // Never destroyed: an engine torn down during the program's exit may still borrow.
        static auto* kept = new std::vector<std::vector<T>>;
        return *kept;
    }

    std::vector<T> items_;
};

}  // namespace tumble

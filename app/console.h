#pragma once

#include <deque>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tumble {

// The live console of a run (--console): lines typed on an input stream while the frames go, one command a
// line (ParseConsoleLine). A reader thread takes the lines as they come; the game thread picks them up
// between frames, so the game itself stays on one thread.
//
// Careful: a reader blocked on standard input cannot be woken, so at the end of the run that thread is left
// to end with the process (what it shares lives as long as either side holds it); a reader of any other
// stream, which never blocks for long, is joined, so the stream may go once the console went.
class Console {
public:
    explicit Console(std::istream& in);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The next line typed, if one waits.
    std::optional<std::string> Poll();
    // The stream ended (end of file) and every line was taken.
    bool Closed();

private:
    struct Shared {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<Shared> shared_;
    std::thread reader_;
    bool detach_ = false;
};

}  // namespace tumble

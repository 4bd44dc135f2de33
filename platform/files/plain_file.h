#pragma once

#include <cstddef>
#include <filesystem>

namespace tumble {

// A file opened for reading in one call that also proves no symbolic link lies anywhere on its written
// path (the system checks every part as it walks it), so a path written as a root followed by plain names
// lies inside that root without resolving anything. Content loads open every file this way and check only
// what it cannot open with the full ResolvesInside.
class PlainFile {
public:
    enum class State {
        Opened,   // a regular file without a link on the way: `Fd()` and `Size()` are valid
        Missing,  // nothing there, or something that is not a regular file
        Unsure,   // a link on the way, or any other failure: ask the slow way, which says why
    };

    static PlainFile Open(const std::filesystem::path& path);

    PlainFile() = default;
    PlainFile(PlainFile&& other) noexcept;
    PlainFile& operator=(PlainFile&& other) noexcept;
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;
    ~PlainFile();

    State GetState() const { return state_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    size_t Size() const { return size_; }  // at the time it was opened

    // Reads `size` bytes from the start into `out`; false when the file holds fewer or cannot be read.
    bool ReadExactly(char* out, size_t size) const;

private:
    State state_ = State::Unsure;
    int fd_ = -1;
    size_t size_ = 0;
};

}  // namespace tumble

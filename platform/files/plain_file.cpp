#include "platform/files/plain_file.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace tumble {

namespace {

// Kernels before 5.6 have no openat2; once it is known to be missing, every open is Unsure at once.
std::atomic<bool> openat2Missing{false};

int OpenWithoutLinks(const char* path) {
    open_how how{};
    // Non-blocking, so that a FIFO or a device under a content name cannot hang the open; a regular
    // file's reads do not care.
    how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    for (;;) {
        const long fd = ::syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how);
        if (fd >= 0 || errno != EINTR) return static_cast<int>(fd);
    }
}

}  // namespace

PlainFile PlainFile::Open(const std::filesystem::path& path) {
    PlainFile file;
    if (openat2Missing.load(std::memory_order_relaxed)) return file;
    const int fd = OpenWithoutLinks(path.c_str());
    if (fd < 0) {
        if (errno == ENOSYS) openat2Missing.store(true, std::memory_order_relaxed);
        // Careful: ELOOP is a link on the way, which may still lead inside; only a missing part is missing.
        if (errno == ENOENT || errno == ENOTDIR) file.state_ = State::Missing;
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return file;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        file.state_ = State::Missing;
        return file;
    }
    file.state_ = State::Opened;
    file.fd_ = fd;
    file.size_ = static_cast<size_t>(info.st_size);
    return file;
}

PlainFile::PlainFile(PlainFile&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

PlainFile& PlainFile::operator=(PlainFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        state_ = other.state_;
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

PlainFile::~PlainFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool PlainFile::ReadExactly(char* out, size_t size) const {
    if (fd_ < 0) return false;
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd_, out + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace tumble

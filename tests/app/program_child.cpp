/*
 * Runs the program in a forked copy of the calling process and talks to it over two pipes, one for
 * console lines and one for the report. ReadSome takes the bytes off the report pipe, cuts them
 * into `lines_` and keeps an unfinished tail in `partial_`. WaitFor calls it in short turns and
 * moves `returned_` over the lines. Kill and Finish both end in Reap, which waits for the process
 * and then drains the pipe, so the transcript holds the last output after one of them.
 */
#include "app/program_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ext/stdio_filebuf.h>
#include <istream>
#include <ostream>

#include "app/program.h"

namespace tumble::testing {

ProgramChild::ProgramChild(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // The child must drop its copy of the writing end, or its console would not reach end of
        // input when Finish closes the parent's.
        close(in[1]);
        close(out[0]);
        __gnu_cxx::stdio_filebuf<char> inBuf(in[0], std::ios::in);
        __gnu_cxx::stdio_filebuf<char> outBuf(out[1], std::ios::out);
        std::istream console(&inBuf);
        std::ostream report(&outBuf);
        std::vector<std::string> argv{"tumble"};
        argv.insert(argv.end(), args.begin(), args.end());
        ProgramOptions options;
        ProgramResult result = ProgramResult::Ok;
        if (ParseProgramOptions(argv, options, result, report, report))
            result = RunProgram(options, console, report, report);
        report.flush();
        // _exit skips the exit handlers and static destructors copied from the test binary. It
        // flushes no stream either, hence the flush before it.
        _exit(static_cast<int>(result));
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // A child that died leaves its console pipe without a reader; a write there must fail, not kill the test.
    signal(SIGPIPE, SIG_IGN);
}

ProgramChild::~ProgramChild() {
    if (pid_ > 0) Kill();
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
}

void ProgramChild::Send(std::string_view line) {
    if (toChild_ < 0) return;
    std::string text(line);
    text += '\n';
    size_t sent = 0;
    while (sent < text.size()) {
        // A pipe may take part of the text, so the loop goes on from the first unsent byte.
        const ssize_t n = write(toChild_, text.data() + sent, text.size() - sent);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

bool ProgramChild::ReadSome(int timeoutMs, bool quietEnds) {
    if (fromChild_ < 0) return false;
    pollfd p{fromChild_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return !quietEnds;
    char buffer[4096];
    const ssize_t n = read(fromChild_, buffer, sizeof buffer);
    if (n <= 0) return false;
    partial_.append(buffer, static_cast<size_t>(n));
    // Bytes "ab\ncd" give the line "ab" and leave "cd" for the next read to complete.
    for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
        lines_.push_back(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
    return true;
}

std::optional<std::string> ProgramChild::WaitFor(std::string_view text, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        for (; returned_ < lines_.size(); ++returned_)
            if (lines_[returned_].find(text) != std::string::npos) return lines_[returned_++];
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        if (!ReadSome(20)) return std::nullopt;
    }
}

void ProgramChild::Reap(int& status) {
    status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    // Forgetting the reaped id keeps the destructor from signalling it again.
    pid_ = -1;
    while (ReadSome(1000, true)) {
    }
    if (!partial_.empty()) lines_.push_back(std::exchange(partial_, {}));
}

bool ProgramChild::Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    Reap(status);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int ProgramChild::Finish() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
    int status = 0;
    Reap(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ProgramChild::Transcript() const {
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\n";
    return text;
}

}  // namespace tumble::testing

#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumble::testing {

// One run of the program in a child process: a fork of the test binary that parses `args` (without the
// program name) and runs the program with its console on a pipe from here and its report on a pipe to here,
// then ends with the program's exit code. The parent reads the report line by line as the child writes it,
// so a test can act (send a console line, kill the child) right after a line it waited for.
class ProgramChild {
public:
    explicit ProgramChild(const std::vector<std::string>& args);
    ~ProgramChild();
    ProgramChild(const ProgramChild&) = delete;
    ProgramChild& operator=(const ProgramChild&) = delete;

    // Types one console line.
    void Send(std::string_view line);
    // Reads report lines until one holds `text` (a line read earlier that holds it counts only when it
    // came after the last line returned); that line, or nothing when the child ended or `seconds` passed.
    std::optional<std::string> WaitFor(std::string_view text, double seconds = 60);
    // SIGKILL now; then every line the child wrote before it died is read. True when the kill ended it.
    bool Kill();
    // Ends the console input and waits for the exit code (-1 when the child did not exit by itself).
    int Finish();

    const std::vector<std::string>& Lines() const { return lines_; }
    // Every line as one text, for failure messages.
    std::string Transcript() const;

private:
    // Reads what the child wrote within `timeoutMs`; false at the end of its output (or, when `quietEnds`,
    // when nothing came).
    bool ReadSome(int timeoutMs, bool quietEnds = false);
    void Reap(int& status);

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t returned_ = 0;  // lines before this one were already looked at by WaitFor
};

}  // namespace tumble::testing

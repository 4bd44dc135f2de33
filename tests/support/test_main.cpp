#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/assert.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace {

namespace fs = std::filesystem;

// Every case starts from what a fresh process has, so the binary passes whole, filtered or shuffled as it
// does one case per process: class-level state is reset after each case (its fixture is gone by then, so
// no engine runs), and each case gets an empty user data folder (preferences and saves).
class FreshStateBetweenCases : public ::testing::EmptyTestEventListener {
public:
    FreshStateBetweenCases(fs::path dataRoot, bool console)
        : dataRoot_(std::move(dataRoot)), console_(console) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        caseData_ = dataRoot_ / std::to_string(++cases_);
        fs::create_directories(caseData_);
        ::setenv("XDG_DATA_HOME", caseData_.c_str(), 1);
    }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (tumble::Engine::TryCurrent()) {
            // Resetting under a live scene would leave it pointing at freed state, and later cases would
            // not start fresh, so the run fails.
            std::fprintf(stderr, "%s.%s left an Engine running; class-level state was not reset\n",
                         test.test_suite_name(), test.name());
            leaked_ = true;
            return;
        }
        tumble::detail::ResetStaticState();
        tumble::Log::SetConsoleEnabled(console_);
        std::error_code ec;
        fs::remove_all(caseData_, ec);
    }

    bool Leaked() const { return leaked_; }

private:
    fs::path dataRoot_;
    bool console_;
    int cases_ = 0;
    fs::path caseData_;
    bool leaked_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A broken runtime invariant fails the case that broke it instead of ending the binary.
    tumble::SetAssertionHandler(&tumble::ThrowAssertionFailure);
    // Tests read the log through LogCapture; set TUMBLE_TEST_LOG=1 to see it on the console as well.
    const char* show = std::getenv("TUMBLE_TEST_LOG");
    const bool console = show && *show == '1';
    tumble::Log::SetConsoleEnabled(console);
    // Whatever a test writes to the user's data folder lands in a folder of its own process instead.
    fs::path data = fs::temp_directory_path() / ("tumble-test-data-" + std::to_string(::getpid()));
    fs::create_directories(data);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    auto* fresh = new FreshStateBetweenCases(data, console);
    ::testing::UnitTest::GetInstance()->listeners().Append(fresh);  // owned by gtest
    int result = RUN_ALL_TESTS();
    if (fresh->Leaked()) result = 1;
    std::error_code ec;
    fs::remove_all(data, ec);
    return result;
}

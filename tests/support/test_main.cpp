#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/log/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; set TUMBLE_TEST_LOG=1 to see it on the console as well.
    const char* show = std::getenv("TUMBLE_TEST_LOG");
    tumble::Log::SetConsoleEnabled(show && *show == '1');
    // Whatever a test writes to the user's data folder lands in a folder of its own process instead.
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("tumble-test-data-" + std::to_string(::getpid()));
    fs::create_directories(data);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(data, ec);
    return result;
}

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/log/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; set TUMBLE_TEST_LOG=1 to see it on the console as well.
    const char* show = std::getenv("TUMBLE_TEST_LOG");
    tumble::Log::SetConsoleEnabled(show && *show == '1');
    return RUN_ALL_TESTS();
}

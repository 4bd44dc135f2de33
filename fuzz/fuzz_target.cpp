/*
 * Gives the fuzz targets one scratch folder per process, named by process id so parallel runs stay
 * apart, and engine settings that write into it.
 */
#include "fuzz/fuzz_target.h"

#include <unistd.h>

#include "platform/log/log.h"

namespace tumble::fuzz {

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tumble-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

EngineSettings Settings() {
    Log::SetConsoleEnabled(false);
    EngineSettings settings;
    settings.contentRoot = TUMBLE_FUZZ_CONTENT_DIR;
    // The paths are the same on every call, so files one input leaves behind are there for the
    // next.
    settings.prefsFile = ScratchFolder() / "prefs.sqlite3";
    settings.saveRoot = ScratchFolder() / "saves";
    return settings;
}

}  // namespace tumble::fuzz

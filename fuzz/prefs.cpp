// Any bytes as the preference file: opened (a damaged file is kept aside), read back and written.
#include <fstream>

#include "fuzz/fuzz_target.h"
#include "platform/prefs/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    const std::filesystem::path folder = fuzz::ScratchFolder() / "prefs";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.sqlite3";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz::Settings();  // the console log off
    PrefsStore store(file);
    for (const char* key : {"int", "float", "string", ""}) {
        store.HasKey(key);
        store.GetInt(key, 1);
        store.GetFloat(key, 1.0f);
        store.GetString(key, "d");
    }
    store.SetInt("int", 5);
    if (store.GetInt("int") != 5) fuzz::Broken("a value just set does not read back");
    return 0;
}

// Any bytes as the current save slot's file, which the next save reads and extends.
#include <fstream>

#include "foundation/save_system.h"
#include "fuzz/fuzz_target.h"
#include "platform/content/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    Engine engine(fuzz::Settings());
    const std::filesystem::path file = SaveSystem::SlotFile();
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Load opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    SaveSystem::Load<int>("fuzz");
    // Save may return false for such a file; once it returns true, the file must parse as an
    // object holding 7.
    if (SaveSystem::Save("fuzz", 7)) {
        Json written = ReadJsonFile(file);
        if (!written.is_object() || written["fuzz"] != 7) fuzz::Broken("a save did not keep the saved value");
    }
    std::filesystem::remove(file);
    return 0;
}

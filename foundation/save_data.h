#pragma once

#include <cstdint>
#include <string>

#include "platform/core/enum_traits.h"
#include "platform/time/clock.h"

namespace tumble {

// Where a save slot is kept.
enum class SaveDataType : int32_t {
    Ledger = 0,  // the preference store
    File = 1,    // a JSON file under the program's save folder
    Cloud = 2,   // declared only: no operation stores anything for it
};
TUMBLE_ENUM(SaveDataType, Ledger, File, Cloud)

// Describes one save slot. Content sets every field but saveTime, which is the wall-clock time the record
// was made (the current engine's clock, else the system's).
struct SaveData {
    int32_t saveIndex = 0;
    std::string saveName = "New Save";
    DateTime saveTime = NowOrSystemTime();
    std::string saveVersion = "1.0.0";
    std::string savePath = "Assets/Save/";  // a folder inside the save folder; empty: the save folder itself
    SaveDataType saveDataType = SaveDataType::Ledger;

    static DateTime NowOrSystemTime();
};

}  // namespace tumble

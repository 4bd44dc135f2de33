/*
 * Turns the current slot, curSaveData, into cache keys, preference-store keys and file paths, and
 * caches, saves and deletes values under them. A save goes from SaveJson through SlotFile, which
 * runs the path checks, to reading the existing record, setting one key and replacing the file
 * with WriteAtomically. Names are built from curSaveData on each call, so assigning another slot
 * redirects the operations that follow. The file helpers report failure by throwing, and SaveJson,
 * LoadSlot and DeleteSave turn that into log lines.
 */
#include "foundation/save_system.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/content/json_text.h"
#include "platform/content/registration.h"
#include "platform/core/errors.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/files/contained_path.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace tumble {

namespace fs = std::filesystem;

// saveTime is not a content field: it is the moment the record was made, and has no content form.
TUMBLE_REGISTER(SaveData) {
    // SlotRecord walks the fields written from this list and adds saveTime when it meets
    // "saveName", so renaming that entry would drop the time from new slot records.
    t.Field("saveIndex", &SaveData::saveIndex)
        .Field("saveName", &SaveData::saveName)
        .Field("saveVersion", &SaveData::saveVersion)
        .Field("savePath", &SaveData::savePath)
        .Field("saveDataType", &SaveData::saveDataType);
}

TUMBLE_REGISTER(SaveSystem) {
    t.Base<Component>().Field("saveData", &SaveSystem::saveData);
}

DateTime SaveData::NowOrSystemTime() {
    if (Engine* engine = Engine::TryCurrent()) return engine->WallClock().Now();
    return SystemClock().Now();
}

namespace {

SaveData DefaultSlot() {
    SaveData slot;
    slot.saveName = "DefaultSave";
    slot.saveIndex = 0;
    slot.savePath = "";
    slot.saveVersion = "1.0";
    slot.saveDataType = SaveDataType::File;
    return slot;
}

constexpr std::string_view kStayInside = "slot files stay inside the save folder";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The text as a log line can show it: NUL characters spelled out.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

// A part of a file name: no separators, no NUL.
void CheckName(std::string_view what, std::string_view name) {
    // A name of just ".." passes, because more text is joined to it before it becomes a file name:
    // slot name ".." with index 0 gives ".._0.json", not a step to the parent folder.
    if (std::any_of(name.begin(), name.end(), [](char c) { return IsSeparator(c) || c == '\0'; }))
        throw GameError(fmt::format("the {} \"{}\" must not contain a path separator or NUL: {}", what,
                                    Printable(name), kStayInside));
}

// A folder below the save folder: relative, without "..", without NUL. Both separators count, so a path
// written for another system cannot climb out either.
void CheckFolder(std::string_view folder) {
    // Tested first, since system file calls take a path as text ending at the first NUL and would
    // open something other than the string checked below.
    if (folder.find('\0') != std::string_view::npos)
        throw GameError(
            fmt::format("the save path \"{}\" must not contain NUL: {}", Printable(folder), kStayInside));
    // The tests cover different forms: "C:x" has a root name on Windows without being absolute,
    // and a leading backslash is an ordinary character to fs::path on POSIX systems. An absolute
    // path must not get through, because operator/ in SlotFolder would then discard the save root.
    if (fs::path(folder).is_absolute() || fs::path(folder).has_root_name() ||
        (!folder.empty() && IsSeparator(folder.front())))
        throw GameError(fmt::format("the save path \"{}\" must be relative: {}", folder, kStayInside));
    size_t start = 0;
    // Looks at one part per round: "a/../b" gives "a", then ".." and throws, while "a..b" is a
    // single part and passes. When the text ends in a separator, the last round has start equal to
    // the size, which substr accepts and answers with an empty part.
    while (start <= folder.size()) {
        size_t end = start;
        while (end < folder.size() && !IsSeparator(folder[end]))
            ++end;
        if (folder.substr(start, end - start) == "..")
            throw GameError(
                fmt::format("the save path \"{}\" must not contain \"..\": {}", folder, kStayInside));
        start = end + 1;
    }
}

// The folder of the current slot's files; every one of them starts with the slot name.
fs::path SlotFolder() {
    CheckFolder(SaveSystem::curSaveData.savePath);
    CheckName("slot name", SaveSystem::curSaveData.saveName);
    return Engine::Current().SaveRoot() / SaveSystem::curSaveData.savePath;
}

// The text checks above see only what is written; a save folder or slot file that is a symbolic link can
// still lead out of the save root, so the file is checked again with its links followed.
fs::path CheckResolvedInside(fs::path file) {
    const fs::path root = Engine::Current().SaveRoot();
    if (!ResolvesInside(root, file))
        throw GameError(fmt::format("{} leads out of the save root {} through a symbolic link: {}",
                                    file.string(), root.string(), kStayInside));
    return file;
}

// The slot record as a file holds it: the content fields, with saveTime in its declared place.
Json SlotRecord(const SaveData& slot) {
    Json written = FieldCodec<SaveData>::Write(slot);
    Json record = Json::object();
    for (auto& [name, value] : written.items()) {
        record[name] = value;
        if (name == "saveName") record["saveTime"] = slot.saveTime.ToRoundTripString();
    }
    return record;
}

bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Streaming an empty file sets the fail flag on buffer, not on in, so an empty file counts as
    // read and yields empty text; bad() reports a real read error.
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}

Json ReadRecord(const fs::path& path) {
    std::string text;
    if (!ReadText(path, text)) throw GameError(fmt::format("cannot read {}", path.string()));
    Json record = ParseJsonText(text, path.string());
    // SaveJson sets members by key, which needs an object. Throwing here, before anything is
    // written, leaves a file that holds something else, such as an array, as it was.
    if (!record.is_object()) throw GameError(fmt::format("{} does not hold a JSON object", path.string()));
    return record;
}

// Readers see the old file or the new one, never a part: the text goes to a file beside it first.
void WriteAtomically(const fs::path& path, const std::string& text) {
    fs::path temporary = path;
    temporary += ".tmp";
    std::error_code ignored;
    // A link left in the temporary's place would be written through.
    fs::remove(temporary, ignored);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw GameError(fmt::format("cannot write {}", temporary.string()));
        out << text;
        // Closing flushes what is still buffered, so a write that fails only then, on a full disk
        // for example, is seen by the test below and a cut-off text never replaces the old file.
        out.close();
        if (!out) {
            fs::remove(temporary, ignored);
            throw GameError(fmt::format("cannot write {}", temporary.string()));
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, ignored);
        throw GameError(fmt::format("cannot replace {}: {}", path.string(), error.message()));
    }
}

}  // namespace

SaveData SaveSystem::curSaveData = DefaultSlot();
std::vector<SaveData> SaveSystem::saveDataList;
std::vector<Ref<ISaveable>> SaveSystem::saveEntiyArray;
std::map<std::string, std::any> SaveSystem::cache;

TUMBLE_STATIC_RESET {
    SaveSystem::curSaveData = DefaultSlot();
    SaveSystem::saveDataList.clear();
    SaveSystem::saveEntiyArray.clear();
    SaveSystem::cache.clear();
}

void SaveSystem::OnStart() {
    Singleton<SaveSystem>::OnStart();
    // A duplicate removes itself in its creation call; it must not replace the slot meanwhile.
    if (instance.get() != this) return;
    curSaveData = saveData;
}

void SaveSystem::SaveAll() {
    // A saveable may register or unregister others while saving.
    std::vector<Ref<ISaveable>> entities = saveEntiyArray;
    // A Ref whose object has been destroyed gives null and is passed over. The copy holds Refs
    // too, so this also covers an entity destroyed by an earlier Save in the loop.
    for (const Ref<ISaveable>& entry : entities)
        if (ISaveable* entity = entry.get()) entity->Save(entity->key(), entity->saveObject());
}

std::string SaveSystem::CacheKey(const std::string& _key) {
    // For the default slot and key "hp" this gives "DefaultSave_hp_0". The slot is part of the
    // key, so switching slots makes later lookups of "hp" use a different entry.
    return fmt::format("{}_{}_{}", curSaveData.saveName, _key, curSaveData.saveIndex);
}

std::string SaveSystem::LedgerKey() {
    return fmt::format("{}_{}", curSaveData.saveName, curSaveData.saveIndex);
}

fs::path SaveSystem::SlotFile() {
    return CheckResolvedInside(SlotFolder() /
                               fmt::format("{}_{}.json", curSaveData.saveName, curSaveData.saveIndex));
}

bool SaveSystem::SaveJson(const std::string& key, Json value) {
    if (curSaveData.saveDataType != SaveDataType::File) return true;
    try {
        const fs::path path = SlotFile();
        const fs::path folder = path.parent_path();
        if (!fs::is_directory(folder)) {
            fs::create_directories(folder);
            Log::Info("Directory created: " + folder.string());
        }
        Json record;
        // Each call reads the whole file, changes its members and writes everything back, so other
        // keys survive: with "hp" stored, saving "mp" keeps both. The slot record is added just
        // when the file is new and is not refreshed here afterwards.
        if (fs::exists(path)) {
            record = ReadRecord(path);
        } else {
            record = Json::object();
            record["curSaveData"] = SlotRecord(curSaveData);
        }
        record[key] = std::move(value);
        record["lastUpdated"] = Engine::Current().WallClock().Now().ToRoundTripString();
        WriteAtomically(path, record.dump(2));
        Log::Info("Saving to File: " + path.string());
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("保存失败: ") + e.what());
        return false;
    }
}

void SaveSystem::LoadSlot() {
    switch (curSaveData.saveDataType) {
        case SaveDataType::File: {
            fs::path path;
            try {
                path = SlotFile();
            } catch (const std::exception& e) {
                Log::Error(std::string("Load refused: ") + e.what());
                return;
            }
            std::string text;
            std::error_code error;
            // A missing file, a folder in its place and an unreadable file all end in the same
            // not-found line. The text is read to learn whether that works, then dropped.
            if (fs::is_regular_file(path, error) && ReadText(path, text)) {
                Log::Info("Loading from File: " + path.string());
            } else {
                Log::Info("没找到对应存档");
            }
            break;
        }
        case SaveDataType::Ledger:
            Log::Info("Loading from Ledger: " + Prefs::GetString(LedgerKey(), "{}"));
            break;
        case SaveDataType::Cloud:
            break;
    }
}

void SaveSystem::CacheValue(const std::string& key, std::any value) {
    const std::string cacheKey = CacheKey(key);
    cache[cacheKey] = std::move(value);
    Log::Info("Caching data for key: " + cacheKey);
}

// The pointer leads into the map and holds until the entry is erased or the cache cleared, so copy
// the value at once, as LoadFromCache does. Null means no entry.
const std::any* SaveSystem::FindCached(const std::string& key) {
    auto it = cache.find(CacheKey(key));
    return it == cache.end() ? nullptr : &it->second;
}

void SaveSystem::LogLoadingFromCache(const std::string& key) {
    Log::Info("Loading from cache for key: " + CacheKey(key));
}

void SaveSystem::ClearCache() {
    cache.clear();
    Log::Info("Cache cleared");
}

std::vector<SaveData> SaveSystem::GetAllSaveData() {
    Log::Info("Retrieving all save data");
    return {};
}

void SaveSystem::DeleteSave(const std::string& _key) {
    const std::string cacheKey = CacheKey(_key);
    cache.erase(cacheKey);
    switch (curSaveData.saveDataType) {
        case SaveDataType::Ledger:
            Prefs::DeleteKey(cacheKey);
            Log::Info("Deleting from Ledger: " + cacheKey);
            break;
        case SaveDataType::File: {
            fs::path file;
            try {
                CheckName("key", _key);
                file = CheckResolvedInside(SlotFolder() / (cacheKey + ".json"));
            } catch (const std::exception& e) {
                Log::Error(std::string("DeleteSave refused: ") + e.what());
                return;
            }
            std::error_code error;
            // The error_code form returns false for a missing file instead of throwing, so
            // deleting a key that has no file ends without a log line.
            if (!fs::is_regular_file(file, error)) break;
            if (fs::remove(file, error)) {
                Log::Info("Deleting from File: " + file.string());
            } else {
                Log::Error(fmt::format("DeleteSave: cannot delete {}: {}", file.string(), error.message()));
            }
            break;
        }
        case SaveDataType::Cloud:
            break;
    }
}

void SaveSystem::RegisterEntity(ISaveable* _entity) {
    if (!_entity) throw NullArgumentError("RegisterEntity: _entity is null");
    const Ref<ISaveable> entry(_entity);
    if (!entry) {
        Log::Error(fmt::format("RegisterEntity: {} is not a component or asset, so it cannot be held",
                               _entity->key()));
        return;
    }
    // Entries whose object was destroyed without unregistering go here.
    std::erase_if(saveEntiyArray, [](const Ref<ISaveable>& r) { return !r; });
    if (std::find(saveEntiyArray.begin(), saveEntiyArray.end(), entry) != saveEntiyArray.end()) return;
    saveEntiyArray.push_back(entry);
    Log::Info("Registered entity: " + _entity->key());
}

void SaveSystem::UnregisterEntity(ISaveable* _entity) {
    if (!_entity) return;
    auto it = std::find(saveEntiyArray.begin(), saveEntiyArray.end(), Ref<ISaveable>(_entity));
    if (it == saveEntiyArray.end()) return;
    // Erased before the entity's own methods run, because one that registers or unregisters others
    // would invalidate the iterator.
    saveEntiyArray.erase(it);
    // The value is cached as a Json, so LoadFromCache<Json> with the same key and slot finds it,
    // while asking for another type gives that type's default.
    CacheData(_entity->key(), _entity->saveObject());
    Log::Info("Unregistered entity: " + _entity->key());
}

}  // namespace tumble

#pragma once

#include <any>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/save_data.h"
#include "foundation/saveable.h"
#include "foundation/singleton.h"
#include "platform/content/field_codec.h"

namespace tumble {

namespace detail {
// Character strings, which the save system keeps and writes as std::string.
template <typename T>
inline constexpr bool IsCharString =
    std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*> ||
    std::is_same_v<std::decay_t<T>, std::string_view>;
}  // namespace detail

// A general save-slot service: saveables register and are saved together, values are saved by key into
// the current slot, cached in memory and deleted. The operations are static; the component's part is to
// make its editor-set `saveData` the current slot before its first frame. Main thread only.
//
// Keys, with the current slot's name and index: a value's cache and deletion key is "<name>_<key>_<index>";
// a Ledger slot is the preference-store entry "<name>_<index>"; a File slot is the file
// "<name>_<index>.json" in the folder savePath, inside Engine::SaveRoot().
//
// Stored form: Save writes the File slot as one JSON object ("curSaveData": the slot record when the file
// is new, then each saved key -> value, "lastUpdated": the round-trip time of the last save), atomically
// (a temporary file beside it, then a rename). Load only reports what it finds and returns the default
// value; nothing reads stored values back yet. Save stores nothing in Ledger and Cloud slots.
//
// Slot files stay inside the save folder: an absolute savePath or one with "..", a slot name or key with a
// path separator or NUL, and a save folder or slot file that a symbolic link leads out of the save root, are
// refused with an error (Save then returns false).
class SaveSystem : public Singleton<SaveSystem>, public ISaveable {
public:
    static SaveData curSaveData;  // the current slot
    static std::vector<SaveData> saveDataList;
    static std::vector<Ref<ISaveable>> saveEntiyArray;  // registration order
    static std::map<std::string, std::any> cache;       // cache key -> the value as it was given

    SaveData saveData;  // editor: becomes the current slot before the first frame

    // Each registered saveable's Save(key, saveObject), in registration order.
    static void SaveAll();

    // Stores `_data` (as JSON, through its field codec) under `_key` in the current File slot; true
    // without storing for other kinds of slot. False, with "保存失败: <reason>" in the error log, when the
    // file cannot be written or an existing slot file does not hold a JSON object (it is left untouched).
    // Careful: write a Json value as Save<Json>(...); without the argument the instance override is chosen.
    template <typename T>
    static bool Save(const std::string& _key, const T& _data) {
        return SaveJson(_key, ToJson(_data));
    }

    // Reports what the current slot holds in the log; always the default value of T.
    template <typename T>
    static T Load(const std::string& /*_key*/) {
        LoadSlot();
        return T{};
    }

    // Keeps `_data` under the cache key of `_key`, replacing any earlier value. Character strings are kept
    // as std::string.
    template <typename T>
    static void CacheData(const std::string& _key, T _data) {
        if constexpr (detail::IsCharString<T>) {
            CacheValue(_key, std::any(std::string(std::string_view(_data))));
        } else {
            CacheValue(_key, std::any(std::move(_data)));
        }
    }

    // The cached value of `_key` if it is exactly a T; else T's default value, without a log line.
    template <typename T>
    static T LoadFromCache(const std::string& _key) {
        const std::any* stored = FindCached(_key);
        if (const T* value = stored ? std::any_cast<T>(stored) : nullptr) {
            LogLoadingFromCache(_key);
            return *value;
        }
        return T{};
    }

    static void ClearCache();
    static std::vector<SaveData> GetAllSaveData();  // not kept anywhere: always a new empty list
    // Drops the cached value of `_key`, then the stored one: the Ledger entry, or the File slot's
    // "<cache key>.json" if it exists. A file name that would leave the save folder is refused with an
    // error; the cached value goes all the same.
    static void DeleteSave(const std::string& _key);
    static void RegisterEntity(ISaveable* _entity);    // once per entity; throws NullArgumentError for null
    static void UnregisterEntity(ISaveable* _entity);  // caches its saveObject under its key

    // As a saveable: key "SaveSystem", state "saveDataList"; Load does nothing.
    std::string key() const override { return "SaveSystem"; }
    Json saveObject() const override { return "saveDataList"; }
    void Register() override { RegisterEntity(this); }
    void Unregister() override { UnregisterEntity(this); }
    void Save(const std::string& key, const Json& value) override { Save<Json>(key, value); }
    void Load(const std::string& /*key*/) override {}

    // The keys of the current slot.
    static std::string CacheKey(const std::string& _key);
    static std::string LedgerKey();
    static std::filesystem::path SlotFile();  // throws GameError when it would leave the save root

protected:
    void OnStart() override;

private:
    template <typename T>
    static Json ToJson(const T& data) {
        if constexpr (std::is_same_v<T, Json>) {
            return data;
        } else if constexpr (detail::IsCharString<T>) {
            return Json(std::string(std::string_view(data)));
        } else {
            return FieldCodec<T>::Write(data);
        }
    }

    static bool SaveJson(const std::string& key, Json value);
    static void LoadSlot();
    static void CacheValue(const std::string& key, std::any value);
    static const std::any* FindCached(const std::string& key);
    static void LogLoadingFromCache(const std::string& key);
};

}  // namespace tumble

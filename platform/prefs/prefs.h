#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event.h"

namespace tumble {

// What a stored key holds. Other is a value that no getter reads: one written by something else, of an
// unknown kind or out of its kind's range (the getters give their default for it).
enum class PrefKind { Int, Float, String, Other };

// One preference file: a persistent key-value store of int32, float or string values, where a key holds one
// value of one kind. Every completed Set or Delete is committed and synced before it returns, so a crash or
// a kill loses nothing that was set. Not thread-safe: use it from the game thread.
//
// Opening never throws. A damaged file (or one whose prefs table is not exactly this store's) is logged, kept
// beside the original as "<file>.corrupt-<N>" (with its -wal/-shm files) and replaced by a fresh empty one. A
// location that cannot be used is logged and the store keeps its values in memory for this session
// (Persistent() is false), so the game goes on either way.
class PrefsStore {
public:
    explicit PrefsStore(std::filesystem::path file);  // creates the file and its folders if missing
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(std::string_view key) const;
    // The kind of the key's value, empty when absent: a reader tells a value stored under another kind
    // (damaged) from a missing one with it.
    std::optional<PrefKind> KindOf(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;  // default if absent or not an int
    // The default if absent, not a float, or a stored number that no float holds.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;  // same rule

    // Each replaces any earlier value of the key, of whatever kind. A NaN float reads back as a quiet NaN.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    void DeleteKey(std::string_view key);  // an absent key is fine
    void DeleteAll();

    // Writes are durable already; this folds the write-ahead log into the main file so that the main file
    // alone holds everything.
    void Save();

    const std::filesystem::path& File() const { return file_; }  // the file asked for, even when in memory
    bool Persistent() const;                                     // false when the store fell back to memory

private:
    struct Impl;
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
};

// The game's view of its preferences: one process-wide store, opened lazily at the configured file
// (DefaultFile() unless Configure was called).
class Prefs {
public:
    static void Configure(std::filesystem::path file);  // closes any open store; the next use opens this file
    // $XDG_DATA_HOME/tumble/prefs.sqlite3 when XDG_DATA_HOME is an absolute path, else under
    // $HOME/.local/share (the password database's home when HOME is unset).
    static std::filesystem::path DefaultFile();
    static PrefsStore& Store();  // opens the store on first use
    static void Close();         // the next use reopens the configured file

    // Forward to Store().
    static bool HasKey(std::string_view key);
    static std::optional<PrefKind> KindOf(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // Raised after each Set or Delete through this facade has been committed, with the key ("" for
    // DeleteAll): an observer that reports a change from here reports only what a kill cannot undo.
    static inline Event<std::string_view> OnChanged;
};

}  // namespace tumble

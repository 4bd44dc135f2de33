/*
 * Runs SaveSystem against a throwaway folder, a fixed clock and a captured log, and compares
 * files, preferences, cache and log lines with exact expectations. The process-wide curSaveData
 * picks the storage type and supplies the name, path and index from which file names and cache
 * keys are built. The fixture sets that slot before each case and restores it afterwards, since
 * the slot, the cache and the list of registered saveables are static. The cases go from saving
 * and refused paths through loading, caching and deleting to registered objects, and end with the
 * component that makes its own slot current.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/save_system.h"
#include "platform/content/registration.h"
#include "platform/core/errors.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace tumble {

// A record a game might save.
struct SaveTestHero {
    // The member order matters to the cases, which fill the record by position, as in
    // SaveTestHero{7, "Knight"}.
    int32_t level = 0;
    std::string title;
};

// The field names given here become the JSON keys, so that hero is stored as level 7 and title
// Knight.
TUMBLE_REGISTER(SaveTestHero) {
    t.Field("level", &SaveTestHero::level).Field("title", &SaveTestHero::title);
}

namespace {

namespace fs = std::filesystem;

// Something that saves with the others: every Save it receives is written down.
class Notebook : public Component, public ISaveable {
public:
    // Cases rename a notebook before registering it, because the name is its key in the log, in
    // the cache and in the recorded saves.
    std::string name = "notes";
    Json state = Json{{"pages", 3}};
    // Borrowed from the test, which must set it before SaveAll reaches this notebook. Sharing one
    // vector between notebooks is what makes their relative order visible.
    std::vector<std::pair<std::string, Json>>* saves = nullptr;

    std::string key() const override { return name; }
    Json saveObject() const override { return state; }
    void Register() override { SaveSystem::RegisterEntity(this); }
    void Unregister() override { SaveSystem::UnregisterEntity(this); }
    void Save(const std::string& key, const Json& value) override { saves->emplace_back(key, value); }
    void Load(const std::string&) override {}
};

// A saveable that is not a runtime object, so nothing can tell when it dies.
class LooseSaveable : public ISaveable {
public:
    std::string key() const override { return "loose"; }
    Json saveObject() const override { return nullptr; }
    void Register() override {}
    void Unregister() override {}
    void Save(const std::string&, const Json&) override {}
    void Load(const std::string&) override {}
};

// Time stands still, so the lastUpdated value in a saved file can be compared as exact text.
class FixedClock : public Clock {
public:
    DateTime Now() const override { return DateTime::FromUnixSeconds(1700000000, 60); }
};

// The process id keeps parallel test processes apart and the counter keeps cases within one
// process apart. Removing the folder first clears what an earlier process with the same id may
// have left.
fs::path FreshFolder() {
    static std::atomic<int> counter{0};
    fs::path folder = fs::temp_directory_path() /
                      ("tumble-save-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder / "root");
    return folder;
}

// Binary mode keeps the bytes as they are, so unchanged can be checked exactly. A file that cannot
// be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the code under test looks at it.
    std::ofstream(path, std::ios::binary) << text;
}

// Lists folders as well as files, with forward slashes. Sorting is needed because directory
// iteration has no fixed order. Comparing the full list also catches leftovers such as a temporary
// file.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// Members are built in the order written: root needs folder, and engine needs root.
class SaveSystemTest : public ::testing::Test {
protected:
    // The save folder is root/; its parent is where an escaping path would land.
    fs::path folder = FreshFolder();
    fs::path root = folder / "root";
    // Slot paths are resolved below this root, so no case touches a real save folder.
    Engine engine{EngineSettings{.saveRoot = root}};
    FixedClock clock;
    LogCapture log;
    // Copied while the fixture is being built, before SetUp changes the slot. It serves both to
    // restore the slot and to check its starting values.
    SaveData originalSlot = SaveSystem::curSaveData;

    // Sets the fields that decide where data goes. saveTime and saveVersion are left as they were,
    // so a case that compares them must set or read them itself.
    void SetUp() override {
        engine.SetWallClock(&clock);
        SaveSystem::curSaveData.saveName = "DefaultSave";
        SaveSystem::curSaveData.saveIndex = 0;
        SaveSystem::curSaveData.savePath = "";
        SaveSystem::curSaveData.saveDataType = SaveDataType::File;
    }

    // The static state outlives the fixture, so it is put back here. The cached values and the
    // registered entries would otherwise reach the next case in the same process.
    void TearDown() override {
        SaveSystem::curSaveData = originalSlot;
        SaveSystem::cache.clear();
        SaveSystem::saveEntiyArray.clear();
        // The clock is declared after the engine and so is destroyed before it. Detaching it here
        // keeps the engine from holding a pointer to a dead clock.
        engine.SetWallClock(nullptr);
        std::error_code ignored;
        // The overload with an error code does not throw for a filesystem error, so a failed
        // cleanup does not fail the case.
        fs::remove_all(folder, ignored);
    }

    // Leaves the index at its current value, which is 0 after SetUp. The empty default path puts
    // slot files directly in root.
    void UseSlot(SaveDataType type, std::string savePath = "", std::string name = "DefaultSave") {
        SaveSystem::curSaveData.saveDataType = type;
        SaveSystem::curSaveData.savePath = std::move(savePath);
        SaveSystem::curSaveData.saveName = std::move(name);
    }

    std::string Now() const { return clock.Now().ToRoundTripString(); }
};

// Two sets of defaults exist and differ: a fresh SaveData is a ledger slot named New Save, while
// the process starts with a file slot named DefaultSave.
TEST_F(SaveSystemTest, SlotRecordsStartWithTheirDocumentedValues) {
    SaveData fresh;
    EXPECT_EQ(fresh.saveIndex, 0);
    EXPECT_EQ(fresh.saveName, "New Save");
    // Equality is possible because a new record takes its time from the engine clock, which is
    // fixed here.
    EXPECT_EQ(fresh.saveTime, clock.Now());
    EXPECT_EQ(fresh.saveVersion, "1.0.0");
    EXPECT_EQ(fresh.savePath, "Assets/Save/");
    EXPECT_EQ(fresh.saveDataType, SaveDataType::Ledger);

    // The process-wide current slot, as it was before any test changed it.
    EXPECT_EQ(originalSlot.saveName, "DefaultSave");
    EXPECT_EQ(originalSlot.saveIndex, 0);
    EXPECT_EQ(originalSlot.savePath, "");
    EXPECT_EQ(originalSlot.saveVersion, "1.0");
    EXPECT_EQ(originalSlot.saveDataType, SaveDataType::File);
}

TEST_F(SaveSystemTest, SaveWritesTheSlotFileAndLaterSavesKeepEarlierKeys) {
    UseSlot(SaveDataType::File, "Assets/Save/");
    SaveSystem::curSaveData.saveVersion = "2.1";
    const fs::path slotFolder = root / "Assets/Save/";
    const fs::path slot = slotFolder / "DefaultSave_0.json";

    ASSERT_TRUE(SaveSystem::Save("coins", 5));
    // The first save has to make the folder and logs that; the three later ones log just the
    // write. parent_path is used because it drops the trailing slash that slotFolder carries.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Directory created: " + slot.parent_path().string(),
                                                     "Saving to File: " + slot.string()}));
    log.Clear();
    ASSERT_TRUE(SaveSystem::Save("hero", SaveTestHero{7, "Knight"}));
    ASSERT_TRUE(SaveSystem::Save("motto", "onwards"));
    ASSERT_TRUE(SaveSystem::Save<Json>("extra", Json{{"a", Json::array({1, 2})}}));
    EXPECT_EQ(log.Lines(), std::vector<std::string>(3, "Saving to File: " + slot.string()));

    const Json record = Json::parse(ReadFile(slot));
    // A braced list of pairs that start with a string becomes a JSON object, and {1, 2} becomes an
    // array. saveTime is read back from the slot because SetUp does not set it to the fixed time.
    const Json expected = {
        {"curSaveData",
         {{"saveIndex", 0},
          {"saveName", "DefaultSave"},
          {"saveTime", SaveSystem::curSaveData.saveTime.ToRoundTripString()},
          {"saveVersion", "2.1"},
          {"savePath", "Assets/Save/"},
          {"saveDataType", "File"}}},
        {"coins", 5},
        {"lastUpdated", Now()},
        {"hero", {{"level", 7}, {"title", "Knight"}}},
        {"motto", "onwards"},
        {"extra", {{"a", {1, 2}}}},
    };
    EXPECT_EQ(record, expected);
    // The full listing shows that the save left no temporary file next to the slot file.
    EXPECT_EQ(FilesIn(root),
              (std::vector<std::string>{"Assets", "Assets/Save", "Assets/Save/DefaultSave_0.json"}));
}

// Success here means accepted, not stored: no log line, no file and no preference under either the
// slot key or the per-key name.
TEST_F(SaveSystemTest, SaveIntoALedgerOrCloudSlotSucceedsAndStoresNothing) {
    for (SaveDataType type : {SaveDataType::Ledger, SaveDataType::Cloud}) {
        SCOPED_TRACE(ToString(type));
        UseSlot(type, "Assets/Save/");
        EXPECT_TRUE(SaveSystem::Save("coins", 5));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(FilesIn(root).empty());
        EXPECT_FALSE(Prefs::HasKey("DefaultSave_0"));
        EXPECT_FALSE(Prefs::HasKey("DefaultSave_coins_0"));
    }
}

TEST_F(SaveSystemTest, ASlotFileThatIsNotAJsonObjectFailsTheSaveAndIsLeftAsItWas) {
    const fs::path slot = root / "DefaultSave_0.json";
    // A cut-off object, an array, an empty file and a bare string: two that do not parse and two
    // that parse but have no keys to add to.
    for (const std::string damaged : {"{\"coins\": 1", "[1, 2]", "", "\"text\""}) {
        SCOPED_TRACE(damaged);
        WriteFile(slot, damaged);
        log.Clear();
        EXPECT_FALSE(SaveSystem::Save("coins", 5));
        const std::vector<std::string> errors = log.Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 is a prefix test. The rest of the message depends on what went
        // wrong and is left open.
        EXPECT_EQ(errors[0].rfind("保存失败: " + slot.string(), 0), 0u) << errors[0];
        // The saving line is an Info line, so its absence shows that the failure came before the
        // write was announced.
        EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{});
        EXPECT_EQ(ReadFile(slot), damaged);
        EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"DefaultSave_0.json"}));
    }
}

TEST_F(SaveSystemTest, AFolderThatCannotBeMadeFailsTheSave) {
    // A regular file takes the name of the first folder in the path, so blocker/inner cannot be
    // created below it.
    WriteFile(root / "blocker", "a file where the folder should be");
    UseSlot(SaveDataType::File, "blocker/inner/");
    EXPECT_FALSE(SaveSystem::Save("coins", 5));
    const std::vector<std::string> errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("保存失败: ", 0), 0u) << errors[0];
    EXPECT_EQ(ReadFile(root / "blocker"), "a file where the folder should be");
}

TEST_F(SaveSystemTest, SlotPathsThatWouldLeaveTheSaveFolderAreRefused) {
    const std::string stay = ": slot files stay inside the save folder";
    const std::string outsideFolder = (folder / "outside").string() + "/";
    struct Case {
        std::string savePath;
        std::string saveName;
        std::string error;
    };
    // The length arguments 8 and 7 keep the embedded NUL, at which a plain literal would be cut.
    // The expected text shows it as a backslash and a zero. The backslash rows show that both
    // kinds of separator count on every platform.
    const Case cases[] = {
        {outsideFolder, "Escape", "the save path \"" + outsideFolder + "\" must be relative" + stay},
        {"../", "Escape", "the save path \"../\" must not contain \"..\"" + stay},
        {"Assets/../../", "Escape", "the save path \"Assets/../../\" must not contain \"..\"" + stay},
        {"..\\", "Escape", "the save path \"..\\\" must not contain \"..\"" + stay},
        {"..", "Escape", "the save path \"..\" must not contain \"..\"" + stay},
        {std::string("Assets\0/", 8), "Escape", "the save path \"Assets\\0/\" must not contain NUL" + stay},
        {"", "../Escape", "the slot name \"../Escape\" must not contain a path separator or NUL" + stay},
        {"", "a\\Escape", "the slot name \"a\\Escape\" must not contain a path separator or NUL" + stay},
        {"", std::string("Esc\0ape", 7),
         "the slot name \"Esc\\0ape\" must not contain a path separator or NUL" + stay},
    };
    // Bait for DeleteSave: with path ../ and name Escape, key coins gives ../Escape_coins_0.json,
    // which is this file. It has to survive all rows.
    WriteFile(folder / "Escape_coins_0.json", "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        UseSlot(SaveDataType::File, c.savePath, c.saveName);
        SaveSystem::CacheData("coins", 1);
        // CacheData logs a line of its own, which has to go before the three refusals are compared
        // as a complete log.
        log.Clear();

        // Save, Load and DeleteSave each check the path for themselves: one reports false, one
        // gives the default and one just returns, each with one log line.
        EXPECT_FALSE(SaveSystem::Save("coins", 5));
        EXPECT_EQ(SaveSystem::Load<int>("coins"), 0);
        SaveSystem::DeleteSave("coins");

        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"保存失败: " + c.error, "Load refused: " + c.error,
                                                         "DeleteSave refused: " + c.error}));
        EXPECT_TRUE(FilesIn(root).empty());
        EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Escape_coins_0.json", "root"}));
    }
}

// The written path stays inside; a symbolic link on the way leads out. Nothing is written, read or deleted
// outside, and the refusals are the usual log lines.
TEST_F(SaveSystemTest, ASaveFolderOrSlotFileThatLinksOutOfTheSaveRootIsRefused) {
    const fs::path outside = folder / "outside";
    WriteFile(outside / "DefaultSave_0.json", R"({"theirs": 1})");
    WriteFile(outside / "DefaultSave_coins_0.json", "{}");
    fs::create_directory_symlink(outside, root / "Link");
    fs::create_directories(root / "Deep");
    // A relative target is resolved from the folder that holds the link: from root/Deep, two steps
    // up is folder, so this leads to folder/outside.
    fs::create_directory_symlink(fs::path("..") / ".." / "outside", root / "Deep" / "Up");
    struct Case {
        std::string savePath;
        fs::path linkedFile;  // a slot file that is itself a link out; empty: none
    };
    const Case cases[] = {
        {"Link/", {}},
        {"Link/NotYet/", {}},  // the parts below the link would be made outside
        {"Deep/Up/", {}},      // a relative link, below a real folder
        {"", outside / "DefaultSave_0.json"},
        {"", outside / "NotYet.json"},  // a link to a file that a save would make
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savePath + c.linkedFile.string());
        // The slot file itself is the link here, so a check that looked at the folders alone would
        // let the write through.
        if (!c.linkedFile.empty()) fs::create_symlink(c.linkedFile, root / "DefaultSave_0.json");
        UseSlot(SaveDataType::File, c.savePath);
        log.Clear();

        EXPECT_FALSE(SaveSystem::Save("coins", 5));
        EXPECT_EQ(SaveSystem::Load<int>("coins"), 0);
        SaveSystem::DeleteSave("coins");

        auto refusal = [&](const std::string& file) {
            return (root / c.savePath / file).string() + " leads out of the save root " + root.string() +
                   " through a symbolic link: slot files stay inside the save folder";
        };
        const std::string slotRefusal = refusal("DefaultSave_0.json");
        // Save and Load use the slot file DefaultSave_0.json, while DeleteSave names a file for
        // the key, DefaultSave_coins_0.json. The refusals therefore quote different paths.
        std::vector<std::string> expected = {"保存失败: " + slotRefusal, "Load refused: " + slotRefusal};
        // With only the slot file linked, the deleted file is an ordinary one inside, and absent.
        if (c.linkedFile.empty())
            expected.push_back("DeleteSave refused: " + refusal("DefaultSave_coins_0.json"));
        EXPECT_EQ(log.Lines(), expected);
        // A listing without NotYet or NotYet.json shows that nothing was created through the
        // links, not even a folder.
        EXPECT_EQ(FilesIn(outside),
                  (std::vector<std::string>{"DefaultSave_0.json", "DefaultSave_coins_0.json"}));
        EXPECT_EQ(ReadFile(outside / "DefaultSave_0.json"), R"({"theirs": 1})");
        // The next row creates a link of the same name, which would throw if this one were still
        // there.
        if (!c.linkedFile.empty()) fs::remove(root / "DefaultSave_0.json");
    }
}

// What counts is where a link ends, not that there is one: Alias leads to Real below the same
// root, so the file lands in Real.
TEST_F(SaveSystemTest, ALinkThatStaysInsideTheSaveRootIsFollowed) {
    fs::create_directories(root / "Real");
    fs::create_directory_symlink("Real", root / "Alias");
    UseSlot(SaveDataType::File, "Alias/");
    ASSERT_TRUE(SaveSystem::Save("coins", 5)) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(Json::parse(ReadFile(root / "Real" / "DefaultSave_0.json"))["coins"], 5);
}

// A save goes through a file named like the slot with .tmp added. If that name is already a link,
// opening it for writing would overwrite the target, so victim must keep its text.
TEST_F(SaveSystemTest, ALinkLeftWhereTheTemporaryFileGoesIsNotWrittenThrough) {
    WriteFile(folder / "victim", "untouched");
    fs::create_symlink(folder / "victim", root / "DefaultSave_0.json.tmp");
    ASSERT_TRUE(SaveSystem::Save("coins", 5));
    EXPECT_EQ(ReadFile(folder / "victim"), "untouched");
    // symlink_status looks at the entry itself. Plain status would follow a link and report a
    // regular file even if the link had been moved into place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / "DefaultSave_0.json")));
    EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"DefaultSave_0.json"}));
}

// Path and slot name are harmless here; the separators come in through the key, which DeleteSave
// builds into a file name and so has to check as well.
TEST_F(SaveSystemTest, AKeyThatWouldLeaveTheSaveFolderIsRefusedByDeleteSave) {
    UseSlot(SaveDataType::File, "", "S");
    // "S_/../../victim_0.json" inside root/ would name root/../victim_0.json.
    WriteFile(folder / "victim_0.json", "{}");
    SaveSystem::DeleteSave("/../../victim");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "DeleteSave refused: the key \"/../../victim\" must not contain a path separator or "
                  "NUL: slot files stay inside the save folder"}));
    EXPECT_TRUE(fs::exists(folder / "victim_0.json"));
}

// The return value is the default of the requested type in every case here, even with 5 stored.
// What varies is the log line, which tells whether the slot was found and what it held.
TEST_F(SaveSystemTest, LoadReportsWhatTheSlotHoldsAndAlwaysGivesTheDefault) {
    const fs::path slot = root / "DefaultSave_0.json";
    EXPECT_EQ(SaveSystem::Load<int>("coins"), 0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"没找到对应存档"}));

    ASSERT_TRUE(SaveSystem::Save("coins", 5));
    log.Clear();
    EXPECT_EQ(SaveSystem::Load<int>("coins"), 0);
    EXPECT_EQ(SaveSystem::Load<std::string>("coins"), "");
    EXPECT_EQ(log.Lines(), std::vector<std::string>(2, "Loading from File: " + slot.string()));

    UseSlot(SaveDataType::Ledger);
    log.Clear();
    EXPECT_EQ(SaveSystem::Load<int>("coins"), 0);
    // A ledger slot is one preference named by slot name and index. Before it exists the log shows
    // an empty object, afterwards the stored text.
    Prefs::SetString("DefaultSave_0", "{\"coins\":5}");
    EXPECT_EQ(SaveSystem::Load<int>("coins"), 0);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Loading from Ledger: {}", "Loading from Ledger: {\"coins\":5}"}));

    UseSlot(SaveDataType::Cloud);
    log.Clear();
    EXPECT_EQ(SaveSystem::Load<int>("coins"), 0);
    // A cloud slot gives the default without reporting anything.
    EXPECT_TRUE(log.Lines().empty());
}

// Cache keys have the form name, key, index, so changing the index from 0 to 1 looks for
// DefaultSave_coins_1 and finds nothing.
TEST_F(SaveSystemTest, TheCacheKeepsTypedValuesUnderTheCurrentSlotsKey) {
    SaveSystem::CacheData("coins", 5);
    EXPECT_EQ(SaveSystem::LoadFromCache<int>("coins"), 5);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Caching data for key: DefaultSave_coins_0",
                                                     "Loading from cache for key: DefaultSave_coins_0"}));
    log.Clear();

    // Another type, or another slot, finds nothing, quietly.
    EXPECT_EQ(SaveSystem::LoadFromCache<std::string>("coins"), "");
    // The stored type has to match exactly: an int of 5 is not converted to a float but treated as
    // absent.
    EXPECT_EQ(SaveSystem::LoadFromCache<float>("coins"), 0.0f);
    SaveSystem::curSaveData.saveIndex = 1;
    EXPECT_EQ(SaveSystem::LoadFromCache<int>("coins"), 0);
    SaveSystem::curSaveData.saveIndex = 0;
    EXPECT_TRUE(log.Lines().empty());

    // A later value replaces the earlier one, whatever its type; character strings are kept as strings.
    SaveSystem::CacheData("coins", "many");
    EXPECT_EQ(SaveSystem::LoadFromCache<int>("coins"), 0);
    EXPECT_EQ(SaveSystem::LoadFromCache<std::string>("coins"), "many");
    SaveSystem::CacheData("hero", SaveTestHero{3, "Page"});
    EXPECT_EQ(SaveSystem::LoadFromCache<SaveTestHero>("hero").title, "Page");
    // Two and not three, because the second value for coins took the place of the first.
    EXPECT_EQ(SaveSystem::cache.size(), 2u);

    log.Clear();
    SaveSystem::ClearCache();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Cache cleared"}));
    EXPECT_EQ(SaveSystem::LoadFromCache<std::string>("coins"), "");
    EXPECT_TRUE(SaveSystem::cache.empty());
}

// The cached value goes for every slot type, while the stored one goes only from the storage of
// the current slot. The gems entry shows that other keys are left alone.
TEST_F(SaveSystemTest, DeleteSaveDropsTheCachedValueAndTheStoredOne) {
    struct Case {
        const char* name;
        SaveDataType type;
        bool fileExists;
        std::vector<std::string> lines;
    };
    const fs::path file = root / "Slots" / "DefaultSave_coins_0.json";
    const Case cases[] = {
        {"file slot, no file", SaveDataType::File, false, {}},
        {"file slot with its file", SaveDataType::File, true, {"Deleting from File: " + file.string()}},
        {"ledger slot", SaveDataType::Ledger, false, {"Deleting from Ledger: DefaultSave_coins_0"}},
        {"cloud slot", SaveDataType::Cloud, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSlot(c.type, "Slots/");
        SaveSystem::CacheData("coins", 5);
        SaveSystem::CacheData("gems", 2);
        // Set again for each row, so a surviving preference shows that file and cloud slots do not
        // touch the ledger, even for the same key.
        Prefs::SetString("DefaultSave_coins_0", "5");
        if (c.fileExists) WriteFile(file, "{}");
        log.Clear();

        SaveSystem::DeleteSave("coins");

        EXPECT_EQ(log.Lines(), c.lines);
        EXPECT_EQ(SaveSystem::cache.count("DefaultSave_coins_0"), 0u);
        EXPECT_EQ(SaveSystem::cache.count("DefaultSave_gems_0"), 1u);
        // Holds in every row: the file is either never made or deleted by the call.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(Prefs::HasKey("DefaultSave_coins_0"), c.type != SaveDataType::Ledger);
    }
}

TEST_F(SaveSystemTest, RegisteredSaveablesAreSavedTogetherInRegistrationOrder) {
    std::vector<std::pair<std::string, Json>> saves;
    SceneNode* node = SceneNode::Create("Desk");
    Notebook* diary = node->AddComponent<Notebook>();
    Notebook* ledger = node->AddComponent<Notebook>();
    diary->saves = ledger->saves = &saves;
    diary->name = "diary";
    ledger->name = "ledger";
    ledger->state = "columns";

    // Registered in the opposite order to creation, so the saves can follow ledger, diary only by
    // registration. The third call is a repeat, which adds neither an entry nor a log line.
    ledger->Register();
    diary->Register();
    ledger->Register();
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Registered entity: ledger", "Registered entity: diary"}));

    SaveSystem::SaveAll();
    using Saves = std::vector<std::pair<std::string, Json>>;
    EXPECT_EQ(saves, (Saves{{"ledger", "columns"}, {"diary", {{"pages", 3}}}}));

    // One destroyed without unregistering drops out.
    DestroyImmediate(ledger);
    saves.clear();
    SaveSystem::SaveAll();
    EXPECT_EQ(saves, (Saves{{"diary", {{"pages", 3}}}}));

    log.Clear();
    // Unregistering first puts the current state in the cache, then drops the entry. The second
    // call finds no entry and does neither, hence two log lines in all.
    diary->Unregister();
    diary->Unregister();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Caching data for key: DefaultSave_diary_0",
                                                     "Unregistered entity: diary"}));
    EXPECT_EQ(SaveSystem::LoadFromCache<Json>("diary"), (Json{{"pages", 3}}));
    saves.clear();
    SaveSystem::SaveAll();
    EXPECT_TRUE(saves.empty());
}

// A null saveable throws, while one that is not a runtime object is logged and turned away: its
// end could not be noticed, so holding it would risk a dead pointer.
TEST_F(SaveSystemTest, RegisteringNothingOrSomethingThatIsNotARuntimeObjectIsRefused) {
    EXPECT_THROW(SaveSystem::RegisterEntity(nullptr), NullArgumentError);
    LooseSaveable loose;
    SaveSystem::RegisterEntity(&loose);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "RegisterEntity: loose is not a component or asset, so it cannot be held"}));
    EXPECT_TRUE(SaveSystem::saveEntiyArray.empty());
    SaveSystem::UnregisterEntity(nullptr);
    SaveSystem::UnregisterEntity(&loose);
    // Still the one line from registering, so unregistering null or something unknown passes
    // silently.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The component is registered like any other saveable, and its own Save writes into the current
// slot file. That makes this a pass from SaveAll down to the file.
TEST_F(SaveSystemTest, TheSystemSavesItselfUnderItsOwnKey) {
    SaveSystem* system = SceneNode::Create("Saves")->AddComponent<SaveSystem>();
    ASSERT_NE(system, nullptr);
    system->Register();
    SaveSystem::SaveAll();
    const Json record = Json::parse(ReadFile(root / "DefaultSave_0.json"));
    EXPECT_EQ(record.at("SaveSystem"), "saveDataList");
    EXPECT_TRUE(log.Contains("Registered entity: SaveSystem"));

    log.Clear();
    system->Load("SaveSystem");
    // Loading the system through the interface leaves no trace, unlike the static Load, which logs
    // for a file slot.
    EXPECT_TRUE(log.Lines().empty());
    system->Unregister();
    // Unregister left the saved object in the cache, just as it does for a notebook.
    EXPECT_EQ(SaveSystem::LoadFromCache<Json>("SaveSystem"), Json("saveDataList"));
    EXPECT_TRUE(SaveSystem::GetAllSaveData().empty());
    EXPECT_TRUE(log.Contains("Retrieving all save data"));
}

TEST_F(SaveSystemTest, BeforeItsFirstFrameTheComponentMakesItsEditorSlotCurrent) {
    // The saved type is written by name, Ledger, and has to come out as the enum value. The slot
    // values all differ from those of SetUp, so each check below proves that a value was copied.
    engine.Resources().RegisterSource("Templates/Saves", Json{{"node",
                                                               {{"name", "Saves"},
                                                                {"components",
                                                                 {{{"type", "SaveSystem"},
                                                                   {"saveData",
                                                                    {{"saveIndex", 3},
                                                                     {"saveName", "Hero"},
                                                                     {"saveVersion", "2.0"},
                                                                     {"savePath", "Heroes/"},
                                                                     {"saveDataType", "Ledger"}}}}}}}}});
    SceneNode* source = Resources::Load<SceneNode>("Templates/Saves");
    ASSERT_NE(source, nullptr);
    SceneNode* first = Instantiate(*source);
    ASSERT_NE(first->GetComponent<SaveSystem>(), nullptr);
    // Instantiating alone does not switch the slot; that happens once frames run.
    EXPECT_EQ(SaveSystem::curSaveData.saveName, "DefaultSave");

    // A second copy is a duplicate of the singleton and goes without touching the slot.
    SceneNode* duplicate = Instantiate(*source);
    // A name of its own makes it visible if the duplicate were to apply its slot: the current name
    // would then be Duplicate and not Hero.
    duplicate->GetComponent<SaveSystem>()->saveData.saveName = "Duplicate";
    engine.RunFrames(2, 0.02f);

    const SaveData& current = SaveSystem::curSaveData;
    EXPECT_EQ(current.saveIndex, 3);
    EXPECT_EQ(current.saveName, "Hero");
    EXPECT_EQ(current.saveVersion, "2.0");
    EXPECT_EQ(current.savePath, "Heroes/");
    EXPECT_EQ(current.saveDataType, SaveDataType::Ledger);
    EXPECT_EQ(SaveSystem::Instance(), first->GetComponent<SaveSystem>());
    // Both keys follow the new slot at once, as they are built from curSaveData: name Hero and
    // index 3, with the data key between them for the cache.
    EXPECT_EQ(SaveSystem::CacheKey("coins"), "Hero_coins_3");
    EXPECT_EQ(SaveSystem::LedgerKey(), "Hero_3");
}

}  // namespace
}  // namespace tumble

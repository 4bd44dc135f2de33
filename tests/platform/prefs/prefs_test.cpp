/*
 * Exercises the preference store on real SQLite files in temporary folders. The usual path is to
 * write through one PrefsStore, let it be destroyed and read through a second one, so that the
 * values come from the file and not from memory. Further groups kill a child process while it
 * writes, hand the store damaged files made by a table of functions, and give it locations it
 * cannot use; the last two compare the exact error lines caught by a LogCapture. The final group
 * drives the static Prefs functions, which share one store, so its fixture closes that store after
 * each test.
 */
#include "platform/prefs/prefs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/log/log.h"

namespace fs = std::filesystem;

namespace tumble {
namespace {

// A fresh folder per test under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in the buffer it is given, so the string must be
        // writable and the path is taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "tumble-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
        path_ = pattern;
    }
    ~TempDir() {
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // folder under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path operator/(const fs::path& name) const { return path_ / name; }

private:
    fs::path path_;
};

// A file that cannot be opened reads as an empty string, so callers that care must check that it
// exists.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The length comes from the view, so NUL bytes inside are written
// too.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs statements on a database file directly, as another program would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Opening creates a missing file, which the damage cases with their own CREATE TABLE rely on.
    // A failed ASSERT leaves only this helper, not the test that called it. sqlite3_exec runs
    // several statements separated by semicolons in one call.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The same seed gives the same bytes on each run, so a failing case can be repeated exactly.
std::string RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

fs::path WithSuffix(fs::path file, std::string_view suffix) {
    // Appends to the name itself, where the / operator would add a path component: "prefs.sqlite3"
    // with "-wal" becomes "prefs.sqlite3-wal", the name SQLite gives the log beside that database.
    file += suffix;
    return file;
}

std::vector<std::string> Errors(const LogCapture& capture) {
    return capture.Lines(LogLevel::Error);
}

// Copies the representation so that values can be told apart where == cannot: 0.0f == -0.0f holds,
// but their bits are 0 and 0x80000000.
uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// ---- values -----------------------------------------------------------------------------------------------

struct StoredValue {
    std::string key;
    // Exactly one of these three is set in each row of ValueTable. SetStored and ExpectStored act
    // on whichever it is, so a row also says which kind its key must have.
    std::optional<int32_t> intValue;
    std::optional<float> floatValue;
    std::optional<std::string> stringValue;
};

void SetStored(PrefsStore& store, const StoredValue& v) {
    if (v.intValue) store.SetInt(v.key, *v.intValue);
    if (v.floatValue) store.SetFloat(v.key, *v.floatValue);
    if (v.stringValue) store.SetString(v.key, *v.stringValue);
}

void ExpectStored(const PrefsStore& store, const StoredValue& v) {
    SCOPED_TRACE("key '" + v.key + "'");
    EXPECT_TRUE(store.HasKey(v.key));
    if (v.intValue) {
        // Neither -12345 nor "<default>" occurs in the table, so a getter that falls back to its
        // default cannot pass for one that found the value.
        EXPECT_EQ(store.GetInt(v.key, -12345), *v.intValue);
    }
    // Bit-exact, so that -0.0 and denormals count.
    if (v.floatValue) {
        EXPECT_EQ(FloatBits(store.GetFloat(v.key, -12345.0f)), FloatBits(*v.floatValue));
    }
    if (v.stringValue) {
        EXPECT_EQ(store.GetString(v.key, "<default>"), *v.stringValue);
    }
}

const std::vector<StoredValue>& ValueTable() {
    // Built once and shared by the writing and the reading loops. The string with an embedded NUL
    // is given its length of 3, because construction from a plain literal would stop at the NUL
    // and leave just "a".
    static const std::vector<StoredValue> table = {
        {"int.zero", 0, {}, {}},
        {"int.negative", -1, {}, {}},
        {"int.min", std::numeric_limits<int32_t>::min(), {}, {}},
        {"int.max", std::numeric_limits<int32_t>::max(), {}, {}},
        {"float.fraction", {}, 0.1f, {}},
        {"float.whole", {}, 3.0f, {}},
        {"float.negativeZero", {}, -0.0f, {}},
        {"float.max", {}, std::numeric_limits<float>::max(), {}},
        {"float.denormal", {}, std::numeric_limits<float>::denorm_min(), {}},
        {"float.infinity", {}, -std::numeric_limits<float>::infinity(), {}},
        {"string.ascii", {}, {}, "hello"},
        {"string.empty", {}, {}, ""},
        {"string.chinese", {}, {}, "玩家名字：小明，第三关"},
        {"string.quotes", {}, {}, "it's \"quoted\"; -- and 'more'"},
        {"string.embeddedNul", {}, {}, std::string("a\0b", 3)},
        {"string.long", {}, {}, std::string(100000, 'x')},
        {"名字", {}, {}, "key in Chinese"},
    };
    return table;
}

TEST(PrefsStore, ValuesOfEveryKindSurviveReopening) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    LogCapture capture;
    {
        PrefsStore store(file);
        EXPECT_TRUE(store.Persistent());
        EXPECT_EQ(store.File(), file);
        for (const StoredValue& v : ValueTable())
            SetStored(store, v);
        for (const StoredValue& v : ValueTable())
            ExpectStored(store, v);
    }
    // The first store went out of scope above, so what this one finds was read from the file.
    PrefsStore reopened(file);
    EXPECT_TRUE(reopened.Persistent());
    for (const StoredValue& v : ValueTable())
        ExpectStored(reopened, v);
    EXPECT_FALSE(reopened.HasKey("never.set"));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(PrefsStore, NanFloatReadsBackAsNanOfKindFloat) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    // The temporary store is destroyed at the end of this statement, before the next line opens
    // the same file. SQLite turns a bound NaN into NULL, which makes this value a special case in
    // the file.
    PrefsStore(file).SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    PrefsStore store(file);
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(store.GetFloat("volume", 1.0f)));
    EXPECT_EQ(store.GetInt("volume", 7), 7);
    EXPECT_EQ(store.GetString("volume", "d"), "d");
}

TEST(PrefsStore, KindOfTellsAbsentFromEachKindAndFromValuesNoGetterReads) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        // This store creates the prefs table that the INSERT below needs, and its scope ends
        // before RunSql opens the file.
        PrefsStore store(file);
        store.SetInt("int", -5);
        store.SetFloat("float", 2.5f);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetString("string", "");
        store.SetInt("replaced", 1);
        store.SetString("replaced", "one");
    }
    // Written by something other than this store: another version, or an editor.
    RunSql(file,
           "INSERT INTO prefs (key, kind, value) VALUES ('huge', 2, 1e300), ('low', 2, -3.5e38), "
           "('large', 2, 1e38), ('infinite', 2, 9e999), ('whole', 2, 3), ('wide', 1, 5000000000), "
           "('intText', 1, 'seven'), ('intReal', 1, 7.5), ('stringNumber', 3, 12), ('stringBlob', 3, x'00'), "
           "('unknownKind', 9, 1), ('nullInt', 1, NULL)");
    PrefsStore store(file);
    struct Case {
        const char* key;
        std::optional<PrefKind> kind;
    };
    // A row's kind counts only if its value fits it. 1e38 lies within the float range, but 1e300
    // and -3.5e38 lie beyond its limit of about 3.4e38 and give Other. 9e999 overflows to
    // infinity, which a float can hold. The integer 3 is accepted as a float, while 7.5 is not
    // accepted as an int, nor is 5000000000, which needs more than 32 bits.
    const Case cases[] = {
        {"int", PrefKind::Int},          {"float", PrefKind::Float},       {"nan", PrefKind::Float},
        {"string", PrefKind::String},    {"replaced", PrefKind::String},   {"absent", std::nullopt},
        {"large", PrefKind::Float},      {"infinite", PrefKind::Float},    {"whole", PrefKind::Float},
        {"huge", PrefKind::Other},       {"low", PrefKind::Other},         {"wide", PrefKind::Other},
        {"intText", PrefKind::Other},    {"intReal", PrefKind::Other},     {"stringNumber", PrefKind::Other},
        {"stringBlob", PrefKind::Other}, {"unknownKind", PrefKind::Other}, {"nullInt", PrefKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.KindOf(c.key), c.kind);
        // Each getter reads exactly the values of its own kind; everything else gives its default.
        const bool isInt = c.kind == PrefKind::Int, isFloat = c.kind == PrefKind::Float,
                   isString = c.kind == PrefKind::String;
        // No row holds 77, so a result other than 77 proves that the getter read the row. The NaN
        // row passes as well, since NaN != 77 is true.
        EXPECT_EQ(store.GetInt(c.key, 77) != 77, isInt);
        EXPECT_EQ(store.GetFloat(c.key, 77.0f) != 77.0f, isFloat);
        EXPECT_EQ(store.GetString(c.key, "77") != "77", isString);
    }
    EXPECT_EQ(store.GetFloat("large", 1.5f), 1e38f);
    EXPECT_EQ(store.GetFloat("infinite", 1.5f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("whole", 1.5f), 3.0f);
}

TEST(PrefsStore, GettersReturnTheDefaultForAnAbsentKeyOrAnotherKind) {
    TempDir dir;
    PrefsStore store(dir / "prefs.sqlite3");
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "text");
    struct Case {
        std::string key;
        int32_t expectedInt;
        float expectedFloat;
        std::string expectedString;
    };
    // Defaults below are 11, 1.5 and "fallback".
    const Case cases[] = {
        {"int", 5, 1.5f, "fallback"},
        {"float", 11, 2.5f, "fallback"},
        {"string", 11, 1.5f, "text"},
        {"absent", 11, 1.5f, "fallback"},
    };
    // Each key is asked for through all three getters, so a present key must answer one of them
    // and leave the other two at their defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, 11), c.expectedInt);
        EXPECT_EQ(store.GetFloat(c.key, 1.5f), c.expectedFloat);
        EXPECT_EQ(store.GetString(c.key, "fallback"), c.expectedString);
    }
    // The default argument may be left out; the numeric getters then fall back to zero.
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");
}

TEST(PrefsStore, SetReplacesAnEarlierValueOfAnyKind) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        PrefsStore store(file);
        store.SetInt("level", 3);
        store.SetString("level", "three");
        // A key holds one value of one kind at a time: storing "three" has replaced the int 3, so
        // GetInt gives its default of -1.
        EXPECT_EQ(store.GetInt("level", -1), -1);
        EXPECT_EQ(store.GetString("level"), "three");
        store.SetFloat("level", 3.5f);
        store.SetInt("coins", 10);
        store.SetInt("coins", 20);
    }
    PrefsStore store(file);
    // The string was replaced by 3.5 before closing, so after reopening only the float may be
    // left.
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetFloat("level"), 3.5f);
    EXPECT_EQ(store.GetInt("coins"), 20);
}

TEST(PrefsStore, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEverything) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        PrefsStore store(file);
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "3");
        store.DeleteKey("b");
        // Deleting a key that was never set has to leave the other keys alone.
        store.DeleteKey("never.set");
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetFloat("b", 9.0f), 9.0f);
        EXPECT_TRUE(store.HasKey("c"));
    }
    {
        // Reopening shows that the deletion reached the file, and not just the state of the store
        // that made it.
        PrefsStore store(file);
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c"), "3");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("c"));
        // Storing a value right after DeleteAll shows that the store stays usable, and the next
        // reopening that only this value is left.
        store.SetInt("after", 4);
    }
    PrefsStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 4);
}

// Keys are bound as parameters, so text that would be SQL in a concatenated statement is an ordinary key.
TEST(PrefsStore, KeysThatLookLikeSqlAreOrdinaryKeys) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    const std::vector<std::string> keys = {
        "plain", "it's", "\"double\"", "'; DROP TABLE prefs; --", "x' OR '1'='1", "?1", "%", "_", "a;b", "",
    };
    {
        PrefsStore store(file);
        // The value of each key is its index, so two keys that got mixed up would show as a wrong
        // number.
        for (size_t i = 0; i < keys.size(); ++i)
            store.SetInt(keys[i], static_cast<int32_t>(i));
        store.DeleteKey("x' OR '1'='1");
        // Taken as a LIKE pattern, "%" would match all the keys; here it must remove only the key
        // with that exact text.
        store.DeleteKey("%");
    }
    PrefsStore store(file);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key '" + keys[i] + "'");
        const bool deleted = keys[i] == "x' OR '1'='1" || keys[i] == "%";
        EXPECT_EQ(store.HasKey(keys[i]), !deleted);
        EXPECT_EQ(store.GetInt(keys[i], -1), deleted ? -1 : static_cast<int32_t>(i));
    }
    // "x" is what would remain of the key "x' OR '1'='1" if it were cut off at its quote.
    EXPECT_FALSE(store.HasKey("x"));
}

TEST(PrefsStore, EmptyViewsWithoutDataAreAnEmptyKeyAndAnEmptyString) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    LogCapture capture;
    // A default-constructed string_view has a null data pointer, and SQLite binds a null text
    // pointer as NULL, not as empty text. Key and value must still come back as empty text, with
    // nothing logged.
    PrefsStore(file).SetString(std::string_view{}, std::string_view{});
    PrefsStore store(file);
    EXPECT_TRUE(store.HasKey(""));
    EXPECT_EQ(store.GetString(std::string_view{}, "default"), "");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(PrefsStore, CreatesMissingFolders) {
    TempDir dir;
    // Neither "deep" nor "er" exists yet. SQLite creates a missing file but not missing folders,
    // so the store has to make both first.
    const fs::path file = dir / "deep" / "er" / "prefs.sqlite3";
    PrefsStore(file).SetInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(file));
    PrefsStore store(file);
    EXPECT_TRUE(store.Persistent());
    EXPECT_EQ(store.GetInt("x"), 1);
}

TEST(PrefsStore, SaveLeavesEverythingInTheMainFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    PrefsStore store(file);
    store.SetString("name", "Ming");
    store.SetInt("coins", 42);
    // Before the checkpoint the writes live in the log beside the file.
    ASSERT_TRUE(fs::exists(WithSuffix(file, "-wal")));
    EXPECT_GT(fs::file_size(WithSuffix(file, "-wal")), 0u);
    // Save must empty the log down to zero bytes while the store is still open, without waiting
    // for the last connection to close.
    store.Save();
    EXPECT_EQ(fs::file_size(WithSuffix(file, "-wal")), 0u);

    const fs::path copy = dir / "copy.sqlite3";
    // Only the main file is copied, not the log beside it, so the copy has both values only if
    // Save moved them across.
    fs::copy_file(file, copy);
    PrefsStore copied(copy);
    EXPECT_EQ(copied.GetString("name"), "Ming");
    EXPECT_EQ(copied.GetInt("coins"), 42);
}

// ---- durability -------------------------------------------------------------------------------------------

// Write j either sets a new key "k<j>" (of a kind chosen by j) or overwrites "latest" with j.
bool WritesNewKey(uint32_t j) {
    return j % 2 == 0;
}
std::string NewKey(uint32_t j) {
    return fmt::format("k{}", j);
}
std::string StringValue(uint32_t j) {
    // The number in front makes the values differ, and the filler varies their length between 0
    // and 1960 characters. For j = 4 the result is "4:" followed by 160 times 's'.
    return fmt::format("{}:{}", j, std::string(j % 50 * 40, 's'));
}

void Write(PrefsStore& store, uint32_t j) {
    // Odd numbers go to the one key "latest", even ones get a key of their own. So 0 stores k0 as
    // the int 0, 1 sets latest to 1, 2 stores k2 as the float 2.25, 3 sets latest to 3, and 4
    // stores k4 as a string; with 6 the kinds start again at int.
    if (!WritesNewKey(j)) return store.SetInt("latest", static_cast<int32_t>(j));
    switch (j / 2 % 3) {
        case 0:
            return store.SetInt(NewKey(j), static_cast<int32_t>(j) * 7);
        case 1:
            return store.SetFloat(NewKey(j), static_cast<float>(j) + 0.25f);
        default:
            return store.SetString(NewKey(j), StringValue(j));
    }
}

bool HoldsWrite(const PrefsStore& store, uint32_t j) {
    // Mirrors the switch in Write and must be changed together with it. It makes sense only for
    // numbers that WritesNewKey accepts. The defaults of -1 are never written, as the stored
    // numbers start at 0, and a stored string has at least its number and a colon, so an absent
    // key gives false.
    const std::string key = NewKey(j);
    switch (j / 2 % 3) {
        case 0:
            return store.GetInt(key, -1) == static_cast<int32_t>(j) * 7;
        case 1:
            return store.GetFloat(key, -1.0f) == static_cast<float>(j) + 0.25f;
        default:
            return store.GetString(key) == StringValue(j);
    }
}

// The child acknowledges each completed write through a pipe; it is killed at an arbitrary point of the next.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int ackFd) {
    LogCapture capture;
    PrefsStore store(file);
    // The exit codes tell the parent what went wrong: 3 for a store that is only in memory, 4 for
    // anything logged, 5 for a failed acknowledgement. _exit ends the child at once, without
    // running the exit handlers it inherited from the test process.
    if (!store.Persistent()) _exit(3);
    for (uint32_t j = 0;; ++j) {
        Write(store, j);
        if (!capture.Entries().empty()) _exit(4);
        // Sent only after Write has returned without a log entry, so a number in the pipe stands
        // for a write that must survive.
        if (write(ackFd, &j, sizeof j) != static_cast<ssize_t>(sizeof j)) _exit(5);
    }
}

TEST(PrefsStore, EveryAcknowledgedWriteSurvivesSigkillInTheMiddleOfWriting) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // Never returns, so the child cannot run on into the parent's half of the test.
        WriteUntilKilled(file, fds[1]);
    }
    // The parent has to give up its copy of the write end. While any copy is open, read waits for
    // more data instead of reporting the end, and the draining loop below would hang after the
    // child's death.
    close(fds[1]);

    // Enough writes that the log is folded into the main file at least once along the way.
    constexpr uint32_t kAcksBeforeKill = 1500;
    std::optional<uint32_t> lastAck;
    // Reads one acknowledgement and returns false at the end of the pipe or on an error. read may
    // deliver fewer than the four bytes asked for, so the loop collects them piece by piece. The
    // numbers must start at 0 and rise by one.
    auto readAck = [&] {
        uint32_t j = 0;
        size_t got = 0;
        while (got < sizeof j) {
            const ssize_t n = read(fds[0], reinterpret_cast<char*>(&j) + got, sizeof j - got);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        EXPECT_EQ(j, lastAck ? *lastAck + 1 : 0u);
        lastAck = j;
        return true;
    };
    // Stops once number 1499 has arrived, which is the 1500th acknowledgement, or earlier if the
    // child has ended by itself.
    while ((!lastAck || *lastAck + 1 < kAcksBeforeKill) && readAck()) {
    }
    kill(child, SIGKILL);
    int status = 0;
    // Once waitpid returns, the child is gone and its end of the pipe is closed, so what the pipe
    // still holds is final. The child may have run ahead of the reader, so lastAck can end up well
    // past 1499.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Acknowledgements written before the kill are still in the pipe.
    while (readAck()) {
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early with exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_TRUE(lastAck.has_value());
    ASSERT_GE(*lastAck + 1, kAcksBeforeKill);

    LogCapture capture;
    // SQLite recovers the log left by the killed process when the file is next opened. That must
    // look like an ordinary start: persistent, with nothing logged.
    PrefsStore store(file);
    EXPECT_TRUE(store.Persistent());
    EXPECT_TRUE(capture.Lines().empty());
    // Lost writes are counted so that a failure gives one total instead of a message for each key.
    uint32_t missing = 0;
    for (uint32_t j = 0; j <= *lastAck; ++j)
        if (WritesNewKey(j) && !HoldsWrite(store, j)) ++missing;
    EXPECT_EQ(missing, 0u) << "acknowledged writes lost or wrong, last acknowledged " << *lastAck;
    // The write in flight may have completed unacknowledged; none after it can have started.
    const uint32_t inFlight = *lastAck + 1;
    // The interrupted write may be there or not, but if its key exists the value must be complete.
    if (WritesNewKey(inFlight) && store.HasKey(NewKey(inFlight))) {
        EXPECT_TRUE(HoldsWrite(store, inFlight));
    }
    // Only even numbers get a key, so one of these two checks is the telling one. With 1499
    // acknowledged, 1500 was in flight, 1501 would have gone to "latest", and k1502 must not
    // exist.
    EXPECT_FALSE(store.HasKey(NewKey(inFlight + 1)));
    EXPECT_FALSE(store.HasKey(NewKey(inFlight + 2)));
    const int32_t latest = store.GetInt("latest", -1);
    // "latest" holds the newest odd number. If 1500 was acknowledged last, it must be 1499, or
    // 1501 if the write in flight got through. If 1501 was last, it must be 1501, because 1502
    // goes to a key of its own.
    const uint32_t lastLatestAck = WritesNewKey(*lastAck) ? *lastAck - 1 : *lastAck;
    EXPECT_TRUE(latest == static_cast<int32_t>(lastLatestAck) ||
                (!WritesNewKey(inFlight) && latest == static_cast<int32_t>(inFlight)))
        << "latest is " << latest << ", last acknowledged " << *lastAck;
}

// ---- damaged files ----------------------------------------------------------------------------------------

// A real preference file of several pages, closed cleanly.
void MakeValidFile(const fs::path& file) {
    PrefsStore store(file);
    // The damage cases depend on the size this gives: one of them asserts exactly 20 pages of 4096
    // bytes. Another number or length of values changes that, and with it the expected messages.
    for (int i = 0; i < 300; ++i)
        store.SetString(fmt::format("key{}", i), std::string(200, 'v'));
}

// A sound database whose prefs table has another layout: the column name in the stored schema text is changed
// in place, with the same length, so the file stays well-formed.
void MakeForeignLayout(const fs::path& file) {
    MakeValidFile(file);
    std::string bytes = ReadBytes(file);
    const size_t at = bytes.find("kind INTEGER");
    // Stops before the file is touched if the stored schema text is spelled differently.
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, "sort");
    WriteBytes(file, bytes);
}

struct DamageCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get all
    // they need from the file path. Each is called while no file exists there yet.
    void (*damage)(const fs::path& file);
    // The text expected between the parentheses of the error line. It is compared in full,
    // including the parts worded by SQLite itself.
    std::string reason;
};

const DamageCase kDamageCases[] = {
    {"random bytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(8192, 7)); },
     "file is not a database"},
    {"random bytes with log files",
     [](const fs::path& file) {
         WriteBytes(file, RandomBytes(8192, 8));
         WriteBytes(WithSuffix(file, "-wal"), RandomBytes(5000, 9));
         WriteBytes(WithSuffix(file, "-shm"), RandomBytes(32768, 10));
     },
     "file is not a database"},
    {"truncated",
     [](const fs::path& file) {
         MakeValidFile(file);
         // Cuts the 20 pages to 10, while the header at the start of the file still gives the old
         // page count.
         fs::resize_file(file, fs::file_size(file) / 2);
     },
     "database disk image is malformed"},
    {"damaged data page",
     [](const fs::path& file) {
         MakeValidFile(file);
         std::string bytes = ReadBytes(file);
         const size_t page = 4096;
         ASSERT_GE(bytes.size(), 6 * page);
         // SQLite counts pages from 1, so the bytes from 4 * 4096 = 16384 on are page 5, the one
         // named in the expected reason. The check above makes sure that this page lies inside the
         // file.
         bytes.replace(4 * page, page, RandomBytes(page, 11));
         WriteBytes(file, bytes);
     },
     "integrity check failed: Page 5: btreeInitPage() returns error code 11"},
    {"zeroed root page",
     [](const fs::path& file) {
         MakeValidFile(file);
         std::string bytes = ReadBytes(file);
         const size_t page = 4096;
         ASSERT_EQ(bytes.size(), 20 * page);
         // Offset 4096 is page 2, the root of the prefs table. Of the 20 pages, 18 remain besides
         // page 1 and this root, which gives the 18 further problems in the expected reason.
         bytes.replace(page, page, std::string(page, '\0'));
         WriteBytes(file, bytes);
     },
     // Every page below the root is then unreachable.
     "integrity check failed: Page 2: btreeInitPage() returns error code 11 (and 18 more problems)"},
    {"prefs table of another layout", [](const fs::path& file) { MakeForeignLayout(file); },
     "unexpected prefs table: no such column: kind"},
    // Both prepare, yet every write would fail.
    {"prefs table with another column that must be set",
     [](const fs::path& file) {
         // The note column must not be NULL and has no default, so an insert that names only key,
         // kind and value is refused.
         RunSql(file,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, note NOT "
                "NULL) "
                "WITHOUT ROWID");
     },
     "unexpected prefs table: CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
     "value, "
     "note NOT NULL) WITHOUT ROWID"},
    {"prefs table named in capitals",
     [](const fs::path& file) {
         // SQLite ignores ASCII case in table names, so PREFS is the same table as prefs and has
         // to be recognized as such. The reason quotes the statement as it was written.
         RunSql(file, "CREATE TABLE PREFS (key TEXT PRIMARY KEY, kind, value, note NOT NULL)");
     },
     "unexpected prefs table: CREATE TABLE PREFS (key TEXT PRIMARY KEY, kind, value, note NOT NULL)"},
    {"prefs table with a trigger",
     [](const fs::path& file) {
         // The columns are in order here; it is the trigger that refuses each insert, so the
         // reason shows the trigger's SQL and not the table's.
         RunSql(file,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT "
                "ROWID; "
                "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END");
     },
     "unexpected prefs table: CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); "
     "END"},
};

TEST(PrefsStore, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the number in the kept file's name at 1.
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite3";
        c.damage(file);
        // The file and its log keep their bytes. The shared-memory index only moves along: SQLite may rebuild
        // it from the log while reading, and it holds nothing of its own.
        std::vector<std::pair<std::string, std::string>> original;
        // The bytes must be read before the store opens the file, as they are moved away then. A
        // log is compared only in the cases that had one.
        for (std::string suffix : {"", "-wal"})
            if (fs::exists(WithSuffix(file, suffix)))
                original.emplace_back(suffix, ReadBytes(WithSuffix(file, suffix)));
        const bool hadIndex = fs::exists(WithSuffix(file, "-shm"));
        const fs::path kept = dir / "prefs.sqlite3.corrupt-1";
        // Called twice: after the store has started over, and again after reopening, since using
        // the new file must not touch the kept one.
        auto expectKeptIntact = [&] {
            // Not EXPECT_EQ: a mismatch of binary files would print them whole.
            for (const auto& [suffix, bytes] : original)
                EXPECT_TRUE(ReadBytes(WithSuffix(kept, suffix)) == bytes)
                    << "kept file" << suffix << " differs";
            if (hadIndex) {
                EXPECT_TRUE(fs::exists(WithSuffix(kept, "-shm")));
            }
        };

        LogCapture capture;
        {
            PrefsStore store(file);
            EXPECT_EQ(Errors(capture),
                      (std::vector<std::string>{fmt::format(
                          "Prefs: '{}' is damaged ({}); kept it as '{}' and started a new empty file",
                          file.string(), c.reason, kept.string())}));
            EXPECT_TRUE(store.Persistent());
            // MakeValidFile writes key0, so finding it would mean that old content had got into
            // the new file.
            EXPECT_FALSE(store.HasKey("key0"));
            store.SetString("fresh", "start");
        }
        expectKeptIntact();

        // Drops the expected error, so that the next check covers only the reopening, which must
        // find a sound file and report nothing.
        capture.Clear();
        PrefsStore reopened(file);
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_EQ(reopened.GetString("fresh"), "start");
        expectKeptIntact();
    }
}

TEST(PrefsStore, DamagedFileTakesTheFirstFreeNumberAndTouchesNoEarlierOne) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    // Number 1 is taken by a kept file, number 2 by a kept file's log alone.
    const std::pair<fs::path, std::string> earlier[] = {
        {dir / "prefs.sqlite3.corrupt-1", "first"},
        {dir / "prefs.sqlite3.corrupt-1-wal", "first log"},
        {dir / "prefs.sqlite3.corrupt-2-wal", "second log"},
    };
    for (const auto& [path, bytes] : earlier)
        WriteBytes(path, bytes);
    const std::string damaged = RandomBytes(4096, 12);
    WriteBytes(file, damaged);

    // A number is free only if no file of its set exists. The name ending in corrupt-2 is itself
    // unused, but the log already there would end up beside the moved file as if it belonged to
    // it, so number 3 is taken.
    LogCapture capture;
    PrefsStore store(file);
    EXPECT_EQ(Errors(capture),
              (std::vector<std::string>{fmt::format(
                  "Prefs: '{}' is damaged (file is not a database); kept it as '{}' and started a "
                  "new empty file",
                  file.string(), (dir / "prefs.sqlite3.corrupt-3").string())}));
    EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.corrupt-3"), damaged);
    for (const auto& [path, bytes] : earlier)
        EXPECT_EQ(ReadBytes(path), bytes) << path;
    EXPECT_TRUE(store.Persistent());
}

// ---- unusable locations -----------------------------------------------------------------------------------

TEST(PrefsStore, UnusableLocationIsReportedAndTheStoreWorksInMemory) {
    struct Case {
        const char* name;
        fs::path (*prepare)(const TempDir& dir);  // returns the file to open
        std::string (*reason)(const TempDir& dir);
    };
    // Tests run as root, so permissions cannot make a folder fail; a regular file standing in the way can.
    const Case cases[] = {
        {"folder under a regular file",
         [](const TempDir& dir) {
             // Creating a folder below a regular file fails with "Not a directory" for root as
             // well.
             WriteBytes(dir / "blocker", "not a folder");
             return dir / "blocker" / "sub" / "prefs.sqlite3";
         },
         [](const TempDir& dir) {
             return fmt::format("cannot create folder '{}': Not a directory",
                                (dir / "blocker" / "sub").string());
         }},
        {"file is a folder",
         [](const TempDir& dir) {
             // The folder takes the very name of the database, so the parent folder is fine and it
             // is SQLite's open that fails.
             fs::create_directory(dir / "prefs.sqlite3");
             return dir / "prefs.sqlite3";
         },
         [](const TempDir&) { return std::string("unable to open database file"); }},
        {"no file name", [](const TempDir&) { return fs::path(); },
         [](const TempDir&) { return std::string("no file name given"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = c.prepare(dir);
        LogCapture capture;
        PrefsStore store(file);
        EXPECT_EQ(Errors(capture),
                  (std::vector<std::string>{fmt::format(
                      "Prefs: cannot use '{}' ({}); keeping preferences in memory for this session",
                      file.string(), c.reason(dir))}));
        EXPECT_FALSE(store.Persistent());
        EXPECT_EQ(store.File(), file);

        store.SetInt("coins", 5);
        store.SetString("name", "小明");
        // There is no file to save to, yet the call must neither log an error nor lose the values;
        // the count of one error at the end covers this and the other calls.
        store.Save();
        EXPECT_EQ(store.GetInt("coins"), 5);
        EXPECT_EQ(store.GetString("name"), "小明");
        store.DeleteKey("coins");
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_EQ(Errors(capture).size(), 1u);
    }
}

TEST(PrefsStore, InMemoryValuesAreNotKept) {
    TempDir dir;
    WriteBytes(dir / "blocker", "not a folder");
    const fs::path file = dir / "blocker" / "prefs.sqlite3";
    // Each of the two temporary stores has its own memory, so the value ends with the first. The
    // blocking file must come out unchanged.
    PrefsStore(file).SetInt("coins", 5);
    EXPECT_FALSE(PrefsStore(file).HasKey("coins"));
    EXPECT_EQ(ReadBytes(dir / "blocker"), "not a folder");
}

// ---- Prefs ------------------------------------------------------------------------------------------------

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // or unsetenv has run.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again, which is not the same as setting it
        // to an empty value.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

class PrefsFacade : public ::testing::Test {
protected:
    // Runs before dir_ is destroyed, so the shared store is closed by the time its folder is
    // removed.
    void TearDown() override { Prefs::Close(); }
    TempDir dir_;
};

TEST_F(PrefsFacade, DefaultFileFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // An XDG_DATA_HOME that is unset, empty or relative is passed over in favour of the folder
    // under HOME; only an absolute path is used.
    const Case cases[] = {
        {"/data/xdg", "/home/ming", "/data/xdg/tumble/prefs.sqlite3"},
        {nullptr, "/home/ming", "/home/ming/.local/share/tumble/prefs.sqlite3"},
        {"", "/home/ming", "/home/ming/.local/share/tumble/prefs.sqlite3"},
        {"relative/xdg", "/home/ming", "/home/ming/.local/share/tumble/prefs.sqlite3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("XDG_DATA_HOME={}", c.xdg ? c.xdg : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Prefs::DefaultFile(), c.expected);
    }
}

TEST_F(PrefsFacade, WithoutConfigureTheStoreOpensAtTheDefaultFile) {
    // Counts on no earlier Configure call in the same process, because a configured file stays in
    // force after Close.
    ScopedEnv xdg("XDG_DATA_HOME", dir_.Path().c_str());
    EXPECT_FALSE(fs::exists(dir_ / "tumble"));
    Prefs::SetInt("coins", 3);
    EXPECT_EQ(Prefs::Store().File(), dir_ / "tumble" / "prefs.sqlite3");
    EXPECT_TRUE(Prefs::Store().Persistent());
    // Closes the shared store first, so that the separate store on the next line reads what
    // reached the file.
    Prefs::Close();
    EXPECT_EQ(PrefsStore(dir_ / "tumble" / "prefs.sqlite3").GetInt("coins"), 3);
}

TEST_F(PrefsFacade, ConfigureOpensLazilyAndSwitchesFiles) {
    const fs::path first = dir_ / "first.sqlite3";
    const fs::path second = dir_ / "second.sqlite3";
    Prefs::Configure(first);
    // Configure only notes the path; the file appears with the first use, here SetInt.
    EXPECT_FALSE(fs::exists(first));
    Prefs::SetInt("coins", 1);
    EXPECT_EQ(Prefs::Store().File(), first);

    Prefs::Configure(second);
    // Has to come before HasKey, which is the first use of the second file and creates it.
    EXPECT_FALSE(fs::exists(second));
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_EQ(Prefs::Store().File(), second);
    Prefs::SetInt("coins", 2);

    Prefs::Configure(first);
    // Gives 1 and not 2, so the two files have kept their values apart.
    EXPECT_EQ(Prefs::GetInt("coins"), 1);
    Prefs::Close();
    // Closing forgets nothing: the next use reopens the configured file.
    EXPECT_EQ(Prefs::GetInt("coins"), 1);
    EXPECT_EQ(Prefs::Store().File(), first);
}

TEST_F(PrefsFacade, EveryOperationReachesTheStore) {
    const fs::path file = dir_ / "prefs.sqlite3";
    Prefs::Configure(file);
    Prefs::SetInt("int", 4);
    Prefs::SetFloat("float", 0.5f);
    Prefs::SetString("string", "字");
    Prefs::SetString("gone", "soon");
    Prefs::DeleteKey("gone");
    Prefs::Save();
    EXPECT_TRUE(Prefs::HasKey("int"));
    EXPECT_EQ(Prefs::KindOf("float"), PrefKind::Float);
    EXPECT_EQ(Prefs::KindOf("gone"), std::nullopt);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::GetInt("int", -1), 4);
    EXPECT_EQ(Prefs::GetInt("absent", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("float", -1.0f), 0.5f);
    EXPECT_EQ(Prefs::GetFloat("absent", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("string", "d"), "字");
    EXPECT_EQ(Prefs::GetString("absent", "d"), "d");
    Prefs::Close();

    {
        // Reads the file without going through Prefs, which shows that the calls above reached the
        // disk. The block ends this store before Prefs opens the file again.
        PrefsStore store(file);
        EXPECT_EQ(store.GetInt("int"), 4);
        EXPECT_EQ(store.GetFloat("float"), 0.5f);
        EXPECT_EQ(store.GetString("string"), "字");
        EXPECT_FALSE(store.HasKey("gone"));
    }
    // The shared store was closed above, so this call first reopens the configured file and then
    // empties it.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("int"));
    Prefs::Close();
    EXPECT_FALSE(PrefsStore(file).HasKey("string"));
}

}  // namespace
}  // namespace tumble

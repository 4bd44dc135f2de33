#include "platform/prefs/prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/core/static_state.h"
#include "platform/log/log.h"

namespace fs = std::filesystem;

namespace tumble {
namespace {

// Stored beside each value, because SQLite keeps a NaN double as NULL and would lose a float's kind.
enum class ValueKind : int32_t { Int = 1, Float = 2, String = 3 };

// The kind a row reads as: its stored kind when the value is one that kind's getter returns, else Other.
PrefKind ReadableKind(ValueKind kind, sqlite3_stmt* row) {
    const int type = sqlite3_column_type(row, 1);
    switch (kind) {
        case ValueKind::Int: {
            if (type != SQLITE_INTEGER) return PrefKind::Other;
            const sqlite3_int64 value = sqlite3_column_int64(row, 1);
            const bool fits =
                value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
            return fits ? PrefKind::Int : PrefKind::Other;
        }
        case ValueKind::Float: {
            if (type == SQLITE_NULL) return PrefKind::Float;  // how SQLite keeps a NaN
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return PrefKind::Other;
            // Only SetFloat's own values fit a float; one written by something else may not.
            const double value = sqlite3_column_double(row, 1);
            const bool fits = !std::isfinite(value) ||
                              std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max());
            return fits ? PrefKind::Float : PrefKind::Other;
        }
        case ValueKind::String:
            return type == SQLITE_TEXT ? PrefKind::String : PrefKind::Other;
    }
    return PrefKind::Other;
}

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// What kept a file from opening: a file that is damaged is moved aside; an unusable one is left alone.
struct OpenFailure {
    bool damaged = false;
    std::string reason;
};

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

OpenFailure Failure(sqlite3* db, int rc) {
    return {IsDamage(rc), ErrorText(db, rc)};
}

// Runs a statement to its end, collecting the first column of every row it yields, even when it then fails.
std::optional<OpenFailure> Run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!rows) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows->emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Failure(db, rc);
    return std::nullopt;
}

// The problems an integrity check reported, one a line, without its "*** in database main ***" headings.
std::vector<std::string> CheckProblems(const std::vector<std::string>& rows) {
    std::vector<std::string> problems;
    for (const std::string& row : rows) {
        size_t start = 0;
        while (start <= row.size()) {
            const size_t end = std::min(row.find('\n', start), row.size());
            std::string line = row.substr(start, end - start);
            if (!line.empty() && !line.starts_with("*** ")) problems.push_back(std::move(line));
            start = end + 1;
        }
    }
    return problems;
}

// Careful: a null data pointer binds SQL NULL, yet an empty key or value is a real one. The binding is static
// because every caller clears it before the viewed text can go away.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Leaves a reused statement ready for its next use, whichever way the call ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool PathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// SQLite finds a database's companions by these suffixes; they move with it so the kept copy stays readable.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames a damaged file and its companions to "<file>.corrupt-<N>", N the first number no such file uses.
// Returns the new name, or the reason it could not be done.
std::pair<std::optional<fs::path>, std::string> MoveAside(const fs::path& file) {
    fs::path target;
    for (int n = 1;; ++n) {
        target = WithSuffix(file, fmt::format(".corrupt-{}", n));
        bool taken = PathExists(target);
        for (std::string_view companion : kCompanions)
            taken = taken || PathExists(WithSuffix(target, companion));
        if (!taken) break;
    }
    auto rename = [](const fs::path& from, const fs::path& to) -> std::optional<std::string> {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (!ec) return std::nullopt;
        return fmt::format("cannot rename '{}' to '{}': {}", from.string(), to.string(), ec.message());
    };
    if (auto error = rename(file, target)) return {std::nullopt, *error};
    for (std::string_view companion : kCompanions) {
        const fs::path from = WithSuffix(file, companion);
        if (!PathExists(from)) continue;
        // A stale log left behind would be replayed into the fresh file, so this counts as failure too.
        if (auto error = rename(from, WithSuffix(target, companion))) return {std::nullopt, *error};
    }
    return {target, {}};
}

}  // namespace

struct PrefsStore::Impl {
    std::string name;  // the file, for log lines
    sqlite3* db = nullptr;
    sqlite3_stmt* find = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    bool persistent = false;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** stmt : {&find, &set, &erase, &eraseAll}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
        persistent = false;
    }

    std::optional<OpenFailure> Prepare() {
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&find, "SELECT kind, value FROM prefs WHERE key = ?1"},
            {&set,
             "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
             "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll, "DELETE FROM prefs"},
        };
        for (auto [stmt, sql] : statements) {
            const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc == SQLITE_OK) continue;
            // A table of this name that our statements do not fit belongs to something else: keep it aside.
            if ((rc & 0xff) == SQLITE_ERROR)
                return OpenFailure{true, "unexpected prefs table: " + ErrorText(db, rc)};
            return Failure(db, rc);
        }
        return std::nullopt;
    }

    std::optional<OpenFailure> OpenFile(const fs::path& file) {
        if (file.empty()) return OpenFailure{false, "no file name given"};
        if (const fs::path folder = file.parent_path(); !folder.empty()) {
            std::error_code ec;
            fs::create_directories(folder, ec);
            if (ec)
                return OpenFailure{
                    false, fmt::format("cannot create folder '{}': {}", folder.string(), ec.message())};
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return OpenFailure{false, ErrorText(db, rc)};
        // Careful: closing the last connection folds the write-ahead log into the main file. A damaged file
        // must be kept exactly as found, so nothing may write to it before it has passed the checks below.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A second instance of the game may hold the file for the length of one write.
        sqlite3_busy_timeout(db, 2000);

        // Damage found now is kept aside; found in mid-game it could only fail single reads.
        // The check reports what it found before it fails, and that says more than its error code.
        std::vector<std::string> rows;
        const std::optional<OpenFailure> checkFailure = Run(db, "PRAGMA quick_check", &rows);
        const std::vector<std::string> problems = CheckProblems(rows);
        if (!problems.empty() && problems != std::vector<std::string>{"ok"}) {
            std::string reason = "integrity check failed: " + problems.front();
            if (problems.size() > 1) reason += fmt::format(" (and {} more problems)", problems.size() - 1);
            return OpenFailure{true, reason};
        }
        if (checkFailure) return checkFailure;
        std::vector<std::string> tables;
        if (auto failure = Run(
                db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs' COLLATE NOCASE",
                &tables))
            return failure;
        const bool hasTable = !tables.empty();
        if (hasTable) {
            if (auto failure = Prepare()) return failure;
            // Statements that prepare may still fail at every write (another column that must be set, a
            // trigger), so only this store's own table, exactly, is used. Names are compared as SQL compares
            // them, whatever their case.
            std::vector<std::string> schema;
            if (auto failure = Run(db,
                                   "SELECT sql FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE OR "
                                   "tbl_name = 'prefs' COLLATE NOCASE",
                                   &schema))
                return failure;
            for (const std::string& entry : schema)
                if (entry != kCreateTable) return OpenFailure{true, "unexpected prefs table: " + entry};
        }

        std::vector<std::string> mode;
        if (auto failure = Run(db, "PRAGMA journal_mode = WAL", &mode)) return failure;
        if (mode != std::vector<std::string>{"wal"})
            Log::Warning(
                fmt::format("Prefs: '{}' cannot use a write-ahead log (journal mode '{}'); writes stay "
                            "durable but are slower",
                            name, mode.empty() ? "" : mode.front()));
        if (auto failure = Run(db, "PRAGMA synchronous = FULL")) return failure;
        if (!hasTable) {
            if (auto failure = Run(db, kCreateTable)) return failure;
            if (auto failure = Prepare()) return failure;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        persistent = true;
        return std::nullopt;
    }

    void OpenInMemory() {
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
                SQLITE_OK ||
            Run(db, kCreateTable) || Prepare()) {
            Log::Error(fmt::format("Prefs: cannot keep preferences in memory ({}); every key reads as absent",
                                   ErrorText(db, SQLITE_NOMEM)));
            Close();
        }
    }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "not open"; }

    // Calls onRow with the statement positioned on the key's row. False when absent, or when reading failed.
    template <typename OnRow>
    bool Find(std::string_view key, OnRow&& onRow) const {
        if (!find) return false;
        StatementUse use(find);
        BindText(find, 1, key);
        const int rc = sqlite3_step(find);
        if (rc == SQLITE_ROW) {
            onRow(static_cast<ValueKind>(sqlite3_column_int(find, 0)), find);
            return true;
        }
        if (rc != SQLITE_DONE)
            Log::Error(fmt::format("Prefs: cannot read '{}' from '{}': {}", key, name, Message()));
        return false;
    }

    // Every write is one statement in autocommit mode: committed, and synced, before it returns.
    template <typename BindValue>
    void Set(std::string_view key, ValueKind kind, BindValue&& bindValue) {
        if (!set) return;
        StatementUse use(set);
        BindText(set, 1, key);
        sqlite3_bind_int(set, 2, static_cast<int>(kind));
        bindValue(set);
        if (sqlite3_step(set) != SQLITE_DONE)
            Log::Error(fmt::format("Prefs: cannot write '{}' to '{}': {}", key, name, Message()));
    }
};

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)), impl_(std::make_unique<Impl>()) {
    impl_->name = file_.string();
    std::optional<OpenFailure> failure = impl_->OpenFile(file_);
    if (failure && failure->damaged) {
        impl_->Close();
        auto [kept, error] = MoveAside(file_);
        if (!kept) {
            Log::Error(
                fmt::format("Prefs: '{}' is damaged ({}) and could not be kept aside ({}); keeping "
                            "preferences in memory for this session",
                            impl_->name, failure->reason, error));
            impl_->OpenInMemory();
            return;
        }
        Log::Error(fmt::format("Prefs: '{}' is damaged ({}); kept it as '{}' and started a new empty file",
                               impl_->name, failure->reason, kept->string()));
        failure = impl_->OpenFile(file_);
    }
    if (failure) {
        Log::Error(fmt::format("Prefs: cannot use '{}' ({}); keeping preferences in memory for this session",
                               impl_->name, failure->reason));
        impl_->Close();
        impl_->OpenInMemory();
    }
}

PrefsStore::~PrefsStore() = default;

bool PrefsStore::Persistent() const {
    return impl_->persistent;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return impl_->Find(key, [](ValueKind, sqlite3_stmt*) {});
}

std::optional<PrefKind> PrefsStore::KindOf(std::string_view key) const {
    std::optional<PrefKind> result;
    impl_->Find(key, [&](ValueKind kind, sqlite3_stmt* row) { result = ReadableKind(kind, row); });
    return result;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    int32_t result = defaultValue;
    impl_->Find(key, [&](ValueKind kind, sqlite3_stmt* row) {
        if (ReadableKind(kind, row) == PrefKind::Int)
            result = static_cast<int32_t>(sqlite3_column_int64(row, 1));
    });
    return result;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    impl_->Find(key, [&](ValueKind kind, sqlite3_stmt* row) {
        if (ReadableKind(kind, row) != PrefKind::Float) return;
        if (sqlite3_column_type(row, 1) == SQLITE_NULL) {
            result = std::numeric_limits<float>::quiet_NaN();
            return;
        }
        result = static_cast<float>(sqlite3_column_double(row, 1));
    });
    return result;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    impl_->Find(key, [&](ValueKind kind, sqlite3_stmt* row) {
        if (ReadableKind(kind, row) != PrefKind::String) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
    });
    return result;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    impl_->Set(key, ValueKind::Int, [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    impl_->Set(key, ValueKind::Float,
               [&](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 3, static_cast<double>(value)); });
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, ValueKind::String, [&](sqlite3_stmt* stmt) { BindText(stmt, 3, value); });
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (!impl_->erase) return;
    StatementUse use(impl_->erase);
    BindText(impl_->erase, 1, key);
    if (sqlite3_step(impl_->erase) != SQLITE_DONE)
        Log::Error(
            fmt::format("Prefs: cannot delete '{}' from '{}': {}", key, impl_->name, impl_->Message()));
}

void PrefsStore::DeleteAll() {
    if (!impl_->eraseAll) return;
    StatementUse use(impl_->eraseAll);
    if (sqlite3_step(impl_->eraseAll) != SQLITE_DONE)
        Log::Error(fmt::format("Prefs: cannot delete all keys from '{}': {}", impl_->name, impl_->Message()));
}

void PrefsStore::Save() {
    if (!impl_->persistent) return;
    const int rc =
        sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Error(fmt::format("Prefs: cannot save '{}': {}", impl_->name, impl_->Message()));
}

// ---- Prefs ------------------------------------------------------------------------------------------------

namespace {

struct PrefsState {
    std::optional<fs::path> file;  // unset: DefaultFile()
    std::unique_ptr<PrefsStore> store;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Closed, and back at the default file.
TUMBLE_STATIC_RESET {
    State() = PrefsState{};
    Prefs::OnChanged.Clear();
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

void Prefs::Configure(fs::path file) {
    Close();
    State().file = std::move(file);
}

fs::path Prefs::DefaultFile() {
    // Relative values are to be ignored, as the XDG base directory rules ask.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / "tumble" / "prefs.sqlite3";
    return HomeFolder() / ".local" / "share" / "tumble" / "prefs.sqlite3";
}

PrefsStore& Prefs::Store() {
    PrefsState& state = State();
    if (!state.store) state.store = std::make_unique<PrefsStore>(state.file ? *state.file : DefaultFile());
    return *state.store;
}

void Prefs::Close() {
    State().store.reset();
}

bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
std::optional<PrefKind> Prefs::KindOf(std::string_view key) {
    return Store().KindOf(key);
}
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
    OnChanged.Invoke(key);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
    OnChanged.Invoke(key);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
    OnChanged.Invoke(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
    OnChanged.Invoke(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
    OnChanged.Invoke("");
}
void Prefs::Save() {
    Store().Save();
}

}  // namespace tumble

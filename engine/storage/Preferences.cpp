// Preferences over SQLite: WAL journal with synchronous=FULL, so a commit is on disk when a setter returns.
#include "engine/storage/Preferences.h"

#include <fmt/chrono.h>
#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace qv {
namespace {

constexpr const char* kTag = "prefs";

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    bool Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* get() const { return stmt_; }
    void Reset() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the call that used it ends, whatever path it takes.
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

enum class OpenResult { Ok, Damaged, InUse };

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

}  // namespace

struct Preferences::Impl {
    sqlite3* db = nullptr;
    bool persistent = false;
    std::optional<std::filesystem::path> movedAsideTo;
    Statement select, upsert, remove, removeAll, selectAll;

    ~Impl() { CloseDb(); }

    void CloseDb() {
        // Statements must be finalized before the connection closes.
        for (Statement* stmt : {&select, &upsert, &remove, &removeAll, &selectAll}) stmt->Reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string LastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    static bool IsBusy(int code) {
        int primary = code & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }

    // Runs quick_check (it reads every page) over a read-only connection, so that a damaged file and
    // its -wal are left exactly as they were: a read-write connection to a file that is not a database
    // deletes the -wal when it closes.
    static OpenResult Check(const std::filesystem::path& file, std::string& error) {
        sqlite3* ro = nullptr;
        OpenResult result = OpenResult::Ok;
        if (sqlite3_open_v2(file.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error = ro ? sqlite3_errmsg(ro) : "out of memory";
            result = ro && IsBusy(sqlite3_extended_errcode(ro)) ? OpenResult::InUse : OpenResult::Damaged;
        } else {
            sqlite3_busy_timeout(ro, 2000);
            Statement check;
            int rc =
                check.Prepare(ro, "PRAGMA quick_check") ? sqlite3_step(check.get()) : sqlite3_errcode(ro);
            if (rc != SQLITE_ROW) {
                error = sqlite3_errmsg(ro);
                result = IsBusy(rc) || IsBusy(sqlite3_extended_errcode(ro)) ? OpenResult::InUse
                                                                            : OpenResult::Damaged;
            } else {
                const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
                std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
                if (text != "ok") {
                    error = "integrity check failed: " + text;
                    result = OpenResult::Damaged;
                }
            }
        }
        sqlite3_close_v2(ro);
        return result;
    }

    OpenResult OpenFile(const std::filesystem::path& file, std::string& error) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            OpenResult checked = Check(file, error);
            if (checked != OpenResult::Ok) return checked;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = LastError();
            bool busy = IsBusy(rc);
            CloseDb();
            return busy ? OpenResult::InUse : OpenResult::Damaged;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        return Configure(true, error);
    }

    OpenResult Configure(bool wal, std::string& error) {
        if (wal) {
            Statement mode;
            if (!mode.Prepare(db, "PRAGMA journal_mode=WAL") || sqlite3_step(mode.get()) != SQLITE_ROW) {
                error = LastError();
                bool busy = IsBusy(sqlite3_extended_errcode(db));
                mode.Reset();
                CloseDb();
                return busy ? OpenResult::InUse : OpenResult::Damaged;
            }
        }
        bool ok = Exec("PRAGMA synchronous=FULL") &&
                  Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)") &&
                  select.Prepare(db, "SELECT value FROM prefs WHERE key = ?1") &&
                  upsert.Prepare(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)") &&
                  remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1") &&
                  removeAll.Prepare(db, "DELETE FROM prefs") &&
                  selectAll.Prepare(db, "SELECT key, value FROM prefs ORDER BY key");
        if (!ok) {
            error = LastError();
            bool busy = IsBusy(sqlite3_extended_errcode(db));
            CloseDb();
            return busy ? OpenResult::InUse : OpenResult::Damaged;
        }
        return OpenResult::Ok;
    }

    void OpenInMemory() {
        std::string error;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
                SQLITE_OK ||
            Configure(false, error) != OpenResult::Ok) {
            Log::Error(kTag, "cannot create in-memory preferences: {}", error.empty() ? LastError() : error);
            CloseDb();
        }
        persistent = false;
    }

    // Renames the damaged database and its side files to a name no other file has. Returns the new
    // main file name, or nothing when the main file could not be moved (then it must not be touched).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
        std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::time(nullptr)));
        std::filesystem::path target;
        std::error_code ec;
        for (int attempt = 1;; ++attempt) {
            target = file;
            target += attempt == 1 ? fmt::format(".corrupt-{}", stamp)
                                   : fmt::format(".corrupt-{}-{}", stamp, attempt);
            if (!std::filesystem::exists(target, ec) &&
                !std::filesystem::exists(WithSuffix(target, "-wal"), ec))
                break;
        }
        std::filesystem::rename(file, target, ec);
        if (ec) {
            Log::Error(kTag, "cannot move damaged preferences {} aside: {}", file.string(), ec.message());
            return std::nullopt;
        }
        // The side files hold committed data of the damaged file; they follow it under SQLite's naming.
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            std::filesystem::path from = WithSuffix(file, side);
            if (!std::filesystem::exists(from, ec)) continue;
            std::filesystem::rename(from, WithSuffix(target, side), ec);
            if (ec) Log::Error(kTag, "cannot move {} aside: {}", from.string(), ec.message());
        }
        return target;
    }
};

Preferences::Preferences() : impl_(std::make_unique<Impl>()) {
    impl_->OpenInMemory();
}

Preferences::Preferences(const std::filesystem::path& dataDir) : impl_(std::make_unique<Impl>()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Log::Error(kTag, "cannot create data directory {}: {}; preferences will not be saved this run",
                   dataDir.string(), ec.message());
        impl_->OpenInMemory();
        return;
    }
    std::filesystem::path file = dataDir / kFileName;
    std::string error;
    OpenResult result = impl_->OpenFile(file, error);
    if (result == OpenResult::InUse) {
        Log::Error(kTag, "preferences {} are in use by another process ({}); they will not be saved this run",
                   file.string(), error);
        impl_->OpenInMemory();
        return;
    }
    if (result == OpenResult::Damaged) {
        std::optional<std::filesystem::path> moved = Impl::MoveAside(file);
        if (!moved) {
            Log::Error(kTag, "preferences {} cannot be opened ({}); they will not be saved this run",
                       file.string(), error);
            impl_->OpenInMemory();
            return;
        }
        Log::Error(kTag,
                   "preferences {} cannot be opened ({}); moved to {} and starting with empty preferences",
                   file.string(), error, moved->string());
        impl_->movedAsideTo = moved;
        if (impl_->OpenFile(file, error) != OpenResult::Ok) {
            Log::Error(kTag, "cannot create fresh preferences {}: {}; they will not be saved this run",
                       file.string(), error);
            impl_->OpenInMemory();
            return;
        }
    }
    impl_->persistent = true;
}

Preferences::~Preferences() = default;

namespace {
std::unique_ptr<Preferences> g_instance;
}

Preferences& Preferences::Open(const std::filesystem::path& dataDir) {
    g_instance.reset();  // close the old database before opening, in case it is the same file
    g_instance = std::make_unique<Preferences>(dataDir);
    return *g_instance;
}

Preferences& Preferences::Instance() {
    if (!g_instance) {
        Log::Warning(kTag, "preferences used before they were opened; keeping them in memory");
        g_instance = std::make_unique<Preferences>();
    }
    return *g_instance;
}

void Preferences::Close() {
    g_instance.reset();
}

bool Preferences::HasKey(std::string_view key) const {
    if (!impl_->db) return false;
    sqlite3_stmt* stmt = impl_->select.get();
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return sqlite3_step(stmt) == SQLITE_ROW;
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    if (!impl_->db) return std::string(def);
    sqlite3_stmt* stmt = impl_->select.get();
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_type(stmt, 0) != SQLITE_TEXT)
        return std::string(def);
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    int size = sqlite3_column_bytes(stmt, 0);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

int Preferences::GetInt(std::string_view key, int def) const {
    if (!impl_->db) return def;
    sqlite3_stmt* stmt = impl_->select.get();
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_type(stmt, 0) != SQLITE_INTEGER) return def;
    sqlite3_int64 value = sqlite3_column_int64(stmt, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(value);
}

namespace {
bool Finish(sqlite3* db, sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::Error(kTag, "{} '{}' failed: {}", what, key, sqlite3_errmsg(db));
    return false;
}
}  // namespace

bool Preferences::SetString(std::string_view key, std::string_view value) {
    if (!impl_->db) return false;
    sqlite3_stmt* stmt = impl_->upsert.get();
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return Finish(impl_->db, stmt, "writing", key);
}

bool Preferences::SetInt(std::string_view key, std::int64_t value) {
    if (!impl_->db) return false;
    sqlite3_stmt* stmt = impl_->upsert.get();
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 2, value);
    return Finish(impl_->db, stmt, "writing", key);
}

bool Preferences::DeleteKey(std::string_view key) {
    if (!impl_->db) return false;
    sqlite3_stmt* stmt = impl_->remove.get();
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Finish(impl_->db, stmt, "deleting", key);
}

bool Preferences::DeleteAll() {
    if (!impl_->db) return false;
    sqlite3_stmt* stmt = impl_->removeAll.get();
    StatementUse use(stmt);
    return Finish(impl_->db, stmt, "deleting", "all keys");
}

std::map<std::string, PreferenceValue> Preferences::AllEntries() const {
    std::map<std::string, PreferenceValue> entries;
    if (!impl_->db) return entries;
    sqlite3_stmt* stmt = impl_->selectAll.get();
    StatementUse use(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER:
                entries.emplace(std::move(key), sqlite3_column_int64(stmt, 1));
                break;
            case SQLITE_TEXT:
                entries.emplace(std::move(key),
                                std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                            static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
                break;
            default:
                break;  // the game never writes other types
        }
    }
    return entries;
}

bool Preferences::IsPersistent() const {
    return impl_->persistent && impl_->db;
}

const std::optional<std::filesystem::path>& Preferences::MovedAsideTo() const {
    return impl_->movedAsideTo;
}

}  // namespace qv

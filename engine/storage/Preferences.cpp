// Preferences over SQLite: WAL journal with synchronous=FULL, so a commit is on disk when a setter returns.
#include "engine/storage/Preferences.h"

#include <fmt/chrono.h>
#include <sqlite3.h>

#include <ctime>
#include <future>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace qv {
namespace {

constexpr const char* kTag = "prefs";
// How long a statement waits for another program that holds the database: long while the file is
// opened and checked at start-up and when the last refused writes are saved as the run ends, short
// during play, where the wait would freeze the game (a refused write is kept and retried).
constexpr int kStartBusyTimeoutMs = 2000;
constexpr int kPlayBusyTimeoutMs = 100;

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

// Damaged: SQLite itself reports the file as corrupt or as no database; only then is it moved aside.
// Unavailable: any other failure (full, read-only, cannot open, I/O, locked): the file stays as it is.
enum class OpenResult { Ok, Damaged, Unavailable };

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

OpenResult Classify(int code) {
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
}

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
    // Set when the file could not be used at start: this run keeps its values in memory.
    bool fileUnavailable = false;
    // Writes the database refused, newest value per key (nullopt: deleted); they are retried with
    // the next write and read back in the meantime, so a failed save loses nothing in this run.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> pending;
    bool pendingDeleteAll = false;
    bool uncheckpointed = false;  // commits since the last checkpoint (or an opening that may have written)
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

    // Runs quick_check (it reads every page) and tells a damaged file from one that merely cannot be
    // read now (a failure SQLite does not call corruption).
    static OpenResult QuickCheck(sqlite3* conn, std::string& error) {
        Statement check;
        const int rc =
            check.Prepare(conn, "PRAGMA quick_check") ? sqlite3_step(check.get()) : sqlite3_errcode(conn);
        if (rc != SQLITE_ROW) {
            error = sqlite3_errmsg(conn);
            return Classify(sqlite3_extended_errcode(conn));
        }
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        const std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (text == "ok") return OpenResult::Ok;
        error = "integrity check failed: " + text;
        return OpenResult::Damaged;
    }

    // Checks over a read-only connection first, so that a damaged file and its -wal are left exactly
    // as they were: a read-write connection to a file that is not a database deletes the -wal when it
    // closes. A read-only connection cannot roll back a hot journal or create the -shm, so when it
    // fails for a reason other than damage the read-write connection runs the check instead.
    static OpenResult ReadOnlyCheck(const std::filesystem::path& file, std::string& error) {
        sqlite3* ro = nullptr;
        OpenResult result = OpenResult::Ok;
        if (sqlite3_open_v2(file.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error = ro ? sqlite3_errmsg(ro) : "out of memory";
            result = ro ? Classify(sqlite3_extended_errcode(ro)) : OpenResult::Unavailable;
        } else {
            sqlite3_busy_timeout(ro, kStartBusyTimeoutMs);
            result = QuickCheck(ro, error);
        }
        sqlite3_close_v2(ro);
        return result;
    }

    OpenResult OpenFile(const std::filesystem::path& file, std::string& error) {
        std::error_code ec;
        const bool existed = std::filesystem::exists(file, ec);
        const OpenResult checked = existed ? ReadOnlyCheck(file, error) : OpenResult::Ok;
        if (checked == OpenResult::Damaged) return checked;
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = LastError();
            rc = db ? sqlite3_extended_errcode(db) : rc;
            CloseDb();
            return Classify(rc);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kStartBusyTimeoutMs);
        if (checked != OpenResult::Ok) {
            const OpenResult second = QuickCheck(db, error);
            if (second != OpenResult::Ok) {
                CloseDb();
                return second;
            }
        }
        const OpenResult configured = Configure(true, error);
        if (configured == OpenResult::Ok) sqlite3_busy_timeout(db, kPlayBusyTimeoutMs);
        return configured;
    }

    OpenResult Configure(bool wal, std::string& error) {
        if (wal) {
            Statement mode;
            if (!mode.Prepare(db, "PRAGMA journal_mode=WAL") || sqlite3_step(mode.get()) != SQLITE_ROW) {
                error = LastError();
                const int code = sqlite3_extended_errcode(db);
                mode.Reset();
                CloseDb();
                return Classify(code);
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
            const int code = sqlite3_extended_errcode(db);
            CloseDb();
            return Classify(code);
        }
        return OpenResult::Ok;
    }

    // The in-memory fallback starts from what the file still holds when it can be read, so the
    // player keeps their progress on screen while it cannot be saved.
    void OpenInMemoryCopyOf(const std::filesystem::path& file) {
        OpenInMemory();
        if (!db) return;
        sqlite3* ro = nullptr;
        if (sqlite3_open_v2(file.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            for (Statement* stmt : {&select, &upsert, &remove, &removeAll, &selectAll}) stmt->Reset();
            if (sqlite3_backup* copy = sqlite3_backup_init(db, "main", ro, "main")) {
                sqlite3_backup_step(copy, -1);
                sqlite3_backup_finish(copy);
            }
            std::string error;
            if (Configure(false, error) != OpenResult::Ok) {
                Log::Error(kTag, "cannot prepare in-memory preferences: {}", error);
                OpenInMemory();
            }
        }
        sqlite3_close_v2(ro);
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
        impl_->fileUnavailable = true;
        return;
    }
    std::filesystem::path file = dataDir / kFileName;
    std::string error;
    OpenResult result = impl_->OpenFile(file, error);
    if (result == OpenResult::Unavailable) {
        Log::Error(kTag, "preferences {} cannot be used now ({}); kept as they are, not saved this run",
                   file.string(), error);
        impl_->OpenInMemoryCopyOf(file);
        impl_->fileUnavailable = true;
        return;
    }
    if (result == OpenResult::Damaged) {
        std::optional<std::filesystem::path> moved = Impl::MoveAside(file);
        if (!moved) {
            Log::Error(kTag, "preferences {} cannot be opened ({}); they will not be saved this run",
                       file.string(), error);
            impl_->OpenInMemory();
            impl_->fileUnavailable = true;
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
            impl_->fileUnavailable = true;
            return;
        }
    }
    impl_->persistent = true;
    // The opening may have written to the journal (a new file's table) or found writes an earlier
    // run left there: the next idle moment copies them.
    impl_->uncheckpointed = true;
}

Preferences::~Preferences() {
    Impl& impl = *impl_;
    if (!impl.db || !impl.persistent || (impl.pending.empty() && !impl.pendingDeleteAll)) return;
    // Writes refused during the run get one last, longer chance before their values are gone.
    sqlite3_busy_timeout(impl.db, kStartBusyTimeoutMs);
    if (SaveWithPending([] { return true; }))
        Log::Info(kTag, "preferences saved at the end of the run after an earlier failure");
    else
        Log::Error(kTag, "preferences could not be saved at the end of the run: {}", impl.LastError());
}

bool Preferences::SaveWithPending(const std::function<bool()>& last) {
    Impl& impl = *impl_;
    // Earlier refused writes go in one transaction with the last one: all of them land or none.
    bool ok = impl.Exec("BEGIN IMMEDIATE") && ApplyPending() && last();
    if (ok) ok = impl.Exec("COMMIT");
    if (!ok && !sqlite3_get_autocommit(impl.db)) impl.Exec("ROLLBACK");
    return ok;
}

namespace {
std::unique_ptr<Preferences> g_instance;
// An opening under way on its own thread (OpenInBackground); only the caller's thread looks at it.
std::future<std::unique_ptr<Preferences>> g_opening;

// The instance an opening on its thread made becomes the process-wide one, once it is there.
void FinishOpening() {
    if (g_opening.valid()) g_instance = g_opening.get();
}
}  // namespace

void Preferences::OpenInBackground(const std::filesystem::path& dataDir) {
    FinishOpening();
    g_instance.reset();  // closed before the opening starts, in case it is the same file
    try {
        g_opening = std::async(std::launch::async, [dataDir] { return std::make_unique<Preferences>(dataDir); });
    } catch (const std::system_error&) {
        Open(dataDir);  // no thread: opened here
    }
}

Preferences& Preferences::Open(const std::filesystem::path& dataDir) {
    FinishOpening();
    g_instance.reset();  // close the old database before opening, in case it is the same file
    g_instance = std::make_unique<Preferences>(dataDir);
    return *g_instance;
}

Preferences& Preferences::Instance() {
    FinishOpening();
    if (!g_instance) {
        Log::Warning(kTag, "preferences used before they were opened; keeping them in memory");
        g_instance = std::make_unique<Preferences>();
    }
    return *g_instance;
}

void Preferences::Close() {
    FinishOpening();
    g_instance.reset();
}

void Preferences::CloseLeavingJournal() {
    FinishOpening();
    if (!g_instance) return;
    if (sqlite3* db = g_instance->impl_->db; db && g_instance->impl_->uncheckpointed)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    g_instance.reset();
}

std::jthread Preferences::CloseInBackground() {
    FinishOpening();
    std::unique_ptr<Preferences> closing = std::move(g_instance);
    if (!closing) return {};
    if (closing->SavingFails()) {
        closing.reset();
        return {};
    }
    try {
        return std::jthread([prefs = std::move(closing)]() mutable { prefs.reset(); });
    } catch (const std::system_error&) {
        return {};  // no thread: the instance went with the closure, closed on this thread
    }
}

namespace {

// A stored value as the database holds it; nothing when the key is absent.
std::optional<PreferenceValue> ReadRow(sqlite3_stmt* stmt) {
    switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_INTEGER:
            return PreferenceValue(std::int64_t{sqlite3_column_int64(stmt, 0)});
        case SQLITE_TEXT:
            return PreferenceValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                               static_cast<size_t>(sqlite3_column_bytes(stmt, 0))));
        default:
            return std::nullopt;  // the game never writes other types
    }
}

}  // namespace

std::optional<PreferenceValue> Preferences::Read(std::string_view key) const {
    if (auto it = impl_->pending.find(key); it != impl_->pending.end()) return it->second;
    if (!impl_->db || impl_->pendingDeleteAll) return std::nullopt;
    sqlite3_stmt* stmt = impl_->select.get();
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_ROW) return std::nullopt;
    return ReadRow(stmt);
}

bool Preferences::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    std::optional<PreferenceValue> value = Read(key);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string(def);
}

int Preferences::GetInt(std::string_view key, int def) const {
    std::optional<PreferenceValue> value = Read(key);
    const std::int64_t* number = value ? std::get_if<std::int64_t>(&*value) : nullptr;
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(*number);
}

bool Preferences::Apply(std::string_view key, const std::optional<PreferenceValue>& value) {
    sqlite3_stmt* stmt = value ? impl_->upsert.get() : impl_->remove.get();
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (const std::string* text = std::get_if<std::string>(&*value))
            sqlite3_bind_text(stmt, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        else
            sqlite3_bind_int64(stmt, 2, std::get<std::int64_t>(*value));
    }
    return sqlite3_step(stmt) == SQLITE_DONE;
}

bool Preferences::ApplyDeleteAll() {
    sqlite3_stmt* stmt = impl_->removeAll.get();
    StatementUse use(stmt);
    return sqlite3_step(stmt) == SQLITE_DONE;
}

void Preferences::CheckpointIdle() {
    Impl& impl = *impl_;
    if (!impl.db || !impl.uncheckpointed) return;
    // Passive: it copies what no reader still needs and never blocks; what it leaves, the close
    // (or the next idle moment) copies. The journal stays valid throughout, so nothing is lost.
    int logFrames = 0, copied = 0;
    const int result = sqlite3_wal_checkpoint_v2(impl.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (result == SQLITE_OK && copied == logFrames) impl.uncheckpointed = false;
}

bool Preferences::ApplyPending() {
    if (impl_->pendingDeleteAll && !ApplyDeleteAll()) return false;
    for (const auto& [key, value] : impl_->pending)
        if (!Apply(key, value)) return false;
    return true;
}

bool Preferences::Write(std::string_view key, std::optional<PreferenceValue> value, bool deleteAll) {
    if (!impl_->db) return false;
    Impl& impl = *impl_;
    const bool retrying = impl.pendingDeleteAll || !impl.pending.empty();
    bool ok;
    if (!retrying) {
        ok = deleteAll ? ApplyDeleteAll() : Apply(key, value);
    } else {
        ok = SaveWithPending([&] { return deleteAll ? ApplyDeleteAll() : Apply(key, value); });
    }
    if (ok) {
        impl.uncheckpointed = true;
        if (retrying) Log::Info(kTag, "preferences saved again after an earlier failure");
        impl.pending.clear();
        impl.pendingDeleteAll = false;
        return true;
    }
    Log::Error(kTag, "{} '{}' failed: {}; kept in memory until a later write succeeds",
               deleteAll ? "deleting" : value ? "writing" : "deleting", deleteAll ? "all keys" : key,
               impl.LastError());
    if (deleteAll) {
        impl.pending.clear();
        impl.pendingDeleteAll = true;
    } else {
        impl.pending.insert_or_assign(std::string(key), std::move(value));
    }
    return false;
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return Write(key, PreferenceValue(std::string(value)), false);
}

bool Preferences::SetInt(std::string_view key, std::int64_t value) {
    return Write(key, PreferenceValue(value), false);
}

bool Preferences::DeleteKey(std::string_view key) {
    return Write(key, std::nullopt, false);
}

bool Preferences::DeleteAll() {
    return Write("", std::nullopt, true);
}

bool Preferences::KeepUnreadable(std::string_view key) {
    const std::string backup = std::string(key) + kUnreadableSuffix;
    if (HasKey(backup)) return true;  // the first unreadable text is the one a repair needs
    std::optional<PreferenceValue> value = Read(key);
    if (!value) return true;
    Log::Warning(kTag, "keeping the unreadable value of '{}' under '{}'", key, backup);
    return Write(backup, std::move(value), false);
}

std::map<std::string, PreferenceValue> Preferences::AllEntries() const {
    std::map<std::string, PreferenceValue> entries;
    if (impl_->db && !impl_->pendingDeleteAll) {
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
    }
    for (const auto& [key, value] : impl_->pending) {
        if (value)
            entries.insert_or_assign(key, *value);
        else
            entries.erase(key);
    }
    return entries;
}

bool Preferences::SavingFails() const {
    return impl_->fileUnavailable || impl_->pendingDeleteAll || !impl_->pending.empty();
}

bool Preferences::IsPersistent() const {
    return impl_->persistent && impl_->db;
}

const std::optional<std::filesystem::path>& Preferences::MovedAsideTo() const {
    return impl_->movedAsideTo;
}

}  // namespace qv

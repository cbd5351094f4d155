// Key-value player preferences kept in one SQLite database; every write is durable when it returns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace qv {

// A stored value keeps its type: a string is never read back as an integer or the other way round.
using PreferenceValue = std::variant<std::string, std::int64_t>;

class Preferences {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // The backup key KeepUnreadable writes: the key with this appended.
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    // Opens (or creates) <dataDir>/prefs.sqlite. A database SQLite reports as corrupt or as no
    // database is renamed to prefs.sqlite.corrupt-<UTC time> (with its -wal and -shm files), an
    // error is logged, and a fresh empty database takes its place. Any other failure (a full disk,
    // a read-only folder, a lock, an I/O error) leaves the file untouched: this run keeps the values
    // in memory, starting from a copy of the file when it can still be read, and SavingFails() says so.
    explicit Preferences(const std::filesystem::path& dataDir);
    // In-memory preferences that are never written to disk.
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The process-wide preferences used by game code. Open replaces any previous instance.
    static Preferences& Open(const std::filesystem::path& dataDir);
    // As Open, on a thread of its own while the caller goes on: the next call on the caller's thread
    // that uses the process-wide instance (Instance, Open, Close, CloseInBackground) waits for it.
    static void OpenInBackground(const std::filesystem::path& dataDir);
    // Before Open, this is an in-memory instance (and a warning is logged once).
    static Preferences& Instance();
    // Closes the process-wide instance; the next Instance() call starts a new in-memory one.
    static void Close();
    // As Close, but the closing (a last copy of the journal into the file, flushed to disk) runs on
    // the returned thread while the caller goes on, for example with the rest of a shutdown; join
    // it before the process ends. When writes the database refused are still waiting, their last
    // try and its log happen here and the thread returned is empty.
    static std::jthread CloseInBackground();
    // As Close, for a process about to end: writes not yet copied from the journal into the file
    // stay in the journal (on disk since each was made) for the next opening to copy, instead of
    // being copied and flushed now. With nothing left to copy it closes as Close does.
    static void CloseLeavingJournal();

    bool HasKey(std::string_view key) const;
    // The default is returned when the key is absent or holds a value of the other type.
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // Integers outside the range of int also give the default.
    int GetInt(std::string_view key, int def = 0) const;

    // Setters and deletions return false (and log) when the database refused the write. A refused
    // write is kept in memory, read back in this run and retried with the next write, so the next
    // write that succeeds stores the whole current state.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, std::int64_t value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Copies the value of `key` to key + kUnreadableSuffix before the game overwrites a value it could
    // not read, unless an earlier unreadable value is kept there already. False when that write failed.
    bool KeepUnreadable(std::string_view key);

    // Copies what the journal holds into the database file when there is anything new, without
    // waiting for readers, so that closing has little left to do. Call it in idle moments.
    void CheckpointIdle();

    // Every entry, ordered by key (used by the automation dump).
    std::map<std::string, PreferenceValue> AllEntries() const;

    // True when the values are kept in a file (false for the in-memory fallback).
    bool IsPersistent() const;
    // Where a damaged database was moved when this instance was opened, if it was.
    const std::optional<std::filesystem::path>& MovedAsideTo() const;
    // True while values cannot be saved: the file could not be used at start, or writes the database
    // refused are still waiting for a write that succeeds.
    bool SavingFails() const;

private:
    std::optional<PreferenceValue> Read(std::string_view key) const;
    bool Write(std::string_view key, std::optional<PreferenceValue> value, bool deleteAll);
    bool Apply(std::string_view key, const std::optional<PreferenceValue>& value);
    bool ApplyDeleteAll();
    bool ApplyPending();
    // The refused writes and then `last` in one transaction; false (and nothing changed) on failure.
    bool SaveWithPending(const std::function<bool()>& last);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv

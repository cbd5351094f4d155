// Preferences: persistence across reopening and SIGKILL, kept value types, damaged databases.
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/StoredPreference.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// Collects error lines logged while it lives.
class LogCapture {
public:
    LogCapture() {
        // SetSink hands back the sink it replaces, kept here for the destructor. The lambda holds
        // `this`, so the object must stay where it is while the sink is installed.
        previous_ = Log::SetSink([this](LogLevel level, std::string_view tag, std::string_view message) {
            if (level == LogLevel::Error) errors.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    // The earlier sink goes back before `errors` is destroyed, because the installed lambda
    // appends to it.
    ~LogCapture() { Log::SetSink(std::move(previous_)); }
    // Entries read "tag: message", in the order they were logged; other levels are dropped.
    std::vector<std::string> errors;

private:
    Log::Sink previous_;
};

// Databases moved aside, without their -wal and -shm side files.
std::vector<std::filesystem::path> MovedDatabases(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // Skipping the side files leaves one entry per moved database: one moved with both its
        // side files counts as 1, not 3.
        if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    // Directory iteration has no fixed order, so with several entries a caller can't rely on which
    // comes first.
    return found;
}

// A file that can't be opened gives an empty string, so comparing with non-empty content also
// shows that the file exists.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Preferences, ValuesSurviveReopeningAndKeepTheirType) {
    test::TempDir dir;
    {
        // The scope closes this instance, so the values checked below come from the file and not
        // from its memory.
        Preferences prefs(dir.path());
        ASSERT_TRUE(prefs.IsPersistent());
        EXPECT_TRUE(prefs.SetString("name", "Ада"));
        EXPECT_TRUE(prefs.SetInt("level", 42));
        EXPECT_TRUE(prefs.SetString("number", "12"));
        // Above 2147483647, the largest 32-bit int, so GetInt can't return it.
        EXPECT_TRUE(prefs.SetInt("big", 5'000'000'000LL));
        EXPECT_TRUE(prefs.SetString("gone", "x"));
        EXPECT_TRUE(prefs.DeleteKey("gone"));
        // The second write changes the type as well as the value, which is why GetInt gives its
        // default of 7 below.
        EXPECT_TRUE(prefs.SetInt("replaced", 1));
        EXPECT_TRUE(prefs.SetString("replaced", "now text"));
    }
    Preferences prefs(dir.path());
    EXPECT_EQ(prefs.GetString("name"), "Ада");
    EXPECT_EQ(prefs.GetInt("level"), 42);
    // A string is not read as an integer, nor an integer as a string.
    EXPECT_EQ(prefs.GetInt("number", -1), -1);
    EXPECT_EQ(prefs.GetString("level", "def"), "def");
    EXPECT_EQ(prefs.GetInt("replaced", 7), 7);
    EXPECT_EQ(prefs.GetString("replaced"), "now text");
    // Outside the range of int: the default, but the value is kept as written.
    EXPECT_EQ(prefs.GetInt("big", 3), 3);
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_TRUE(prefs.HasKey("number"));
    EXPECT_EQ(prefs.GetString("missing", "fallback"), "fallback");

    // Comparing the whole map also shows that nothing extra is stored: `gone` is absent and
    // `replaced` appears once, as text. `big` comes back in full here although GetInt gave its
    // default.
    auto all = prefs.AllEntries();
    std::map<std::string, PreferenceValue> expected = {{"big", std::int64_t{5'000'000'000LL}},
                                                       {"level", std::int64_t{42}},
                                                       {"name", std::string("Ада")},
                                                       {"number", std::string("12")},
                                                       {"replaced", std::string("now text")}};
    EXPECT_EQ(all, expected);

    EXPECT_TRUE(prefs.DeleteAll());
    EXPECT_TRUE(prefs.AllEntries().empty());
}

TEST(Preferences, IdleCheckpointMovesCommitsIntoTheDatabaseFile) {
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / Preferences::kFileName;
    const std::filesystem::path copy = dir.path() / "copy.sqlite";
    // What the database file alone holds, without its journal.
    auto fileAloneHolds = [&](const char* key) {
        // copy_file fails when the target exists, so the copy from an earlier call has to go
        // first.
        std::filesystem::remove(copy);
        // SQLite looks for the journal under the database's own name plus "-wal". A copy under
        // another name has none, so the query sees only what the main file holds.
        std::filesystem::copy_file(file, copy);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // A failed prepare counts as not found, as happens when the table itself is not yet in the
        // file. `stmt` is then null, which sqlite3_finalize accepts. SQLITE_STATIC is enough
        // because `key` outlives the statement.
        bool found = sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK &&
                     sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
        return found;
    };
    Preferences prefs(dir.path());
    ASSERT_TRUE(prefs.IsPersistent());
    ASSERT_TRUE(prefs.SetString("first", "1"));
    prefs.CheckpointIdle();  // the table and the first value move into the file
    // Written only after the first checkpoint: otherwise the copy could lack the whole table, and
    // the check below would pass for that reason alone.
    ASSERT_TRUE(prefs.SetString("second", "2"));
    EXPECT_FALSE(fileAloneHolds("second")) << "a commit stays in the journal until a checkpoint";
    prefs.CheckpointIdle();
    EXPECT_TRUE(fileAloneHolds("first"));
    EXPECT_TRUE(fileAloneHolds("second"));
    EXPECT_EQ(prefs.GetString("second"), "2");
}

TEST(Preferences, KeysAndValuesAreBinarySafe) {
    test::TempDir dir;
    Preferences prefs(dir.path());
    // The explicit length is needed, since a string built from the bare literal would end at the
    // zero byte and hold just "a".
    std::string key("a\0b", 3);
    // The 27 bytes take in the literal's closing zero, so the value has a zero byte at its end as
    // well as inside. The quotes would break an SQL statement made by joining strings.
    std::string value("x\0y'\"; DROP TABLE prefs;--", 27);
    ASSERT_TRUE(prefs.SetString(key, value));
    EXPECT_EQ(prefs.GetString(key), value);
    // A key cut at its zero byte would have been stored as "a".
    EXPECT_FALSE(prefs.HasKey("a"));
}

TEST(Preferences, WriteSurvivesSigkillRightAfterTheSetterReturns) {
    test::TempDir dir;
    // The writes happen in a child process because SIGKILL can't be caught and would end the test
    // run as well. It also means no destructor runs, so nothing done at closing can help the
    // values reach the disk.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Preferences prefs(dir.path());
        prefs.SetInt("before", 1);
        bool ok = prefs.SetString("progress", "level 17");
        // The signal doubles as the success report: death by SIGKILL means the setter returned
        // true, exit code 3 means it did not.
        if (ok) raise(SIGKILL);
        // _exit skips the exit handlers and the stdio buffers inherited from the parent, which
        // would otherwise run or be written twice.
        _exit(3);  // only reached when the write failed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    // WTERMSIG has a meaning only once WIFSIGNALED holds, hence the order of these checks.
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    Preferences prefs(dir.path());
    EXPECT_EQ(prefs.GetInt("before"), 1);
    EXPECT_EQ(prefs.GetString("progress"), "level 17");
    // A run that was killed does not count as damage, so its database stays in place.
    EXPECT_FALSE(prefs.MovedAsideTo());
}

TEST(Preferences, GarbageFileIsMovedAsideNotDeleted) {
    test::TempDir dir;
    // One byte repeated, so the file lacks the header text that an SQLite database starts with.
    const std::string garbage(8192, '\x5a');
    {
        std::ofstream out(dir / Preferences::kFileName, std::ios::binary);
        out << garbage;
        // A side file is planted too, to check that it moves along with its database and does not
        // stay beside the new one.
        std::ofstream wal(dir / "prefs.sqlite-wal", std::ios::binary);
        wal << "wal bytes";
    }
    LogCapture log;
    std::filesystem::path reportedPlace;
    {
        Preferences prefs(dir.path());
        // Both hold at once: the bad file has been moved and a new, empty database has taken its
        // place, so this run can save.
        ASSERT_TRUE(prefs.IsPersistent());
        ASSERT_TRUE(prefs.MovedAsideTo());
        // Copied out because `prefs` ends with this scope, while the path is compared with the
        // folder's contents afterwards.
        reportedPlace = *prefs.MovedAsideTo();
        EXPECT_TRUE(prefs.AllEntries().empty());
        EXPECT_TRUE(prefs.SetInt("fresh", 5));
    }
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.front().find("moved to"), std::string::npos) << log.errors.front();

    auto moved = MovedDatabases(dir.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadAll(moved[0]), garbage);
    // The side file keeps its suffix after the database's new name, so the pair still belongs
    // together for SQLite.
    EXPECT_EQ(ReadAll(moved[0].string() + "-wal"), "wal bytes");
    EXPECT_EQ(moved[0], reportedPlace);

    // MovedAsideTo speaks of this instance's own opening. The second one finds the new database in
    // order and has nothing to report, although the moved file is still in the folder.
    Preferences reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("fresh"), 5);
    EXPECT_FALSE(reopened.MovedAsideTo());
}

TEST(Preferences, DatabaseWithDamagedPageIsMovedAside) {
    test::TempDir dir;
    {
        Preferences prefs(dir.path());
        // 400 values of 200 bytes make 80000 bytes, far more than one page, so there is a second
        // page to damage. The scope then closes the database before its file is altered.
        for (int i = 0; i < 400; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    // Overwrite part of the second page, keeping the valid header, as a torn disk write would.
    {
        // Opening for both reading and writing keeps the contents; writing alone would cut the
        // file to nothing.
        std::fstream file(dir / Preferences::kFileName, std::ios::binary | std::ios::in | std::ios::out);
        // With 4096-byte pages the second page starts at offset 4096, so the 600 bytes cover 4104
        // to 4703 and stay inside it.
        file.seekp(4096 + 8);
        std::string junk(600, '\xff');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    LogCapture log;
    Preferences prefs(dir.path());
    // The header is still valid, so the damage has to be found in the pages behind it, and before
    // the constructor returns.
    EXPECT_TRUE(prefs.MovedAsideTo());
    EXPECT_TRUE(prefs.AllEntries().empty());
    EXPECT_EQ(MovedDatabases(dir.path()).size(), 1u);
    EXPECT_FALSE(log.errors.empty());
}

TEST(Preferences, UnusableDataDirectoryFallsBackToMemory) {
    test::TempDir dir;
    // A regular file stands where a parent folder is needed, so "file/data" can't be created.
    std::filesystem::path notADirectory = dir / "file";
    std::ofstream(notADirectory) << "player notes";
    LogCapture log;
    Preferences prefs(notADirectory / "data");
    EXPECT_FALSE(prefs.IsPersistent());
    // Success here means that the value is held in memory. A caller that needs to know whether it
    // reaches the disk has to ask IsPersistent.
    EXPECT_TRUE(prefs.SetInt("kept", 3));
    EXPECT_EQ(prefs.GetInt("kept"), 3);
    EXPECT_FALSE(log.errors.empty());
    EXPECT_EQ(ReadAll(notADirectory), "player notes");
}

TEST(Preferences, DatabaseLockedByAnotherProgramIsNotMovedAside) {
    test::TempDir dir;
    std::filesystem::path file = dir / Preferences::kFileName;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The other connection commits 12 and then holds 13 uncommitted. In rollback-journal mode an
    // exclusive transaction keeps readers out as well as writers, so the stored values can't even
    // be read.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                           "INSERT INTO prefs VALUES('stars', 12);"
                           "BEGIN EXCLUSIVE; UPDATE prefs SET value = 13;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        Preferences prefs(dir.path());
        EXPECT_FALSE(prefs.IsPersistent());
        EXPECT_FALSE(prefs.MovedAsideTo());
        EXPECT_TRUE(MovedDatabases(dir.path()).empty());
        EXPECT_FALSE(log.errors.empty());
    }
    // Committed only after the fallback instance is gone, so that instance met the lock for its
    // whole life.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // 13 is the other program's value: the file was neither replaced nor written over during the
    // locked run.
    EXPECT_EQ(Preferences(dir.path()).GetInt("stars"), 13);
}

// A database in rollback-journal mode holding stars = 12, copied while a transaction setting it to 13
// was half written: the copy has the hot journal a kill during that transaction leaves.
void MakeDatabaseWithHotJournal(const std::filesystem::path& dir) {
    // The live database has a folder of its own, removed on return; only the two copied files
    // reach `dir`.
    test::TempDir live;
    const std::filesystem::path file = live / Preferences::kFileName;
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone, which must therefore be void; the calling
    // test carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A cache of one page makes SQLite write changed pages to the file before the commit. The 2000
    // filler rows of 200 hex digits each, some 400000 characters, make sure that this happens.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA cache_size=1; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                           "INSERT INTO prefs VALUES('stars', 12);"
                           "BEGIN; UPDATE prefs SET value = 13;"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                           "INSERT INTO prefs SELECT 'filler' || i, hex(randomblob(100)) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Both copies must be taken before sqlite3_close, which rolls the open transaction back and
    // removes the journal.
    std::filesystem::copy_file(file, dir / Preferences::kFileName);
    std::filesystem::copy_file(live / "prefs.sqlite-journal", dir / "prefs.sqlite-journal");
    sqlite3_close(db);
}

TEST(Preferences, HotJournalOfAKilledWriteIsRolledBackNotMovedAside) {
    test::TempDir dir;
    MakeDatabaseWithHotJournal(dir.path());
    Preferences prefs(dir.path());
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_FALSE(prefs.SavingFails());
    EXPECT_FALSE(prefs.MovedAsideTo());
    EXPECT_TRUE(MovedDatabases(dir.path()).empty());
    // 12 is the value from before the transaction. Reading 13, or finding a filler row, would mean
    // that the half-written pages were taken as they stood.
    EXPECT_EQ(prefs.GetInt("stars"), 12);
    EXPECT_FALSE(prefs.HasKey("filler1"));
}

TEST(Preferences, DatabaseThatCannotBeOpenedNowIsKeptAndRetriedAtTheNextStart) {
    test::TempDir dir;
    // The temporary is destroyed at the end of this statement, which closes the database, so its
    // journal's name is free for the folder created next.
    Preferences(dir.path()).SetInt("stars", 12);
    // A folder where SQLite must create its write-ahead log: opening fails, but nothing is damaged.
    std::filesystem::create_directory(dir / "prefs.sqlite-wal");
    {
        LogCapture log;
        Preferences prefs(dir.path());
        EXPECT_FALSE(prefs.IsPersistent());
        // The same answer as after a refused write: what is set now does not reach the file.
        EXPECT_TRUE(prefs.SavingFails());
        EXPECT_FALSE(prefs.MovedAsideTo());
        EXPECT_TRUE(MovedDatabases(dir.path()).empty());
        EXPECT_FALSE(log.errors.empty());
        EXPECT_TRUE(prefs.SetInt("stars", 40));  // played on in memory
        EXPECT_EQ(prefs.GetInt("stars"), 40);
    }
    // The folder is empty, so a plain remove is enough to clear the obstacle.
    std::filesystem::remove(dir / "prefs.sqlite-wal");
    Preferences again(dir.path());
    EXPECT_TRUE(again.IsPersistent());
    EXPECT_FALSE(again.SavingFails());
    // The 40 set in memory ended with that run; the file still has its 12.
    EXPECT_EQ(again.GetInt("stars"), 12);
}

TEST(Preferences, FileThatCanOnlyBeReadStartsTheRunFromACopyOfIt) {
    test::TempDir dir;
    // Another program writes to a rollback-journal database: it can be read, not switched to WAL.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / Preferences::kFileName).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock but still lets readers in, unlike the EXCLUSIVE lock in
    // the earlier test. That is why the stored value can be read here.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                           "INSERT INTO prefs VALUES('LevelsList.Info', 'progress');"
                           "BEGIN IMMEDIATE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        Preferences prefs(dir.path());
        EXPECT_FALSE(prefs.IsPersistent());
        EXPECT_TRUE(prefs.SavingFails());
        EXPECT_EQ(prefs.GetString("LevelsList.Info"), "progress");
        // Returns true although SavingFails is set, because the change goes to the copy in memory.
        EXPECT_TRUE(prefs.SetString("LevelsList.Info", "more progress"));
        EXPECT_EQ(prefs.GetString("LevelsList.Info"), "more progress");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(MovedDatabases(dir.path()).empty());
}

TEST(Preferences, RefusedWriteIsKeptAndSavedWithTheNextWrite) {
    test::TempDir dir;
    Preferences prefs(dir.path());
    ASSERT_TRUE(prefs.SetString("LevelsList.Info", "one solved"));
    ASSERT_TRUE(prefs.SetInt("gone", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / Preferences::kFileName).c_str(), &other), SQLITE_OK);
    // SQLite allows one writer at a time, so while this transaction is open the setters below are
    // refused.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(prefs.SetString("LevelsList.Info", "two solved"));
        EXPECT_FALSE(log.errors.empty());
    }
    // A deletion is refused and remembered in the same way as a value.
    EXPECT_FALSE(prefs.DeleteKey("gone"));
    EXPECT_TRUE(prefs.SavingFails());
    // Read back as written, in this run.
    EXPECT_EQ(prefs.GetString("LevelsList.Info"), "two solved");
    EXPECT_FALSE(prefs.HasKey("gone"));
    // The file still holds `gone` at this point, so the listing has to take the waiting deletion
    // into account.
    EXPECT_EQ(prefs.AllEntries().count("gone"), 0u);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // This one write brings the waiting changes along: the new text, the deletion and its own
    // value are all saved, and SavingFails clears.
    EXPECT_TRUE(prefs.SetInt("Profile.Stars", 3));
    EXPECT_FALSE(prefs.SavingFails());
    // `prefs` is still open here, so the values found were saved by the write above and not by its
    // closing.
    Preferences reopened(dir.path());
    EXPECT_EQ(reopened.GetString("LevelsList.Info"), "two solved");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetInt("Profile.Stars"), 3);
}

TEST(Preferences, WriteRefusedWhileAnotherProgramHeldTheDatabaseIsSavedWhenTheRunEnds) {
    test::TempDir dir;
    {
        Preferences prefs(dir.path());
        ASSERT_TRUE(prefs.SetString("LevelsList.Info", "one solved"));
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir / Preferences::kFileName).c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            LogCapture log;
            EXPECT_FALSE(prefs.SetString("LevelsList.Info", "two solved"));
        }
        // The lock has to be released before the scope ends, because the waiting value is saved
        // when `prefs` is destroyed.
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // No later write comes: the run ends here.
    }
    Preferences reopened(dir.path());
    EXPECT_EQ(reopened.GetString("LevelsList.Info"), "two solved");
}

TEST(Preferences, FirstUnreadableValueIsKeptUnderItsBackupKey) {
    test::TempDir dir;
    Preferences prefs(dir.path());
    // With no value there is nothing to keep: the call succeeds and creates no backup key.
    EXPECT_TRUE(prefs.KeepUnreadable("absent"));
    EXPECT_FALSE(prefs.HasKey("absent.unreadable"));
    prefs.SetString("LevelsList.Info", "{\"lvs\":[broken");
    EXPECT_TRUE(prefs.KeepUnreadable("LevelsList.Info"));
    prefs.SetString("LevelsList.Info", "{\"lvs\":[]}");
    prefs.SetString("LevelsList.Info", "also broken");
    // Succeeds again but leaves the backup alone. The first broken text stays under
    // "LevelsList.Info.unreadable", and "also broken" does not replace it.
    EXPECT_TRUE(prefs.KeepUnreadable("LevelsList.Info"));
    EXPECT_EQ(prefs.GetString("LevelsList.Info.unreadable"), "{\"lvs\":[broken");
}

TEST(Preferences, ProcessWideInstanceFollowsOpen) {
    test::TempDir dir;
    Preferences::Open(dir.path()).SetInt("shared", 9);
    EXPECT_EQ(Preferences::Instance().GetInt("shared"), 9);
    // Closing drops the shared instance, so the 9 read next has to come from the file.
    Preferences::Close();
    EXPECT_EQ(Preferences::Open(dir.path()).GetInt("shared"), 9);
    // The process-wide instance outlives the test, so it is closed before the folder is removed.
    Preferences::Close();
}

// Opened on a thread of its own, the process-wide instance holds what was stored, with its types,
// and whatever uses it first waits for the opening (also a close before any use).
TEST(Preferences, OpeningInTheBackgroundGivesTheStoredValues) {
    test::TempDir dir;
    {
        Preferences prefs(dir.path());
        ASSERT_TRUE(prefs.SetString("Language", "ru"));
        ASSERT_TRUE(prefs.SetInt("Profile.Stars", 3));
    }
    Preferences::OpenInBackground(dir.path());
    // Asked for at once, while the opening thread may still be at work, so this call has to wait
    // for it.
    Preferences& prefs = Preferences::Instance();
    EXPECT_TRUE(prefs.IsPersistent()) << "the in-memory stand-in was used instead";
    EXPECT_EQ(prefs.GetString("Language"), "ru");
    EXPECT_EQ(prefs.GetInt("Profile.Stars"), 3);
    EXPECT_FALSE(prefs.HasKey("Profile.Stars.unreadable"));
    ASSERT_TRUE(prefs.SetInt("Profile.Stars", 4));

    // Both ways of closing are tried, each called straight after the opening starts and with no
    // use in between.
    for (void (*close)() : {&Preferences::Close, &Preferences::CloseLeavingJournal}) {
        Preferences::OpenInBackground(dir.path());
        close();
        // 4 is the value set before the loop; reading it shows that the close lost nothing and
        // that the database can be opened again.
        EXPECT_EQ(Preferences::Open(dir.path()).GetInt("Profile.Stars"), 4);
        Preferences::Close();
    }
}

// A damaged database met by the opening on its thread is moved aside and reported as by Open.
TEST(Preferences, DamagedDatabaseOpenedInTheBackgroundIsMovedAsideAndReported) {
    test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the opening starts.
    std::ofstream(dir / Preferences::kFileName, std::ios::binary) << std::string(8192, '\x5a');
    // Installed before the thread starts, or its error line could be logged before anyone collects
    // it.
    LogCapture log;
    Preferences::OpenInBackground(dir.path());
    const Preferences& prefs = Preferences::Instance();
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_TRUE(prefs.MovedAsideTo());
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.front().find("moved to"), std::string::npos) << log.errors.front();
    EXPECT_EQ(MovedDatabases(dir.path()).size(), 1u);
    Preferences::Close();
}

// Closing on another thread keeps every write, also one the database refused until the end.
TEST(Preferences, ClosingInTheBackgroundKeepsEveryWrite) {
    for (bool refusedWriteWaits : {false, true}) {
        SCOPED_TRACE(refusedWriteWaits ? "a refused write waits" : "every write saved");
        test::TempDir dir;
        Preferences& prefs = Preferences::Open(dir.path());
        ASSERT_TRUE(prefs.SetInt("Profile.Stars", 3));
        // Puts the 3 into the database file, so that the next write is the one left in the journal
        // for the closing to deal with.
        prefs.CheckpointIdle();
        ASSERT_TRUE(prefs.SetString("LevelsList.Info", "two solved"));
        if (refusedWriteWaits) {
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open((dir / Preferences::kFileName).c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            {
                LogCapture log;
                EXPECT_FALSE(prefs.SetInt("Profile.Stars", 4));
            }
            ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        }
        // From here on `prefs` refers to the closed instance and must not be used.
        std::jthread closing = Preferences::CloseInBackground();
        // A thread comes back only when every write was saved. With a refused write waiting there
        // is none to join.
        EXPECT_EQ(closing.joinable(), !refusedWriteWaits);
        {
            LogCapture log;
            EXPECT_FALSE(Preferences::Instance().IsPersistent()) << "the closed instance is no longer used";
        }
        // The closing must have finished before the folder is opened again, or the reads below
        // could meet it halfway.
        if (closing.joinable()) closing.join();
        Preferences::Close();
        Preferences reopened(dir.path());
        // 4 is the refused value, saved by the closing; without a refusal the first 3 stands.
        EXPECT_EQ(reopened.GetInt("Profile.Stars"), refusedWriteWaits ? 4 : 3);
        EXPECT_EQ(reopened.GetString("LevelsList.Info"), "two solved");
    }
}

// Closing at the end of a run leaves writes not yet copied into the file in the journal, where
// every reader finds them, instead of copying and flushing them on the way out; with nothing left
// to copy the journal goes, as at any close. A new file's first run leaves its table there.
TEST(Preferences, ClosingLeavingTheJournalKeepsEveryWrite) {
    enum class Before { NothingWritten, Written, WrittenAndCopied };
    for (Before before : {Before::NothingWritten, Before::Written, Before::WrittenAndCopied}) {
        // The trace shows the state as a number in the order of the enum: 0 for nothing written, 1
        // for written, 2 for written and copied.
        SCOPED_TRACE(static_cast<int>(before));
        test::TempDir dir;
        const std::filesystem::path file = dir / Preferences::kFileName;
        const std::filesystem::path journal = dir / (std::string(Preferences::kFileName) + "-wal");
        Preferences& prefs = Preferences::Open(dir.path());
        if (before != Before::NothingWritten) {
            ASSERT_TRUE(prefs.SetInt("Profile.Stars", 3));
            ASSERT_TRUE(prefs.SetString("LevelsList.Info", "two solved"));
        }
        if (before == Before::WrittenAndCopied) prefs.CheckpointIdle();
        Preferences::CloseLeavingJournal();

        std::error_code ec;
        const bool copied = before == Before::WrittenAndCopied;
        // Only the checkpointed pass has nothing left to copy, so only there is the journal gone.
        EXPECT_EQ(std::filesystem::exists(journal), !copied);
        if (!copied) {
            EXPECT_GT(std::filesystem::file_size(journal, ec), 0u) << "the journal holds the writes";
        }
        // Read before Preferences opens the folder again, so this is what a reader finds in the
        // files as the closing left them. The integer 3 comes back as text.
        const std::optional<std::string> stars = test::StoredPreference(file, "Profile.Stars");
        EXPECT_EQ(stars, before == Before::NothingWritten ? std::nullopt : std::optional<std::string>("3"));
        Preferences reopened(dir.path());
        EXPECT_FALSE(reopened.MovedAsideTo());
        EXPECT_TRUE(reopened.IsPersistent());
        // The default of -1 tells a value never stored from a stored one.
        EXPECT_EQ(reopened.GetInt("Profile.Stars", -1), before == Before::NothingWritten ? -1 : 3);
        EXPECT_EQ(reopened.GetString("LevelsList.Info"), before == Before::NothingWritten ? "" : "two solved");
        EXPECT_TRUE(reopened.SetInt("Profile.Stars", 4)) << "the next run writes on";
    }
}

}  // namespace
}  // namespace qv

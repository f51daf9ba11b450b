#pragma once
// Stored key-value settings: one SQLite database "storage.sqlite3" in the data folder, table kv(key, value).
//
// Every set and delete is its own committed transaction in WAL mode with synchronous=NORMAL, so a crash or a
// kill at any moment leaves each key at its old or its new value. The automatic WAL checkpoint is off: a
// checkpoint copies the log back into the database and costs several milliseconds, so it runs only at quiet
// moments - on Open, on Close, when the game calls Checkpoint() (loading done, focus lost), and, as a guard
// against a log that grows without end, after a commit that leaves more than WAL_CHECKPOINT_PAGES in it.
//
// A database that cannot be opened or fails its check is moved aside with a time stamp (never deleted), the
// move is reported in the log and the store starts empty. Without a data folder (tests) the store lives in
// memory.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Storage {
public:
    static constexpr std::string_view FILE_NAME = "storage.sqlite3";
    static constexpr int WAL_CHECKPOINT_PAGES = 8000;

    // Opens (or creates) the store in dataDir; closes any store open before. False when only an in-memory
    // store could be opened (the reason is in the log).
    static bool Open(const std::filesystem::path& dataDir);
    // Checkpoints and closes; the next use opens an in-memory store.
    static void Close();
    static bool IsOpen();
    // The database file, or empty for the in-memory store.
    static std::filesystem::path FilePath();

    static bool HasKey(std::string_view key);
    static std::optional<std::string> Get(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    // False (with an error line) when the write failed; the key then keeps its old value.
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    // Every key in the store, sorted.
    static std::vector<std::string> Keys();
    // Every write is already committed when it returns; Flush is the interface's durability point and
    // only writes SQLite's dirty cache pages, never a checkpoint.
    static void Flush();
    // Runs after every Flush: where the store's files live in memory until copied out (the browser's
    // file system), the copy starts there.
    static void SetFlushListener(std::function<void()> listener);
    // Copies the log into the database (passive: never waits). Call at quiet moments, off the frame.
    static void Checkpoint();
    // The connection's synchronous level (1 is NORMAL) and journal mode, for checks.
    static int Synchronous();
    static std::string JournalMode();
};

}  // namespace engine

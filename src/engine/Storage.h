#pragma once
// Stored key-value settings: one SQLite database "storage.sqlite3" in the data folder, table kv(key, value).
//
// Every set and delete is its own committed transaction in WAL mode with synchronous=NORMAL, so a crash or a
// kill at any moment leaves each key at its old or its new value. A checkpoint copies the log back into the
// database and costs several milliseconds, so it runs off the frame: a worker thread with its own connection
// checkpoints (passive, never blocking a write) once a commit leaves WAL_CHECKPOINT_PAGES in the log, and the
// next commit after it cuts the log back to WAL_SIZE_LIMIT. Only when the log reaches WAL_GUARD_PAGES (the
// worker fell behind) does the writing frame checkpoint itself. A phone kills apps rather than closing them,
// so the log must stay small during play, not only after Close.
//
// Only a file that is provably not a database, or fails its integrity check, is moved aside with a time stamp
// (never deleted); the move is reported in the log and the store starts empty. Any other failure (a full
// disk, an I/O error, a read-only folder, another run holding it) leaves the file as it is: its keys are read
// into memory when they can be, and the run says its progress cannot be saved. Without a data folder (tests)
// the store lives in memory.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class StorageMode {
    Memory = 0,    // no data folder was given
    File = 1,      // the file in the data folder, read and written
    ReadOnly = 2,  // the file's keys copied into memory: read, but changes are not kept
    Unsaved = 3,   // the file could not be read either (or there is none to read): memory only
};

class Storage {
public:
    static constexpr std::string_view FILE_NAME = "storage.sqlite3";
    static constexpr int WAL_CHECKPOINT_PAGES = 64;
    static constexpr int WAL_GUARD_PAGES = 192;
    static constexpr long long WAL_SIZE_LIMIT = 256 * 1024;

    // Opens (or creates) the store in dataDir; closes any store open before. False when only an in-memory
    // store could be opened (the reason is in the log).
    static bool Open(const std::filesystem::path& dataDir);
    // Checkpoints and closes; the next use opens an in-memory store.
    static void Close();
    static bool IsOpen();
    static StorageMode Mode();
    // A data folder was given but this run's changes cannot reach it.
    static bool ProgressIsLost();
    // The database file, or empty for the in-memory store.
    static const std::filesystem::path& FilePath();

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
    // Copies the log into the database now (passive: never waits for a reader), after any copy the worker
    // is making. For quiet moments (focus lost, a copy of the files); during play the worker does it.
    static void Checkpoint();
    // The connection's synchronous level (1 is NORMAL) and journal mode, for checks.
    static int Synchronous();
    static std::string JournalMode();
};

}  // namespace engine

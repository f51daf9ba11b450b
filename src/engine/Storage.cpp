#include "engine/Storage.h"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <unistd.h>

#include <sqlite3.h>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Copies the log back into the database on a thread of its own with its own connection, so the frame that
// saves never waits for the copy and its syncs. Passive: it never blocks the game's writes. It never logs
// (the log belongs to the game's thread); the game's thread reports its failures.
class Checkpointer {
public:
    ~Checkpointer() { Stop(); }

    // Keeps the file to copy; the thread starts at the first request, so a run whose log never fills (most
    // launches) never pays for it.
    void Arm(const std::string& file) {
        Stop();
        _file = file;
        _owner = ::getpid();
        _exited = false;
    }

    // False once the worker could not start or open its connection: the writing frame checkpoints itself.
    bool Available() {
        if (_file.empty() || _owner != ::getpid()) return false;
        if (!_thread) return !_exited;
        std::lock_guard lock(_mutex);
        return !_exited;
    }

    void Request() {
        if (!Available()) return;
        if (!_thread && !Start()) return;
        {
            std::lock_guard lock(_mutex);
            _wanted = true;
        }
        _wake.notify_one();
    }

    void Stop() {
        _file.clear();
        if (!_thread) return;
        if (!Mine()) {
            // A forked child has no copy of the thread: nothing to join, and its mutex may be held for good.
            (void)_thread.release();
            return;
        }
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _thread->join();
        _thread.reset();
    }

    // Until no checkpoint is asked for or running.
    void WaitIdle() {
        if (!Mine()) return;
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return (!_wanted && !_busy) || _stopping || _exited; });
    }

    // The SQLite code of the last failed checkpoint once, then 0.
    int TakeFailure() { return _failure.exchange(0); }

private:
    bool Mine() const { return _thread && _owner == ::getpid(); }

    bool Start() {
        _stopping = false;
        _wanted = false;
        // Busy until its connection is open and reading: a fork or a wait meanwhile must not find it mid-call.
        _busy = true;
        _failure = 0;
        try {
            _thread = std::make_unique<std::thread>([this, file = _file] { Run(file); });
        } catch (const std::system_error&) {
            _busy = false;
            _exited = true;
            return false;
        }
        return true;
    }

    void Run(const std::string& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            _failure = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
            sqlite3_close_v2(db);
            std::lock_guard lock(_mutex);
            _busy = false;
            _exited = true;
            _idle.notify_all();
            return;
        }
        // A first read attaches the connection to the log.
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        std::unique_lock lock(_mutex);
        _busy = false;
        _idle.notify_all();
        for (;;) {
            _wake.wait(lock, [this] { return _wanted || _stopping; });
            if (_stopping) break;
            _wanted = false;
            _busy = true;
            lock.unlock();
            const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) _failure = rc;
            lock.lock();
            _busy = false;
            _idle.notify_all();
        }
        _busy = false;
        _exited = true;
        _idle.notify_all();
        lock.unlock();
        sqlite3_close_v2(db);
    }

    std::unique_ptr<std::thread> _thread;
    std::string _file;
    pid_t _owner = 0;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    bool _busy = false;
    bool _wanted = false;
    bool _stopping = false;
    bool _exited = false;
    std::atomic<int> _failure{0};
};

struct Store {
    sqlite3* db = nullptr;
    std::filesystem::path file;
    StorageMode mode = StorageMode::Memory;
    Statement has, get, set, del, keys;
    Checkpointer checkpointer;
};

Store& TheStore() {
    static Store store;
    return store;
}

void ReportCheckpointFailure(Store& s) {
    if (const int rc = s.checkpointer.TakeFailure())
        Log::Warning("Stored settings checkpoint failed: {}", sqlite3_errstr(rc));
}

// Runs on the game's thread after every commit of the file store, with the pages now in the log.
int OnWalCommit(void*, sqlite3* db, const char* name, int pages) {
    auto& s = TheStore();
    ReportCheckpointFailure(s);
    if (pages < Storage::WAL_CHECKPOINT_PAGES) return SQLITE_OK;
    if (pages >= Storage::WAL_GUARD_PAGES || !s.checkpointer.Available()) {
        // Writes outpace the worker (or there is none): the bound on the log matters more than this frame.
        // While the worker copies, a checkpoint here would only find it busy.
        s.checkpointer.WaitIdle();
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else {
        s.checkpointer.Request();
    }
    return SQLITE_OK;
}

void CloseDb(Store& s) {
    s.checkpointer.Stop();
    s.has.reset();
    s.get.reset();
    s.set.reset();
    s.del.reset();
    s.keys.reset();
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.file.clear();
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) return nullptr;
    return Statement(raw);
}

// Resets a statement after use, whatever happened to it.
struct Rewind {
    sqlite3_stmt* s;
    ~Rewind() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

bool Exec(sqlite3* db, const char* sql, std::string& reason) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    reason = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    return false;
}

// The first column of the first row, or nothing when the statement fails or returns no row.
std::optional<std::string> FirstText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    Statement st(raw);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    return std::string(text ? text : "");
}

// Writes the database file's pages to the disk.
bool SyncDatabase(sqlite3* db, std::string& reason) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods) {
        reason = "the database file is not open";
        return false;
    }
    if (const int rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL); rc != SQLITE_OK) {
        reason = sqlite3_errstr(rc);
        return false;
    }
    return true;
}

// The store touches a few pages per statement: connections take their page cache page by page instead of a
// bulk of twenty set up at every open (page faults a new game's start pays for). SQLite takes this only
// before its first use; later it answers that it is too late, and the default stays.
void ConfigureSqliteOnce() {
    static const int configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    (void)configured;
}

// Opens the database, sets it up and checks it. Fills reason and the SQLite code on failure.
bool TryOpen(Store& s, const std::string& name, bool onDisk, std::string& reason, int& code) {
    ConfigureSqliteOnce();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    code = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr);
    auto fail = [&](std::string why) {
        reason = std::move(why);
        if (code == SQLITE_OK) code = sqlite3_extended_errcode(s.db);
        CloseDb(s);
        return false;
    };
    if (code != SQLITE_OK) return fail(s.db ? sqlite3_errmsg(s.db) : "out of memory");
    // SQLite quietly opens a file it may not write read-only; every save would then fail.
    if (sqlite3_db_readonly(s.db, "main") == 1) {
        code = SQLITE_READONLY;
        return fail("no right to write the file or its folder");
    }
    std::string why;
    // Checked before anything is written, so a file that goes aside goes exactly as it was found.
    if (onDisk) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK)
            return fail(sqlite3_errmsg(s.db));
        Statement check(raw);
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(sqlite3_errmsg(s.db));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string verdict = text ? text : "";
        if (verdict != "ok") {
            code = SQLITE_CORRUPT;
            return fail("integrity check: " + verdict);
        }
    }
    bool hasTable = false;
    {
        Statement probe = Prepare(s.db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'");
        if (!probe) return fail(sqlite3_errmsg(s.db));
        hasTable = sqlite3_step(probe.get()) == SQLITE_ROW;
    }
    // A new file holds nothing to lose before its first save: it is made without waiting for the disk (no
    // rollback journal, no syncs) and written out once before any save can reach its log.
    const bool fresh = onDisk && !hasTable && FirstText(s.db, "PRAGMA page_count") == "0";
    if (fresh && (!Exec(s.db, "PRAGMA synchronous=OFF", why) || !Exec(s.db, "PRAGMA journal_mode=MEMORY", why)))
        return fail(why);
    if (!hasTable && !Exec(s.db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)", why)) return fail(why);
    s.has = Prepare(s.db, "SELECT 1 FROM kv WHERE key = ?1");
    s.get = Prepare(s.db, "SELECT value FROM kv WHERE key = ?1");
    s.set = Prepare(s.db, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    s.del = Prepare(s.db, "DELETE FROM kv WHERE key = ?1");
    s.keys = Prepare(s.db, "SELECT key FROM kv ORDER BY key");
    if (!s.has || !s.get || !s.set || !s.del || !s.keys) {
        code = SQLITE_CORRUPT;
        return fail(std::string("table kv does not fit: ") + sqlite3_errmsg(s.db));
    }
    // Both pragmas belong to the connection, so they are set on every open.
    if (onDisk) {
        const auto mode = FirstText(s.db, "PRAGMA journal_mode=WAL");
        if (!mode) return fail(sqlite3_errmsg(s.db));
        // A new file must not stay in its unjournalled making.
        if (fresh && *mode != "wal") return fail("cannot switch to the write-ahead log (" + *mode + ")");
    }
    if (!Exec(s.db, "PRAGMA synchronous=NORMAL", why)) return fail(why);
    if (fresh && !SyncDatabase(s.db, why)) return fail(why);
    if (onDisk) {
        // A log emptied by a checkpoint is cut back to this size at the next commit.
        const std::string limit = fmt::format("PRAGMA journal_size_limit={}", Storage::WAL_SIZE_LIMIT);
        if (!Exec(s.db, limit.c_str(), why)) return fail(why);
        sqlite3_wal_hook(s.db, &OnWalCommit, nullptr);
        // A log left by an earlier run goes into the database now; a new file has none.
        if (!fresh) sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
#ifndef __EMSCRIPTEN__
        if (sqlite3_threadsafe()) s.checkpointer.Arm(name);
#endif
    }
    return true;
}

void OpenMemory() {
    auto& s = TheStore();
    std::string reason;
    int code = 0;
    if (!TryOpen(s, ":memory:", false, reason, code)) Log::Error("Cannot open the in-memory store: {}", reason);
}

sqlite3* Db() {
    if (!TheStore().db) OpenMemory();
    return TheStore().db;
}

std::string Stamp() {
    const DateTime now = Clock::Now();
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.Year(), now.Month(), now.Day(), now.Hour(),
                       now.Minute(), now.Second());
}

// Renames the database and its log files to one free stamped name; the new name, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".broken-" + Stamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec && fs::exists(file)) {
        error = ec.message();
        return {};
    }
    // The log belongs to the old file: left in place it would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = file.string() + suffix;
        if (fs::exists(from, ec)) fs::rename(from, target.string() + suffix, ec);
    }
    return target;
}

// SQLite would read a foreign file's log on open and drop it on close, so the header is looked at first.
bool LooksLikeDatabase(const std::filesystem::path& file, std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0) return true;
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    if (in.gcount() == sizeof header && std::string_view(header, sizeof header) == std::string_view("SQLite format 3\0", 16))
        return true;
    reason = "file is not a database";
    return false;
}

// The in-memory store of a run whose progress cannot reach the data folder.
bool OpenUnsaved() {
    OpenMemory();
    TheStore().mode = StorageMode::Unsaved;
    return false;
}

bool MoveAsideAndStartEmpty(const std::filesystem::path& file, const std::string& reason) {
    auto& s = TheStore();
    const std::string name(Storage::FILE_NAME);
    std::string moveError;
    const auto aside = MoveAside(file, moveError);
    if (aside.empty()) {
        Log::Error("Stored settings {} cannot be read ({}) nor moved aside ({}); this run keeps its settings in "
                   "memory only",
                   name, reason, moveError);
        return OpenUnsaved();
    }
    Log::Error("Stored settings {} cannot be read ({}); moved aside to {}; starting with an empty store", name, reason,
               aside.filename().string());
    std::string why;
    int code = 0;
    if (TryOpen(s, file.string(), true, why, code)) {
        s.file = file;
        s.mode = StorageMode::File;
        return true;
    }
    Log::Error("Stored settings {} cannot be created ({}); this run keeps its settings in memory only", name, why);
    return OpenUnsaved();
}

// A file URI for SQLite: every byte outside the unreserved set and "/" is percent-encoded.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?" + std::string(query);
}

// Reads every key of the file into a fresh in-memory store, writing nothing next to the file. "immutable"
// comes second: it needs no log index (a read-only folder, a disk too full for one) but skips the log.
bool OpenReadOnlyCopy(Store& s, const std::filesystem::path& file, std::string& reason) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> source(raw, &sqlite3_close_v2);
        if (rc != SQLITE_OK) {
            reason = raw ? sqlite3_errmsg(raw) : "out of memory";
            continue;
        }
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT key, value FROM kv", -1, &rows, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(raw);
            continue;
        }
        Statement all(rows);
        std::string why;
        int code = 0;
        if (!TryOpen(s, ":memory:", false, why, code)) {
            reason = why;
            return false;
        }
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
            auto* set = s.set.get();
            Rewind rewind{set};
            sqlite3_bind_value(set, 1, sqlite3_column_value(rows, 0));
            sqlite3_bind_value(set, 2, sqlite3_column_value(rows, 1));
            if (sqlite3_step(set) != SQLITE_DONE) break;
        }
        if (step == SQLITE_DONE) return true;
        reason = sqlite3_errmsg(raw);
        CloseDb(s);
    }
    return false;
}

}  // namespace

bool Storage::Open(const std::filesystem::path& dataDir) {
    Close();
    auto& s = TheStore();
    s.mode = StorageMode::Memory;
    if (dataDir.empty()) {
        OpenMemory();
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // A folder that exists but cannot be written to still holds a save to read.
    if (ec && std::filesystem::is_directory(dataDir)) ec.clear();
    const auto file = dataDir / FILE_NAME;
    const std::string name(FILE_NAME);
    std::string reason;
    int code = 0;
    if (ec) {
        Log::Error("Stored settings {} cannot be opened (cannot create the data folder: {}); this run keeps its "
                   "settings in memory only",
                   name, ec.message());
        return OpenUnsaved();
    }
    if (!LooksLikeDatabase(file, reason)) return MoveAsideAndStartEmpty(file, reason);
    if (TryOpen(s, file.string(), true, reason, code)) {
        s.file = file;
        s.mode = StorageMode::File;
        return true;
    }
    const int primary = code & 0xff;
    // Only a file that is provably broken goes aside; a full disk, an I/O error, a lock or a missing right
    // says nothing about the file, and moving it would give the player a new game for good.
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return MoveAsideAndStartEmpty(file, reason);
    if (!std::filesystem::exists(file, ec)) {
        Log::Error("Stored settings {} cannot be created ({}); this run keeps its settings in memory only", name,
                   reason);
        return OpenUnsaved();
    }
    std::string readReason;
    if (OpenReadOnlyCopy(s, file, readReason)) {
        s.mode = StorageMode::ReadOnly;
        Log::Error("Stored settings {} cannot be written ({}); it is read and left as it is, and this run's "
                   "progress cannot be saved",
                   name, reason);
        return false;
    }
    Log::Error("Stored settings {} cannot be opened ({}) nor read ({}); it is left as it is and this run keeps its "
               "settings in memory only",
               name, reason, readReason);
    return OpenUnsaved();
}

void Storage::Close() {
    auto& s = TheStore();
    if (!s.db) return;
    // Closing the last connection copies the whole log back and removes it.
    CloseDb(s);
    s.mode = StorageMode::Memory;
}

bool Storage::IsOpen() { return TheStore().db != nullptr; }

StorageMode Storage::Mode() { return TheStore().mode; }

bool Storage::ProgressIsLost() { return TheStore().mode == StorageMode::ReadOnly || TheStore().mode == StorageMode::Unsaved; }

const std::filesystem::path& Storage::FilePath() { return TheStore().file; }

bool Storage::HasKey(std::string_view key) {
    if (!Db()) return false;
    auto* st = TheStore().has.get();
    Rewind rewind{st};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st) == SQLITE_ROW;
}

std::optional<std::string> Storage::Get(std::string_view key) {
    if (!Db()) return std::nullopt;
    auto* st = TheStore().get.get();
    Rewind rewind{st};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Log::Error("Cannot read stored key \"{}\": {}", key, sqlite3_errmsg(TheStore().db));
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const int bytes = sqlite3_column_bytes(st, 0);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::string Storage::GetString(std::string_view key, std::string_view fallback) {
    auto value = Get(key);
    return value ? std::move(*value) : std::string(fallback);
}

bool Storage::SetString(std::string_view key, std::string_view value) {
    if (!Db()) return false;
    auto* st = TheStore().set.get();
    Rewind rewind{st};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_DONE) return true;
    Log::Error("Cannot store key \"{}\": {}", key, sqlite3_errmsg(TheStore().db));
    return false;
}

bool Storage::DeleteKey(std::string_view key) {
    if (!Db()) return false;
    auto* st = TheStore().del.get();
    Rewind rewind{st};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_DONE) return true;
    Log::Error("Cannot delete stored key \"{}\": {}", key, sqlite3_errmsg(TheStore().db));
    return false;
}

std::vector<std::string> Storage::Keys() {
    std::vector<std::string> out;
    if (!Db()) return out;
    auto* st = TheStore().keys.get();
    Rewind rewind{st};
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out.emplace_back(text ? text : "");
    }
    return out;
}

namespace {
std::function<void()>& FlushListener() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void Storage::Flush() {
    if (TheStore().db) sqlite3_db_cacheflush(TheStore().db);
    if (FlushListener()) FlushListener()();
}

void Storage::SetFlushListener(std::function<void()> listener) { FlushListener() = std::move(listener); }

void Storage::Checkpoint() {
    auto& s = TheStore();
    if (!s.db || s.file.empty()) return;
    // A copy the worker is making would make this one find the log busy.
    s.checkpointer.WaitIdle();
    int logPages = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) Log::Warning("Stored settings checkpoint failed: {}", sqlite3_errmsg(s.db));
}

}  // namespace engine

namespace engine {
namespace {
std::string PragmaText(const char* sql) {
    if (!Db()) return {};
    return FirstText(TheStore().db, sql).value_or("");
}
}  // namespace

int Storage::Synchronous() {
    const auto text = PragmaText("PRAGMA synchronous");
    return text.empty() ? -1 : std::atoi(text.c_str());
}

std::string Storage::JournalMode() { return PragmaText("PRAGMA journal_mode"); }

}  // namespace engine

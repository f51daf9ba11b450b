#include "engine/Storage.h"

#include <cstdlib>
#include <fstream>
#include <memory>

#include <sqlite3.h>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct Store {
    sqlite3* db = nullptr;
    std::filesystem::path file;
    Statement has, get, set, del, keys;
};

Store& S() {
    static Store store;
    return store;
}

// Runs after every commit; the game's quiet-moment checkpoints normally keep the log far below the limit.
int OnWalCommit(void*, sqlite3* db, const char* name, int pages) {
    if (pages > Storage::WAL_CHECKPOINT_PAGES)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void CloseDb(Store& s) {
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

// Opens the database, sets it up and checks it. Fills reason and the SQLite code on failure.
bool TryOpen(Store& s, const std::string& name, bool onDisk, std::string& reason, int& code) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    code = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr);
    auto fail = [&](std::string why) {
        reason = std::move(why);
        if (code == SQLITE_OK) code = sqlite3_extended_errcode(s.db);
        CloseDb(s);
        return false;
    };
    if (code != SQLITE_OK) return fail(s.db ? sqlite3_errmsg(s.db) : "out of memory");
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
    if (onDisk && !Exec(s.db, "PRAGMA journal_mode=WAL", why)) return fail(why);
    if (!Exec(s.db, "PRAGMA synchronous=NORMAL", why)) return fail(why);
    if (onDisk) {
        sqlite3_wal_hook(s.db, &OnWalCommit, nullptr);
        sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    return true;
}

void OpenMemory() {
    auto& s = S();
    std::string reason;
    int code = 0;
    if (!TryOpen(s, ":memory:", false, reason, code)) Log::Error("Cannot open the in-memory store: {}", reason);
}

sqlite3* Db() {
    if (!S().db) OpenMemory();
    return S().db;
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

}  // namespace

bool Storage::Open(const std::filesystem::path& dataDir) {
    Close();
    auto& s = S();
    if (dataDir.empty()) {
        OpenMemory();
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const auto file = dataDir / FILE_NAME;
    std::string reason;
    int code = 0;
    if (!ec && !LooksLikeDatabase(file, reason)) {
        code = SQLITE_NOTADB;
    } else if (!ec && TryOpen(s, file.string(), true, reason, code)) {
        s.file = file;
        return true;
    }
    if (ec) reason = "cannot create the folder: " + ec.message();
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || !std::filesystem::exists(file, ec)) {
        // In use by another run, or nothing there to move: keep the file and run from memory.
        Log::Error("Stored settings {} cannot be opened ({}); this run keeps its settings in memory only",
                   file.string(), reason);
        OpenMemory();
        return false;
    }
    std::string moveError;
    const auto aside = MoveAside(file, moveError);
    if (aside.empty()) {
        Log::Error("Stored settings {} cannot be opened ({}) nor moved aside ({}); this run keeps its settings in "
                   "memory only",
                   file.string(), reason, moveError);
        OpenMemory();
        return false;
    }
    Log::Error("Stored settings {} cannot be read ({}); moved aside to {}; starting with an empty store",
               file.string(), reason, aside.string());
    if (TryOpen(s, file.string(), true, reason, code)) {
        s.file = file;
        return true;
    }
    Log::Error("Stored settings {} cannot be created ({}); this run keeps its settings in memory only",
               file.string(), reason);
    OpenMemory();
    return false;
}

void Storage::Close() {
    auto& s = S();
    if (!s.db) return;
    if (!s.file.empty()) Checkpoint();
    CloseDb(s);
}

bool Storage::IsOpen() { return S().db != nullptr; }

std::filesystem::path Storage::FilePath() { return S().file; }

bool Storage::HasKey(std::string_view key) {
    if (!Db()) return false;
    auto* st = S().has.get();
    Rewind rewind{st};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st) == SQLITE_ROW;
}

std::optional<std::string> Storage::Get(std::string_view key) {
    if (!Db()) return std::nullopt;
    auto* st = S().get.get();
    Rewind rewind{st};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Log::Error("Cannot read stored key \"{}\": {}", key, sqlite3_errmsg(S().db));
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
    auto* st = S().set.get();
    Rewind rewind{st};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_DONE) return true;
    Log::Error("Cannot store key \"{}\": {}", key, sqlite3_errmsg(S().db));
    return false;
}

bool Storage::DeleteKey(std::string_view key) {
    if (!Db()) return false;
    auto* st = S().del.get();
    Rewind rewind{st};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_DONE) return true;
    Log::Error("Cannot delete stored key \"{}\": {}", key, sqlite3_errmsg(S().db));
    return false;
}

std::vector<std::string> Storage::Keys() {
    std::vector<std::string> out;
    if (!Db()) return out;
    auto* st = S().keys.get();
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
    if (S().db) sqlite3_db_cacheflush(S().db);
    if (FlushListener()) FlushListener()();
}

void Storage::SetFlushListener(std::function<void()> listener) { FlushListener() = std::move(listener); }

void Storage::Checkpoint() {
    auto& s = S();
    if (!s.db || s.file.empty()) return;
    int logPages = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) Log::Warning("Stored settings checkpoint failed: {}", sqlite3_errmsg(s.db));
}

}  // namespace engine

namespace engine {
namespace {
std::string PragmaText(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (!Db() || sqlite3_prepare_v2(S().db, sql, -1, &raw, nullptr) != SQLITE_OK) return {};
    Statement st(raw);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    return text ? text : "";
}
}  // namespace

int Storage::Synchronous() {
    const auto text = PragmaText("PRAGMA synchronous");
    return text.empty() ? -1 : std::atoi(text.c_str());
}

std::string Storage::JournalMode() { return PragmaText("PRAGMA journal_mode"); }

}  // namespace engine

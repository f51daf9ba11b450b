/*
 * Puts the key-value store through reopening, power cuts, broken files, failing or read-only
 * disks, forks and kills, and checks what can still be read. The tests share one pattern: open the
 * store in a temporary folder, write, close or cut it off, change the files or the disk, then open
 * again and compare keys, files and log lines. Storage is one store per process, so a test that
 * wants a writer to die or lose its rights forks a child and learns the outcome from its exit code
 * or a pipe. The database file and its -wal log belong together, and several tests look at them
 * separately.
 */
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/Clock.h"
#include "engine/Storage.h"
#include "framework/tools/Random.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

namespace {

using engine::Storage;
namespace fs = std::filesystem;

class StorageTest : public testing_support::FreshState {
protected:
    testing_support::TempDir dir;
    fs::path File() const { return dir.Path() / Storage::FILE_NAME; }

    // Companion logs are listed too. Directory order is unspecified, so the list is sorted; a
    // database name is a prefix of its log's name and comes before it, which lets front() be the
    // database.
    std::vector<fs::path> BrokenFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename().string().find(".broken-") != std::string::npos) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    static void WriteFile(const fs::path& path, const std::string& bytes) {
        // The temporary stream is destroyed at the end of the statement, so the bytes are written
        // and the file is closed before the function returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty text and raises no error.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(StorageTest, KeepsValuesAcrossReopenWithWalAndNormalSync) {
    ASSERT_TRUE(Storage::Open(dir.Path()));
    EXPECT_EQ(Storage::JournalMode(), "wal");
    // SQLite's number for NORMAL. It belongs to the connection, unlike the WAL mode, which is kept
    // in the file.
    EXPECT_EQ(Storage::Synchronous(), 1);
    // Texts that would change the statement if they were pasted into it.
    const std::string nasty = "it's \"quoted\"'); DROP TABLE kv; --";
    EXPECT_TRUE(Storage::SetString("settings", "{\"_language\":1}"));
    EXPECT_TRUE(Storage::SetString(nasty, nasty));
    EXPECT_TRUE(Storage::SetString("empty", ""));
    EXPECT_TRUE(Storage::SetString("settings", "{\"_language\":0}"));
    EXPECT_TRUE(Storage::SetString("gone", "x"));
    EXPECT_TRUE(Storage::DeleteKey("gone"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(Storage::DeleteKey("never there"));
    Storage::Flush();
    Storage::Close();

    ASSERT_TRUE(Storage::Open(dir.Path()));
    EXPECT_EQ(Storage::Synchronous(), 1);  // set again on this open
    EXPECT_EQ(Storage::GetString("settings"), "{\"_language\":0}");
    EXPECT_EQ(Storage::GetString(nasty), nasty);
    EXPECT_TRUE(Storage::HasKey("empty"));
    EXPECT_EQ(Storage::Get("empty"), std::optional<std::string>(""));
    EXPECT_FALSE(Storage::HasKey("gone"));
    EXPECT_EQ(Storage::Get("gone"), std::nullopt);
    EXPECT_EQ(Storage::GetString("gone", "fallback"), "fallback");
    // The keys come back sorted, not in the order in which they were written.
    EXPECT_EQ(Storage::Keys(), (std::vector<std::string>{"empty", nasty, "settings"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A power cut keeps of each file what it held at its last sync, and the kernel may have written out any later
// write or none: here the log's, and none of the database file's.
TEST_F(StorageTest, SavesOfANewStoreOutliveAPowerCut) {
    // Made before the store is opened, so that it sees the syncs that happen while the file is
    // being created.
    testing_support::FaultyDisk disk;
    ASSERT_TRUE(Storage::Open(dir.Path()));
    ASSERT_TRUE(Storage::SetString("city", "the first save"));
    const fs::path cut = dir.Path() / "cut-after-the-first-save";
    fs::create_directories(cut);
    WriteFile(cut / Storage::FILE_NAME, disk.SyncedBytes(File()));
    // Taken before the second save, so the copied log ends with the first one. The database copy
    // holds only synced bytes, and opening the folder has to bring the two together.
    WriteFile(cut / "storage.sqlite3-wal", ReadFile(dir.Path() / "storage.sqlite3-wal"));
    ASSERT_TRUE(Storage::SetString("city", "the last save"));
    Storage::Close();
    // Closing copies the log into the database file and syncs it: the log may be gone.
    const fs::path closed = dir.Path() / "cut-after-closing";
    fs::create_directories(closed);
    // No log is copied here, so the last save must be found in the database file itself.
    WriteFile(closed / Storage::FILE_NAME, disk.SyncedBytes(File()));

    for (const auto& [folder, value] : {std::pair{cut, "the first save"}, std::pair{closed, "the last save"}}) {
        SCOPED_TRACE(folder.filename().string());
        ASSERT_TRUE(Storage::Open(folder));
        EXPECT_EQ(Storage::GetString("city"), value);
        Storage::Close();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(StorageTest, WithoutADataFolderTheStoreLivesInMemory) {
    EXPECT_TRUE(Storage::SetString("k", "v"));
    EXPECT_EQ(Storage::GetString("k"), "v");
    EXPECT_TRUE(Storage::FilePath().empty());
    Storage::Close();
    // The memory store ends with Close, and asking it afterwards is still allowed.
    EXPECT_FALSE(Storage::HasKey("k"));
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(StorageTest, BrokenDatabasesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    // Three ways to be unusable: no SQLite file at all, a file that still looks like one from its
    // header, and a sound database whose table has the wrong columns. The last is noticed only
    // when the table is checked.
    const Case cases[] = {
        {"not a database", [](const fs::path& f) { WriteFile(f, std::string(8192, 'x')); }},
        {"header kept, pages garbage",
         [](const fs::path& f) {
             std::string bytes = ReadFile(f);
             // SQLite's header takes the first 100 bytes, so the overwriting begins behind it. The
             // pattern depends on the position alone, for example byte 100 becomes 3100 mod 256 =
             // 28.
             for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
             WriteFile(f, bytes);
         }},
        {"kv of another shape",
         [](const fs::path& f) {
             // Removed first, as the existing database already has a kv table and the CREATE would
             // fail.
             fs::remove(f);
             sqlite3* db = nullptr;
             sqlite3_open(f.string().c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE kv(name TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    // The clock gives the moved file its name, so it is fixed to make that name predictable.
    engine::Clock::Set(engine::DateTime::FromParts(2026, 3, 14, 9, 5, 7));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock stands still for all cases. A file left from the one before would hold the
        // name and push the next to another.
        for (const auto& f : BrokenFiles()) fs::remove(f);
        log.Clear();
        ASSERT_TRUE(Storage::Open(dir.Path()));
        // About 60,000 bytes of values, so the file has many pages behind its header to spoil.
        for (int i = 0; i < 200; ++i) Storage::SetString("key" + std::to_string(i), std::string(300, 'v'));
        // Closed before spoiling, so the data is in the database file and no open connection
        // writes over the damage.
        Storage::Close();
        c.spoil(File());
        // Read before the next Open, which moves this file away.
        const std::string spoiled = ReadFile(File());

        // Succeeds in spite of the damage, because a fresh store on disk takes the old one's
        // place.
        EXPECT_TRUE(Storage::Open(dir.Path()));
        const auto broken = BrokenFiles();
        ASSERT_FALSE(broken.empty());
        EXPECT_EQ(broken.front().filename().string(), "storage.sqlite3.broken-20260314-090507");
        // Compared inside EXPECT_TRUE so that a failure prints the message and not kilobytes of
        // binary data.
        EXPECT_TRUE(ReadFile(broken.front()) == spoiled) << "the broken file must be kept byte for byte";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_NE(log.Lines().back().text.find("moved aside to"), std::string::npos) << log.Lines().back().text;
        EXPECT_TRUE(Storage::Keys().empty());
        EXPECT_TRUE(Storage::SetString("fresh", "1"));
        Storage::Close();
        // A second open shows that the replacement is really on disk and not a store in memory.
        ASSERT_TRUE(Storage::Open(dir.Path()));
        EXPECT_EQ(Storage::GetString("fresh"), "1");
        Storage::Close();
    }
}

TEST_F(StorageTest, AStaleLogMovesAsideWithItsDatabase) {
    WriteFile(File(), std::string(4096, 'g'));
    WriteFile(dir.Path() / "storage.sqlite3-wal", "an old log");
    engine::Clock::Set(engine::DateTime::FromParts(2026, 1, 2, 3, 4, 5));
    ASSERT_TRUE(Storage::Open(dir.Path()));
    // The suffix stays at the very end, so the moved pair still carries the names by which SQLite
    // matches a log to its database.
    EXPECT_EQ(ReadFile(dir.Path() / "storage.sqlite3.broken-20260102-030405-wal"), "an old log");
    EXPECT_TRUE(Storage::Keys().empty());
    // A second breakage in the same second gets its own name.
    Storage::Close();
    // The clock has not moved, so the name from the first breakage is already taken and a number
    // is added.
    WriteFile(File(), std::string(4096, 'y'));
    ASSERT_TRUE(Storage::Open(dir.Path()));
    EXPECT_TRUE(fs::exists(dir.Path() / "storage.sqlite3.broken-20260102-030405-2"));
}

TEST_F(StorageTest, AFolderThatCannotHoldTheStoreFallsBackToMemory) {
    // A plain file in the middle of the path stops the folder from being created for any user,
    // root included, which permission bits would not.
    WriteFile(dir.Path() / "file", "a file where a folder should be");
    EXPECT_FALSE(Storage::Open(dir.Path() / "file" / "data"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // Open has reported failure, yet the store accepts and returns values for the rest of the run.
    EXPECT_TRUE(Storage::SetString("k", "v"));
    EXPECT_EQ(Storage::GetString("k"), "v");
}

TEST_F(StorageTest, TheLogStaysUnderItsBoundWhileWritesKeepComing) {
    // 300 saves of 50,000 bytes push some 15 million bytes through the log. Without checkpoints it
    // would pass this bound after about twenty of them.
    constexpr std::uintmax_t BOUND = 1024 * 1024;
    ASSERT_TRUE(Storage::Open(dir.Path()));
    const fs::path wal = dir.Path() / "storage.sqlite3-wal";
    std::uintmax_t largest = 0;
    // Saves of a city's size, back to back: the worker cannot always keep up, the guard must.
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(Storage::SetString("city", std::string(50'000, static_cast<char>('a' + i % 26))));
        // With an error code, file_size does not throw but returns the largest possible value, so
        // a missing log would fail the bound check as well.
        std::error_code ec;
        largest = std::max(largest, fs::file_size(wal, ec));
    }
    EXPECT_LT(largest, BOUND);
    EXPECT_GT(fs::file_size(File()), 50'000u) << "checkpoints must reach the database file during play";
    EXPECT_EQ(Storage::GetString("city"), std::string(50'000, static_cast<char>('a' + 299 % 26)));
    Storage::Close();
    // SQLite deletes the log when the last connection closes cleanly.
    EXPECT_FALSE(fs::exists(wal));
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(StorageTest, ADiskThatFailsLeavesTheFileInPlaceAndItsKeysReadableWhereTheyCanBe) {
    using Fault = testing_support::FaultyDisk::Fault;
    struct Case {
        const char* name;
        Fault fault;
        engine::StorageMode mode;
        bool keysRead;
        const char* says;
    };
    // A full disk can still be read, so the old keys are served while new values stay in memory.
    // When reads fail as well, the store starts without the old keys.
    const Case cases[] = {
        {"disk full", Fault::Full, engine::StorageMode::ReadOnly, true, "cannot be written"},
        {"reads fail", Fault::ReadErrors, engine::StorageMode::Unsaved, false, "nor read"},
    };
    engine::Clock::Set(engine::DateTime::FromParts(2026, 3, 14, 9, 5, 7));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an emptied folder, so no file of the one before can pass for its
        // result.
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        ASSERT_TRUE(Storage::Open(dir.Path()));
        ASSERT_TRUE(Storage::SetString("city", "the player's city"));
        Storage::Close();
        const std::string before = ReadFile(File());
        log.Clear();
        {
            // The faults last as long as this object. The store is closed inside the same block,
            // and the checks after it see a working disk again.
            testing_support::FaultyDisk disk;
            disk.Set(c.fault);
            EXPECT_FALSE(Storage::Open(dir.Path()));
            EXPECT_EQ(Storage::Mode(), c.mode);
            EXPECT_TRUE(Storage::ProgressIsLost());
            // Read before the key is set again below, since the value in memory would then hide
            // the one on disk.
            EXPECT_EQ(Storage::Get("city"), c.keysRead ? std::optional<std::string>("the player's city") : std::nullopt);
            // The run goes on in memory.
            EXPECT_TRUE(Storage::SetString("city", "played on"));
            EXPECT_EQ(Storage::GetString("city"), "played on");
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
            ASSERT_FALSE(log.Lines().empty());
            EXPECT_NE(log.Lines().front().text.find(c.says), std::string::npos) << log.Lines().front().text;
            EXPECT_NE(log.Lines().front().text.find("left as it is"), std::string::npos) << log.Lines().front().text;
            Storage::Close();
        }
        // A disk error is no proof of a broken database, so nothing may be moved aside.
        EXPECT_TRUE(BrokenFiles().empty());
        EXPECT_TRUE(ReadFile(File()) == before) << "the file must be left byte for byte";
        // Space freed, drive mended: the same file opens as before.
        ASSERT_TRUE(Storage::Open(dir.Path()));
        EXPECT_EQ(Storage::Mode(), engine::StorageMode::File);
        EXPECT_FALSE(Storage::ProgressIsLost());
        // What was played during the fault is gone: the value is the one saved before it, not
        // "played on".
        EXPECT_EQ(Storage::GetString("city"), "the player's city");
        Storage::Close();
    }
}

TEST_F(StorageTest, AReadOnlyDataFolderIsReadAndLeftAsItIs) {
    struct Case {
        const char* name;
        bool killed;  // the last run was killed: its writes are still in the log
    };
    for (const Case c : {Case{"closed", false}, Case{"killed", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        // The writer is a process of its own so that it can end without closing the store, which
        // this process must not do to itself.
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            Storage::Open(dir.Path());
            Storage::SetString("city", "the player's city");
            if (!c.killed) Storage::Close();
            // Leaves at once, without destructors or exit handlers, so nothing closes the store
            // behind the test's back in the killed case.
            _exit(0);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        // Checks the setup: the log must be there after a kill and gone after a clean close, or
        // the two cases would be the same.
        ASSERT_EQ(c.killed, fs::exists(dir.Path() / "storage.sqlite3-wal"));
        ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
        std::vector<std::pair<fs::path, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir.Path())) files.emplace_back(e.path(), ReadFile(e.path()));

        // A child, so that root can give up the right to write anywhere.
        const pid_t reader = fork();
        ASSERT_GE(reader, 0);
        if (reader == 0) {
            if (getuid() == 0) {
                // Permission bits do not hold root back. The group is changed first, because after
                // setuid the process no longer has the right to do it.
                const passwd* nobody = getpwnam("nobody");
                if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(10);
            }
            // The child needs a capture of its own, because what it logs after the fork never
            // reaches the parent's.
            engine::LogCapture childLog;
            const bool opened = Storage::Open(dir.Path());
            int code = 0;
            // The first check that fails decides the code, in the order listed in the message
            // below. Open returns false here, since the folder cannot be written.
            if (opened || Storage::Mode() != engine::StorageMode::ReadOnly) code = 1;
            else if (Storage::GetString("city") != "the player's city") code = 2;
            else if (!Storage::SetString("city", "played on") || Storage::GetString("city") != "played on") code = 3;
            else if (childLog.Count(engine::LogLevel::Error) != 1) code = 4;
            Storage::Close();
            // Keeps the child from returning into the test framework and running the fixture's
            // destructors on the parent's folder.
            _exit(code);
        }
        waitpid(reader, &status, 0);
        // Write permission comes back before the assertions, so the folder can be emptied even
        // when one of them ends the test.
        chmod(dir.Path().c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1 not read-only, 2 keys not read, 3 no play in memory, 4 not said once";
        for (const auto& [path, bytes] : files) EXPECT_TRUE(ReadFile(path) == bytes) << path.filename();
        EXPECT_TRUE(BrokenFiles().empty());
    }
}

TEST_F(StorageTest, AChildForkedWhileTheStoreIsOpenOpensItsOwn) {
    ASSERT_TRUE(Storage::Open(dir.Path()));
    ASSERT_TRUE(Storage::SetString("k", "parent"));
    // A fork while the worker is inside SQLite would leave its locks held in the child for good.
    Storage::Checkpoint();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The checkpoint worker is the parent's: the child must not wait for it.
        const bool opened = Storage::Open(dir.Path() / "child");
        const bool wrote = Storage::SetString("k", "child");
        Storage::Close();
        _exit(opened && wrote ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent's connection still works after the child has opened and closed its own store.
    EXPECT_EQ(Storage::GetString("k"), "parent");
    Storage::Close();
}

// The writer's values say which write they are and carry a body that is whole only when untorn.
std::string ValueOf(long long i) {
    // Lengths run from 1000 to 20999 and jump about from one write to the next: write 1 has 8919
    // letters, write 3 has 4757. Everything follows from the number alone, so a reader can rebuild
    // the whole value.
    const std::size_t length = 1000 + static_cast<std::size_t>((i * 7919) % 20000);
    return std::to_string(i) + ":" + std::string(length, static_cast<char>('a' + i % 26)) + ":" + std::to_string(i);
}

// The write number of a whole value, or -1 when the value is torn.
long long WriteNumberOf(const std::string& value) {
    const auto first = value.find(':');
    const auto last = value.rfind(':');
    // A single colon means that the tail is missing, as in "5:fff".
    if (first == std::string::npos || first == last) return -1;
    const long long i = std::atoll(value.substr(0, first).c_str());
    // Being readable is not enough: the value is rebuilt from its number and has to match in full,
    // so a wrong length or a stray letter counts as torn too.
    return ValueOf(i) == value ? i : -1;
}

TEST_F(StorageTest, KilledWritersNeverTearAValueNorLoseAnAcknowledgedOne) {
    framework::Random::InitState(2026);
    // The rounds go on in the same database, so the numbering continues and a value left from an
    // earlier round is always recognisably older.
    long long lastWrite = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Storage::Open(dir.Path());
            for (long long i = lastWrite + 1; i < lastWrite + 100000; ++i) {
                Storage::SetString("a", ValueOf(i));
                Storage::SetString("b", ValueOf(i));
                // The number is sent only after both keys are set and flushed. What the parent
                // reads is therefore a promise the store has to keep.
                Storage::Flush();
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
            }
            _exit(0);
        }
        // The parent must give up its copy of the write end. Otherwise the draining loop below
        // would never see the end of the pipe and would hang.
        close(fds[1]);
        // Wait for a random number of acknowledged writes, then kill at once or a moment later.
        const int wanted = framework::Random::Range(1, 40);
        long long acked = lastWrite;
        for (int got = 0; got < wanted;) {
            long long i = 0;
            if (read(fds[0], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
            acked = i;
            ++got;
        }
        if (framework::Random::Range(0, 2) == 1) usleep(static_cast<useconds_t>(framework::Random::Range(0, 3000)));
        // This signal cannot be caught, so the child has no chance to close or flush anything.
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is gone, its file locks are gone too, and the store can be opened here.
        waitpid(child, &status, 0);
        // Writes acknowledged between the last read and the kill count too.
        for (long long i = 0; read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);) acked = i;
        close(fds[0]);

        ASSERT_TRUE(Storage::Open(dir.Path()));
        const long long a = WriteNumberOf(Storage::GetString("a"));
        const long long b = WriteNumberOf(Storage::GetString("b"));
        Storage::Close();
        ASSERT_GE(a, acked) << "a is torn (-1) or older than the last acknowledged write";
        ASSERT_GE(b, acked) << "b is torn (-1) or older than the last acknowledged write";
        // If the kill falls between the two saves of write 42, a holds 42 and b still 41. Any
        // wider gap, or b ahead of a, means that a write was lost or reordered.
        ASSERT_LE(b, a);  // a is written first
        ASSERT_LE(a, b + 1);
        lastWrite = a;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace

/*
 * Wraps SQLite's default file layer in one that forwards calls to it, answers some with an error
 * while a fault is set, and mirrors the bytes of named files in memory. The constructor copies the
 * real layer, swaps in its own open and delete, and registers the copy as default. Open then gives
 * SQLite files whose methods are the functions here. SQLite calls plain function pointers, so the
 * fault, the layers and the images are globals, shared by every instance: keep only one alive at a
 * time.
 */
#include "support/FaultyDisk.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>

#include <sqlite3.h>

namespace testing_support {
namespace {

// Atomic because a test sets it while SQLite may be reading or writing on another thread.
std::atomic<FaultyDisk::Fault> g_fault{FaultyDisk::Fault::None};
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
sqlite3_io_methods g_methods{};

struct File {
    // Must stay the first member: SQLite only knows a sqlite3_file pointer, and the casts back to
    // File rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;  // the real file's memory follows this struct
    const char* name;    // SQLite keeps it valid until the file is closed; null for temporary files
};

// Each named file's bytes as written and as of its last sync. The checkpoint worker writes from its thread.
struct Image {
    std::string written, synced;
};
std::mutex g_imagesMutex;
std::map<std::string, Image> g_images;

const char* Name(sqlite3_file* f) { return reinterpret_cast<File*>(f)->name; }

// The change runs with the images locked, so it must not call Track again. Temporary files have no
// name and are skipped.
void Track(sqlite3_file* f, const std::function<void(Image&)>& change) {
    if (!Name(f)) return;
    std::lock_guard lock(g_imagesMutex);
    change(g_images[Name(f)]);
}

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
bool Is(FaultyDisk::Fault fault) { return g_fault.load() == fault; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    // Fails before the real file is touched, so reads work again once the fault is lifted.
    if (Is(FaultyDisk::Fault::ReadErrors)) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), out, n, at);
}
int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    if (Is(FaultyDisk::Fault::Full)) return SQLITE_FULL;
    const int rc = Real(f)->pMethods->xWrite(Real(f), in, n, at);
    if (rc == SQLITE_OK) Track(f, [&](Image& image) {
        const auto end = static_cast<std::size_t>(at) + static_cast<std::size_t>(n);
        // A write past the end fills the gap with zeros: 4 bytes at offset 20 of a 10-byte image
        // make it 24 long, with bytes 10 to 19 zero.
        if (image.written.size() < end) image.written.resize(end);
        std::memcpy(image.written.data() + at, in, static_cast<std::size_t>(n));
    });
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
    // The smaller size wins, so the image can shrink but not grow: 100 bytes cut to 40 leave 40,
    // cut to 200 stay 100. The synced copy waits for the next sync.
    if (rc == SQLITE_OK) Track(f, [&](Image& image) { image.written.resize(std::min(image.written.size(), static_cast<std::size_t>(size))); });
    return rc;
}
int Sync(sqlite3_file* f, int flags) {
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    // Copies the whole image, so bytes written after this sync stay out of the synced copy until
    // the next one succeeds.
    if (rc == SQLITE_OK) Track(f, [](Image& image) { image.synced = image.written; });
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// A full disk has no room for a new log index either.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (Is(FaultyDisk::Fault::Full)) return SQLITE_FULL;
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int drop) { return Real(f)->pMethods->xShmUnmap(Real(f), drop); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    // Memory maps would bypass the failing reads.
    *out = nullptr;
    (void)f, (void)at, (void)n;
    // Success with a null pointer makes SQLite fall back to xRead, where the fault applies.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<File*>(file);
    // Points just past this struct, into the extra room that szOsFile asks SQLite to allocate.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->name = name;
    // SQLite calls xClose only on a file whose methods are set, so a failed open must leave this
    // null.
    f->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) return rc;
    f->base.pMethods = &g_methods;
    if (name) {
        std::lock_guard lock(g_imagesMutex);
        // Opening a known file again keeps its image; reading it afresh would count unsynced bytes
        // as synced.
        if (!g_images.count(name)) {
            // A file that was there before counts as on the disk.
            std::ifstream in(name, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            g_images[name] = Image{bytes.str(), bytes.str()};
        }
    }
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    {
        std::lock_guard lock(g_imagesMutex);
        // Forgotten so that a new file under the same name does not inherit the old bytes.
        g_images.erase(name);
    }
    return g_real->xDelete(g_real, name, syncDir);
}

}  // namespace

FaultyDisk::FaultyDisk() {
    g_fault = Fault::None;
    // Taken before the new layer is registered; afterwards the default would be this layer itself,
    // and calls would go round in circles.
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "faulty-disk";
    // SQLite allocates this many bytes per open file: the wrapper first, then the real layer's own
    // file.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = &Open;
    g_vfs.xDelete = &Delete;
    {
        std::lock_guard lock(g_imagesMutex);
        g_images.clear();
    }
    // Version 3 tells SQLite that the shared-memory and fetch methods are present.
    g_methods = sqlite3_io_methods{3,        &Close,     &Read,      &Write,     &Truncate,   &Sync,
                                   &FileSize, &Lock,      &Unlock,    &CheckReservedLock, &FileControl,
                                   &SectorSize, &DeviceCharacteristics, &ShmMap, &ShmLock, &ShmBarrier,
                                   &ShmUnmap, &Fetch,     &Unfetch};
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&g_vfs);
    // Registering with 1 makes the real layer the default again.
    sqlite3_vfs_register(g_real, 1);
    g_fault = Fault::None;
}

void FaultyDisk::Set(Fault fault) { g_fault = fault; }

std::string FaultyDisk::SyncedBytes(const std::filesystem::path& file) const {
    std::lock_guard lock(g_imagesMutex);
    // SQLite passes full paths to xOpen, so the key is made absolute and free of dots: "a/../b.db"
    // becomes "b.db" under the current folder.
    const auto it = g_images.find(std::filesystem::absolute(file).lexically_normal().string());
    return it == g_images.end() ? std::string() : it->second.synced;
}

}  // namespace testing_support

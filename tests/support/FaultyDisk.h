#pragma once
// A disk that fails on demand: while installed, every SQLite file opened goes through a layer that answers
// writes and log-index maps as a full disk would, or reads as a failing drive would. It also keeps what each
// file held at its last sync, for power cuts.
#include <filesystem>
#include <string>

namespace testing_support {

class FaultyDisk {
public:
    enum class Fault { None, Full, ReadErrors };

    // Installed as SQLite's default file layer for its lifetime; starts without a fault.
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void Set(Fault fault);

    // The bytes the file held at its last sync (empty when it was made and never synced): what a power cut
    // leaves of it when none of its later writes reached the disk.
    std::string SyncedBytes(const std::filesystem::path& file) const;
};

}  // namespace testing_support

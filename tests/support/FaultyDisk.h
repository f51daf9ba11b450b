#pragma once
// A disk that fails on demand: while installed, every SQLite file opened goes through a layer that answers
// writes and log-index maps as a full disk would, or reads as a failing drive would.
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
};

}  // namespace testing_support

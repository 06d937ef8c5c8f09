#pragma once
// A SQLite VFS over the system's own that fails on command: what a full disk, a failing disk or a
// read-only folder does to the store, without needing one. Register once, open the store with kFaultVfs,
// and set the faults of FaultVfs::faults (they apply to every file opened through it, at once).

namespace engine::testing {

inline constexpr const char* kFaultVfs = "brittle-fault";

struct Faults {
    int write = 0;          // result of every write and truncate (SQLITE_FULL, SQLITE_IOERR_WRITE); 0: none
    int read = 0;           // result of every read of the database or its journal; 0: none
    bool readOnly = false;  // like a read-only folder: nothing can be created, no shared memory, no writes
    int writesLeft = -1;    // 0 or more: that many writes succeed, then every write is SQLITE_FULL; -1: off
};

struct FaultVfs {
    static void Register();  // idempotent
    static Faults faults;
};

}  // namespace engine::testing

/*
 * Wraps the system's default SQLite VFS so that tests can make its files fail on demand. Register
 * copies that VFS and swaps in entry points of its own; Open puts kMethods on the files it opens,
 * and the methods that can fail look at FaultVfs::faults before handing the call to the system's
 * file kept right behind ours. The faults are read anew at each call, so changing them affects
 * files already open.
 */
#include "platform/store/FaultVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>

namespace engine::testing {

Faults FaultVfs::faults;

namespace {

sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gVfs;

// Our file: the method table, then the system's file right after it.
struct File {
    // Has to stay first: SQLite knows the file only by this address, and F casts it back to File.
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* F(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* R(sqlite3_file* f) {
    return F(f)->real();
}

int Close(sqlite3_file* f) {
    return R(f)->pMethods->xClose(R(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    if (FaultVfs::faults.read) return FaultVfs::faults.read;
    return R(f)->pMethods->xRead(R(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // The countdown comes before the other faults: with writesLeft at 2, two writes bring it to 0
    // and the third gets SQLITE_FULL, while -1 skips both lines. A write refused further down
    // still uses one up.
    if (FaultVfs::faults.writesLeft == 0) return SQLITE_FULL;
    if (FaultVfs::faults.writesLeft > 0) --FaultVfs::faults.writesLeft;
    if (FaultVfs::faults.write) return FaultVfs::faults.write;
    if (FaultVfs::faults.readOnly) return SQLITE_READONLY;
    return R(f)->pMethods->xWrite(R(f), p, n, off);
}
// Does not look at writesLeft, so a file can still shrink once the writes have run out.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (FaultVfs::faults.write) return FaultVfs::faults.write;
    if (FaultVfs::faults.readOnly) return SQLITE_READONLY;
    return R(f)->pMethods->xTruncate(R(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return R(f)->pMethods->xSync(R(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return R(f)->pMethods->xFileSize(R(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return R(f)->pMethods->xLock(R(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return R(f)->pMethods->xUnlock(R(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return R(f)->pMethods->xCheckReservedLock(R(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return R(f)->pMethods->xFileControl(R(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return R(f)->pMethods->xSectorSize(R(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return R(f)->pMethods->xDeviceCharacteristics(R(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (FaultVfs::faults.readOnly) return SQLITE_CANTOPEN;
    // A nonzero extend lets the shared memory file grow, which takes disk space; a call that does
    // not ask for that still goes through under a write fault.
    if (FaultVfs::faults.write && extend) return FaultVfs::faults.write;
    return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    R(f)->pMethods->xShmBarrier(R(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return R(f)->pMethods->xShmUnmap(R(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    *out = nullptr;  // no memory mapping: every read goes through Read
    (void)f, (void)off, (void)n;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return R(f)->pMethods->xUnfetch(R(f), off, p);
}

// Version 3 tells SQLite that the table reaches as far as xFetch and xUnfetch. The entries are
// positional, so their order must follow sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = F(file);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
    // system's file is really open.
    f->base.pMethods = nullptr;
    if (FaultVfs::faults.readOnly) {
        std::error_code ec;
        if (!name || !std::filesystem::exists(name, ec)) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = gBase->xOpen(gBase, name, f->real(), flags, outFlags);
    if (rc == SQLITE_OK) f->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (FaultVfs::faults.readOnly) return SQLITE_READONLY;
    return gBase->xDelete(gBase, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    int rc = gBase->xAccess(gBase, name, flags, out);
    // Only the question whether the file can be written is answered with no; whether it exists is
    // still told as the system sees it.
    if (rc == SQLITE_OK && FaultVfs::faults.readOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
    return rc;
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gBase->xFullPathname(gBase, name, n, out);
}

}  // namespace

void FaultVfs::Register() {
    if (gBase) return;
    gBase = sqlite3_vfs_find(nullptr);
    gVfs = *gBase;
    // SQLite allocates this many bytes per file, and real() relies on the second part: a File of 8
    // bytes and a system file of 120 would make 128, with the system's file starting at byte 8.
    gVfs.szOsFile = int(sizeof(File)) + gBase->szOsFile;
    gVfs.zName = kFaultVfs;
    gVfs.pNext = nullptr;
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    // Dynamic libraries, randomness, sleep and time: the system's, which read pAppData of their own vfs.
    gVfs.pAppData = gBase->pAppData;
    // The 0 keeps the system's VFS as the default, so connections that name no VFS see no faults.
    sqlite3_vfs_register(&gVfs, 0);
}

}  // namespace engine::testing

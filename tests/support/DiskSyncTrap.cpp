/*
 * Puts a second SQLite VFS in front of the default one, forwards its file and system calls to it,
 * and counts a moment on either side of a file's xSync. Once install has registered the trap as
 * the default, a file that SQLite opens through it gets kTrapMethods as its method table, and
 * those methods pass the call on to the real file. arm restarts the count and sets the moment at
 * which reachMoment kills the process; syncs turns the count back into whole syncs. Both numbers
 * are atomics for the whole process, shared by the files opened through the trap.
 */
#include "support/DiskSyncTrap.h"

#include <sqlite3.h>

#include <atomic>
#include <csignal>

namespace disk_sync_trap {
namespace {

std::atomic<int> moments{0};
// Moments are counted from 1, so 0 matches none of them and means no kill.
std::atomic<int> killAt{0};

// The increment hands two threads that sync at once different numbers, so one of them at most
// matches. SIGKILL cannot be caught: no destructor, exit hook or SQLite cleanup runs after it.
void reachMoment() {
    const int moment = ++moments;
    if (moment == killAt.load()) std::raise(SIGKILL);
}

// The first call fixes the result, and install makes it while filling its table, before the trap
// becomes the default. A lookup after that would find the trap itself, and its calls would forward
// to themselves without end.
sqlite3_vfs* real() {
    static sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

// A file of the trap: the real file follows it in the same block.
struct TrapFile {
    // Has to stay the first member: SQLite holds this block as a plain sqlite3_file, and the casts
    // rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* inner(sqlite3_file* file) {
    return reinterpret_cast<TrapFile*>(file)->inner();
}

// Frees nothing: SQLite allocated the block that holds both files and releases it itself.
int trapClose(sqlite3_file* f) {
    return inner(f)->pMethods->xClose(inner(f));
}
int trapRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return inner(f)->pMethods->xRead(inner(f), data, amount, offset);
}
int trapWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return inner(f)->pMethods->xWrite(inner(f), data, amount, offset);
}
int trapTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
// The second moment is counted even when the real sync fails, so a finished call adds two, which
// syncs relies on. With arm(3) the first sync passes as moments 1 and 2, and the process dies
// before the second reaches the disk.
int trapSync(sqlite3_file* f, int flags) {
    reachMoment();
    const int code = inner(f)->pMethods->xSync(inner(f), flags);
    reachMoment();
    return code;
}
int trapFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int trapLock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xLock(inner(f), level);
}
int trapUnlock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int trapCheckReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int trapFileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int trapSectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int trapDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}

// The first version of the file methods: no shared memory, so no write-ahead
// log, which the store does not use.
const sqlite3_io_methods kTrapMethods = {
    1,
    trapClose,
    trapRead,
    trapWrite,
    trapTruncate,
    trapSync,
    trapFileSize,
    trapLock,
    trapUnlock,
    trapCheckReservedLock,
    trapFileControl,
    trapSectorSize,
    trapDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// SQLite calls xClose after a failed open if pMethods is set. The trap therefore shows its methods
// just when the real file has some, and a failed open that left none is not closed.
int trapOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* trap = reinterpret_cast<TrapFile*>(file);
    const int code = real()->xOpen(real(), name, trap->inner(), flags, outFlags);
    trap->base.pMethods = trap->inner()->pMethods ? &kTrapMethods : nullptr;
    return code;
}
int trapDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return real()->xDelete(real(), name, syncDir);
}
int trapAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real()->xAccess(real(), name, flags, out);
}
int trapFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real()->xFullPathname(real(), name, size, out);
}
void* trapDlOpen(sqlite3_vfs*, const char* name) {
    return real()->xDlOpen(real(), name);
}
void trapDlError(sqlite3_vfs*, int size, char* out) {
    real()->xDlError(real(), size, out);
}
void (*trapDlSym(sqlite3_vfs*, void* library, const char* symbol))() {
    return real()->xDlSym(real(), library, symbol);
}
void trapDlClose(sqlite3_vfs*, void* library) {
    real()->xDlClose(real(), library);
}
int trapRandomness(sqlite3_vfs*, int size, char* out) {
    return real()->xRandomness(real(), size, out);
}
int trapSleep(sqlite3_vfs*, int microseconds) {
    return real()->xSleep(real(), microseconds);
}
int trapCurrentTime(sqlite3_vfs*, double* out) {
    return real()->xCurrentTime(real(), out);
}
int trapGetLastError(sqlite3_vfs*, int size, char* out) {
    return real()->xGetLastError(real(), size, out);
}
// The table in install declares version 2, so SQLite prefers this entry to xCurrentTime; the real
// VFS has to provide it too.
int trapCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return real()->xCurrentTimeInt64(real(), out);
}

}  // namespace

void install() {
    // Static, because SQLite keeps the pointer after registration. The size covers both files in
    // one block: with an 8-byte TrapFile, a real file of 120 bytes asks for 128.
    static sqlite3_vfs trap = {
        2,
        static_cast<int>(sizeof(TrapFile)) + real()->szOsFile,
        real()->mxPathname,
        nullptr,
        "disk-sync-trap",
        nullptr,
        trapOpen,
        trapDelete,
        trapAccess,
        trapFullPathname,
        trapDlOpen,
        trapDlError,
        trapDlSym,
        trapDlClose,
        trapRandomness,
        trapSleep,
        trapCurrentTime,
        trapGetLastError,
        trapCurrentTimeInt64,
        nullptr,
        nullptr,
        nullptr,
    };
    sqlite3_vfs_register(&trap, 1);
}

// Call it while no sync is under way: one caught halfway would add its closing moment to the new
// count and swap the meaning of odd and even.
void arm(int killMoment) {
    moments = 0;
    killAt = killMoment;
}

// The division drops a sync that has begun but not returned: 5 moments give 2 syncs.
int syncs() {
    return moments / 2;
}

}  // namespace disk_sync_trap

// Small services of the engine: its identification text, debug counters, the
// lock that keeps whole lines together on standard output, the optional log
// of the standard streams, a prefetch hint and the thread-binding hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

std::string engine_info(bool to_uci = false);

void dbg_hit_on(bool b);
void dbg_hit_on(bool c, bool b);
void dbg_mean_of(int v);
void dbg_print();

// Starts copying standard input and output to the named file, or stops it
// when the name is empty.
void start_logger(const std::string& fname);

// A hint that memory will be read soon, so that a table probe after a move
// finds its cache line loaded. It changes nothing but timing.
inline void prefetch(const void* addr) {
    __builtin_prefetch(addr);
}
inline void prefetch2(const void* addr) {
    prefetch(addr);
    prefetch(static_cast<const char*>(addr) + 64);
}

// Written around a line on standard output: IO_LOCK takes the output lock,
// IO_UNLOCK releases it.
enum SyncCout { IO_LOCK, IO_UNLOCK };
std::ostream& operator<<(std::ostream&, SyncCout);

#define sync_cout std::cout << IO_LOCK
#define sync_endl std::endl << IO_UNLOCK

namespace WinProcGroup {
// Binding a thread to a processor group; there are none to choose here.
inline void bindThisThread(size_t) {}
}  // namespace WinProcGroup

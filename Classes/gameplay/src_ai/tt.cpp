#include "tt.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <sys/mman.h>

TranspositionTable TT;

void TTEntry::save(Key k, Value v, Bound b, Depth d, Move m, Value ev, uint8_t g) {
    ENGINE_CHECK(d / ONE_PLY * ONE_PLY == d);

    const auto tag = uint16_t(k >> 48);
    const bool samePosition = relaxed_load(key16) == tag;

    // Keep the stored move of this position when the new result has none.
    if (m || !samePosition) relaxed_store(move16, uint16_t(m));

    // A shallower non-exact result of the same position is worth less than
    // what is already there.
    if (!samePosition || d / ONE_PLY > relaxed_load(depth8) - 4 || b == BOUND_EXACT) {
        relaxed_store(key16, tag);
        relaxed_store(value16, int16_t(v));
        relaxed_store(eval16, int16_t(ev));
        relaxed_store(genBound8, uint8_t(g | b));
        relaxed_store(depth8, int8_t(d / ONE_PLY));
    }
}

TranspositionTable::~TranspositionTable() {
    std::free(mem);
}

void TranspositionTable::resize(unsigned mbSize) {
    const auto newClusterCount = uint32_t(mbSize * 1024u * 1024u / sizeof(Cluster));

    if (newClusterCount == clusterCount) return;

    clusterCount = newClusterCount;

    std::free(mem);
    // Probes land all over the table, so with small pages nearly every probe
    // also misses the address cache. The table is aligned to the large page
    // size and the kernel is asked to back it with large pages where it can.
    const size_t bytes = size_t(clusterCount) * sizeof(Cluster);
    constexpr size_t LargePageSize = 2 * 1024 * 1024;
    mem = nullptr;
    if (posix_memalign(&mem, LargePageSize, bytes) != 0) mem = nullptr;

    if (!mem) {
        std::cerr << "Failed to allocate " << mbSize << "MB for transposition table." << std::endl;
        std::exit(EXIT_FAILURE);
    }
#ifdef MADV_HUGEPAGE
    madvise(mem, bytes, MADV_HUGEPAGE);
#endif

    table = static_cast<Cluster*>(mem);
    clear();
}

void TranspositionTable::clear() {
    std::memset(static_cast<void*>(table), 0, size_t(clusterCount) * sizeof(Cluster));
}

TTEntry* TranspositionTable::probe(const Key key, bool& found) const {
    TTEntry* const tte = first_entry(key);
    const auto key16 = uint16_t(key >> 48);

    for (int i = 0; i < ClusterSize; ++i) {
        const uint16_t tag = relaxed_load(tte[i].key16);
        if (!tag || tag == key16) {
            // A hit of an earlier search is refreshed so that it does not age.
            const uint8_t genBound = relaxed_load(tte[i].genBound8);
            if ((genBound & 0xFC) != generation8 && tag)
                relaxed_store(tte[i].genBound8, uint8_t(generation8 | (genBound & 0x3)));

            return found = bool(tag), &tte[i];
        }
    }

    // The shallowest entry loses, with two plies of depth per generation of
    // age; 259 keeps the bound bits from borrowing into the generation.
    auto worth = [this](const TTEntry& e) {
        return relaxed_load(e.depth8) -
               2 * ((259 + generation8 - relaxed_load(e.genBound8)) & 0xFC);
    };
    TTEntry* replace = tte;
    for (int i = 1; i < ClusterSize; ++i)
        if (worth(*replace) > worth(tte[i])) replace = &tte[i];

    return found = false, replace;
}

int TranspositionTable::hashfull() const {
    int cnt = 0;
    for (int i = 0; i < 1000 / ClusterSize; i++) {
        const TTEntry* tte = &table[i].entry[0];
        for (int j = 0; j < ClusterSize; j++)
            if ((relaxed_load(tte[j].genBound8) & 0xFC) == generation8) cnt++;
    }
    return cnt;
}

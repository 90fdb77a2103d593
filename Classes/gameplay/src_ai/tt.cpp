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
    const bool samePosition = relaxed_load(keyTag) == tag;

    // Keep the stored move of this position when the new result has none.
    if (m || !samePosition) relaxed_store(storedMove, uint16_t(m));

    // A shallower non-exact result of the same position is worth less than
    // what is already there.
    if (!samePosition || d / ONE_PLY > relaxed_load(storedDepth) - 4 || b == BOUND_EXACT) {
        relaxed_store(keyTag, tag);
        relaxed_store(storedValue, int16_t(v));
        relaxed_store(storedEval, int16_t(ev));
        relaxed_store(generationBound, uint8_t(g | b));
        relaxed_store(storedDepth, int8_t(d / ONE_PLY));
    }
}

TranspositionTable::~TranspositionTable() {
    std::free(mem);
}

void TranspositionTable::resize(unsigned mbSize) {
    const auto newClusterCount = uint32_t(mbSize * 1024u * 1024u / sizeof(TTCluster));

    if (newClusterCount == clusterCount) return;

    clusterCount = newClusterCount;

    std::free(mem);
    // Probes land all over the table, so with small pages nearly every probe
    // also misses the address cache. The table is aligned to the large page
    // size and the kernel is asked to back it with large pages where it can.
    const size_t bytes = size_t(clusterCount) * sizeof(TTCluster);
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

    table = static_cast<TTCluster*>(mem);
    clear();
}

void TranspositionTable::clear() {
    std::memset(static_cast<void*>(table), 0, size_t(clusterCount) * sizeof(TTCluster));
}

TTEntry* TranspositionTable::probe(const Key key, bool& found) const {
    TTEntry* const tte = first_entry(key);
    const auto tag = uint16_t(key >> 48);

    for (int i = 0; i < TTCluster::Size; ++i) {
        const uint16_t stored = relaxed_load(tte[i].keyTag);
        if (!stored || stored == tag) {
            // A hit of an earlier search is refreshed so that it does not age.
            const uint8_t genBound = relaxed_load(tte[i].generationBound);
            if ((genBound & 0xFC) != generationCounter && stored)
                relaxed_store(tte[i].generationBound,
                              uint8_t(generationCounter | (genBound & 0x3)));

            return found = bool(stored), &tte[i];
        }
    }

    // The shallowest entry loses, with two plies of depth per generation of
    // age; 259 keeps the bound bits from borrowing into the generation.
    auto worth = [this](const TTEntry& e) {
        return relaxed_load(e.storedDepth) -
               2 * ((259 + generationCounter - relaxed_load(e.generationBound)) & 0xFC);
    };
    TTEntry* replace = tte;
    for (int i = 1; i < TTCluster::Size; ++i)
        if (worth(*replace) > worth(tte[i])) replace = &tte[i];

    return found = false, replace;
}

int TranspositionTable::hashfull() const {
    int cnt = 0;
    for (int i = 0; i < 1000 / TTCluster::Size; i++) {
        const TTEntry* tte = &table[i].entry[0];
        for (int j = 0; j < TTCluster::Size; j++)
            if ((relaxed_load(tte[j].generationBound) & 0xFC) == generationCounter) cnt++;
    }
    return cnt;
}

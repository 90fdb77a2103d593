#include "tt.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

TranspositionTable TT;

void TTEntry::save(Key k, Value v, Bound b, Depth d, Move m, Value ev, uint8_t g) {
    ENGINE_CHECK(d / ONE_PLY * ONE_PLY == d);

    // Keep the stored move of this position when the new result has none.
    if (m || uint16_t(k >> 48) != key16) move16 = uint16_t(m);

    // A shallower non-exact result of the same position is worth less than
    // what is already there.
    if (uint16_t(k >> 48) != key16 || d / ONE_PLY > depth8 - 4 || b == BOUND_EXACT) {
        key16 = uint16_t(k >> 48);
        value16 = int16_t(v);
        eval16 = int16_t(ev);
        genBound8 = uint8_t(g | b);
        depth8 = int8_t(d / ONE_PLY);
    }
}

TranspositionTable::~TranspositionTable() {
    std::free(mem);
}

void TranspositionTable::resize(unsigned mbSize) {
    const uint32_t newClusterCount = uint32_t(mbSize * 1024u * 1024u / sizeof(Cluster));

    if (newClusterCount == clusterCount) return;

    clusterCount = newClusterCount;

    std::free(mem);
    mem = std::malloc(size_t(clusterCount) * sizeof(Cluster) + CacheLineSize - 1);

    if (!mem) {
        std::cerr << "Failed to allocate " << mbSize << "MB for transposition table." << std::endl;
        std::exit(EXIT_FAILURE);
    }

    table = reinterpret_cast<Cluster*>((uintptr_t(mem) + CacheLineSize - 1) &
                                       ~uintptr_t(CacheLineSize - 1));
    clear();
}

void TranspositionTable::clear() {
    std::memset(static_cast<void*>(table), 0, size_t(clusterCount) * sizeof(Cluster));
}

TTEntry* TranspositionTable::probe(const Key key, bool& found) const {
    TTEntry* const tte = first_entry(key);
    const uint16_t key16 = uint16_t(key >> 48);

    for (int i = 0; i < ClusterSize; ++i)
        if (!tte[i].key16 || tte[i].key16 == key16) {
            // A hit of an earlier search is refreshed so that it does not age.
            if ((tte[i].genBound8 & 0xFC) != generation8 && tte[i].key16)
                tte[i].genBound8 = uint8_t(generation8 | tte[i].bound());

            return found = bool(tte[i].key16), &tte[i];
        }

    // The shallowest entry loses, with two plies of depth per generation of
    // age; 259 keeps the bound bits from borrowing into the generation.
    auto worth = [this](const TTEntry& e) {
        return e.depth8 - 2 * ((259 + generation8 - e.genBound8) & 0xFC);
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
            if ((tte[j].genBound8 & 0xFC) == generation8) cnt++;
    }
    return cnt;
}

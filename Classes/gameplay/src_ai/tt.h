// The transposition table: the search's shared memory of positions already
// searched (best move, value and bound, static evaluation, depth). One global
// table, TT, is shared by all search threads without locks; its entries are
// hints that the search checks before use. Resizing and clearing happen only
// while no search runs.
#pragma once

#include <atomic>

#include "misc.h"
#include "types.h"

// Every field is read and written as a relaxed atomic: threads share entries
// without locks, and a torn entry is only a wrong hint, which the search
// checks before use. On the phones' and desktops' processors these are plain
// loads and stores.
template <typename T>
inline T relaxed_load(const T& field) {
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}

template <typename T>
inline void relaxed_store(T& field, T value) {
    std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

// One 10-byte slot. The generation is stored in the upper six bits of
// generationBound so that entries of old searches can be recognised and replaced.
struct TTEntry {
    Move move() const { return Move(relaxed_load(storedMove)); }
    Value value() const { return Value(relaxed_load(storedValue)); }
    Value eval() const { return Value(relaxed_load(storedEval)); }
    Depth depth() const { return Depth(relaxed_load(storedDepth) * int(ONE_PLY)); }
    Bound bound() const { return Bound(relaxed_load(generationBound) & 0x3); }
    void save(Key k, Value v, Bound b, Depth d, Move m, Value ev, uint8_t g);

  private:
    friend class TranspositionTable;

    uint16_t keyTag;
    uint16_t storedMove;
    int16_t storedValue;
    int16_t storedEval;
    uint8_t generationBound;
    int8_t storedDepth;
};

// Three entries and padding: two clusters share one cache line.
struct TTCluster {
    static constexpr int Size = 3;
    TTEntry entry[Size];
    char padding[2];
};

static_assert(sizeof(TTEntry) == 10 && sizeof(TTCluster) == 32,
              "an entry packs into 10 bytes and a cluster into half a cache line");

class TranspositionTable {
  public:
    TranspositionTable() = default;
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;
    ~TranspositionTable();

    void new_search() { generationCounter = uint8_t(generationCounter + 4); }
    uint8_t generation() const { return generationCounter; }
    TTEntry* probe(Key key, bool& found) const;
    int hashfull() const;
    void resize(unsigned mbSize);
    void clear();
    size_t cluster_count() const { return clusterCount; }

    // The index multiplies instead of masking, so the cluster count need not
    // be a power of two; the key's upper bits remain for the tag.
    TTEntry* first_entry(const Key key) const {
        return &table[(uint64_t(uint32_t(key)) * uint64_t(clusterCount)) >> 32].entry[0];
    }

  private:
    uint32_t clusterCount = 0;
    TTCluster* table = nullptr;
    void* mem = nullptr;
    uint8_t generationCounter = 0;
};

extern TranspositionTable TT;

// A fixed-size cache of per-position records indexed by the low bits of a
// key, one record per slot, always replaced on a miss. Each search thread owns
// its own tables, so nothing here is shared between threads.
#pragma once

#include <vector>

#include "types.h"

template <class Entry, int Size>
struct HashTable {
    static_assert((Size & (Size - 1)) == 0, "the size must be a power of two");

    Entry* operator[](Key key) { return &table[size_t(uint32_t(key) & (Size - 1))]; }

  private:
    std::vector<Entry> table = std::vector<Entry>(Size);
};

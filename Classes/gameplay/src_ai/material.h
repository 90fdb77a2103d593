// Material cache: per material configuration, the game phase, the imbalance
// score, a specialised evaluation or scaling function when the material is a
// known endgame, and a default scale factor per colour. Each search thread
// owns one table and alone uses it.
#pragma once

#include <cstdint>

#include "endgame.h"
#include "hashtable.h"
#include "position.h"
#include "types.h"

namespace Material {

struct Entry {
    Score imbalance() const { return make_score(value, value); }
    Phase game_phase() const { return gamePhase; }
    bool specialized_eval_exists() const { return evaluationFunction != nullptr; }
    Value evaluate(const Position& pos) const { return (*evaluationFunction)(pos); }

    // The scaling function's verdict for c as the strong side, or c's
    // default factor when there is no function or it has no verdict.
    ScaleFactor scale_factor(const Position& pos, Color c) const {
        const ScaleFactor sf = scalingFunction[c] ? (*scalingFunction[c])(pos) : SCALE_FACTOR_NONE;
        return sf != SCALE_FACTOR_NONE ? sf : ScaleFactor(factor[c]);
    }

    Key key;
    const EndgameBase<Value>* evaluationFunction;
    const EndgameBase<ScaleFactor>* scalingFunction[COLOR_NB];
    int16_t value;
    uint8_t factor[COLOR_NB];
    Phase gamePhase;
};

using Table = HashTable<Entry, 8192>;

// The calling thread's entry for the position's material, filled on a miss.
Entry* probe(const Position& pos);

}  // namespace Material

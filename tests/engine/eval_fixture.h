// A position set from FEN on a search thread of its own, with the engine's
// start-up tables built once for the whole test program.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "bitbase.h"
#include "bitboard.h"
#include "evaluate.h"
#include "material.h"
#include "pawns.h"
#include "position.h"
#include "psqt.h"
#include "thread.h"

class EvalTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static const bool ready = [] {
            PSQT::init();
            Bitboards::init();
            Position::init();
            Bitbases::init();
            Pawns::init();
            return true;
        }();
        (void)ready;
        if (!thread) thread = std::make_unique<Thread>(0);
    }

    void SetUp() override { Eval::Contempt = SCORE_ZERO; }

    // Sets `p` from the FEN text; the states live as long as the fixture.
    Position& setUp(Position& p, const std::string& fen) {
        states.emplace_back();
        return p.set(fen, false, &states.back(), thread.get());
    }

    Position& setUp(const std::string& fen) { return setUp(pos, fen); }

    static std::unique_ptr<Thread> thread;
    std::deque<StateInfo> states;
    Position pos;
};

inline std::unique_ptr<Thread> EvalTest::thread;

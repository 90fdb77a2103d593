// A position set from FEN on a search thread of the evaluation tests' own.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "evaluate.h"
#include "material.h"
#include "pawns.h"
#include "position.h"
#include "thread.h"

class EvalTest : public ::testing::Test {
  protected:
    // The test program's environment has started the engine; the fixture
    // adds a search thread of its own, so that its caches start empty and
    // no search of another test shares them.
    static void SetUpTestSuite() {
        if (!thread) thread = std::make_unique<Thread>(1);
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

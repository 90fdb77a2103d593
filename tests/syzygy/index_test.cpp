// The index of tables bigger than three pieces: no unique piece, a group of
// like pieces, two leading pawns and pawns on both sides. The tables hold one
// value, so only the index computation is under test here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>
#include <string>

#include "position.h"
#include "solved_tables.h"
#include "syzygy/tablebases.h"
#include "syzygy/tbtables.h"
#include "thread.h"

using namespace tbtest;

namespace {

struct IndexedEnding {
    const char* name;
    std::vector<int> order;  // encoding order, stronger side white
    bool split;
    bool bothPawns;
    int leadingGroup;  // pieces at the front of the order that the index normalises by
};

const IndexedEnding Endings[] = {
    {"KRRvK", {WK, BK, WR, WR}, true, false, 2},      // two kings, then two like rooks
    {"KRvKN", {WR, WK, BK, BN}, true, false, 3},      // a unique piece, and a fourth piece
    {"KPPvK", {WP, WP, WK, BK}, true, false, 2},      // two leading pawns
    {"KPvKP", {WP, BP, WK, BK}, false, true, 1},      // pawns on both sides, symmetric
    {"KPPvKP", {BP, WP, WP, WK, BK}, true, true, 1},  // the side with fewer pawns leads
};

// A board as 64 characters ('.' empty) and the side to move.
struct Board {
    std::string squares = std::string(64, '.');
    bool whiteToMove = true;

    std::string fen() const {
        std::string f;
        for (int r = 7; r >= 0; --r) {
            int empty = 0;
            for (int c = 0; c < 8; ++c) {
                const char p = squares[size_t(r * 8 + c)];
                if (p == '.') {
                    ++empty;
                    continue;
                }
                if (empty) f += char('0' + empty);
                empty = 0;
                f += p;
            }
            if (empty) f += char('0' + empty);
            if (r) f += '/';
        }
        return f + (whiteToMove ? " w - - 0 1" : " b - - 0 1");
    }

    // The same position with the colours exchanged.
    Board colours_exchanged() const {
        Board b;
        for (int s = 0; s < 64; ++s) {
            const char p = squares[size_t(s)];
            b.squares[size_t(s ^ 56)] =
                std::isupper(p) ? char(std::tolower(p)) : char(std::toupper(p));
        }
        b.whiteToMove = !whiteToMove;
        return b;
    }

    // The board under one of the eight symmetries of the square: bit 0 mirrors
    // the files, bit 1 the ranks, bit 2 the a1-h8 diagonal.
    Board transformed(int g) const {
        Board b;
        b.whiteToMove = whiteToMove;
        for (int s = 0; s < 64; ++s) b.squares[size_t(apply(g, s))] = squares[size_t(s)];
        return b;
    }

    static int apply(int g, int s) {
        if (g & 1) s ^= 7;
        if (g & 2) s ^= 56;
        if (g & 4) s = ((s & 7) << 3) | (s >> 3);
        return s;
    }
};

char letter(int code) {
    const char c = " PNBRQK"[code & 7];
    return code & 8 ? char(std::tolower(c)) : c;
}

class TableIndex : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = SolvedTables::get().scratch_dir("index");
        for (const IndexedEnding& e : Endings)
            write_flat_wdl_table(dir + "/" + e.name + ".rtbw", e.order, e.split, e.bothPawns);
        ::testing::internal::CaptureStdout();
        Tablebases::init(dir);
        ::testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() { Tablebases::init("<empty>"); }

    // A random legal position of the ending, in one colour or the other.
    Board random_board(const IndexedEnding& e, std::mt19937& rng) {
        while (true) {
            Board b;
            bool ok = true;
            for (int code : e.order) {
                int s;
                do s = int(rng() % 64);
                while (b.squares[size_t(s)] != '.');
                if ((code & 7) == WP && (s < 8 || s >= 56)) ok = false;
                b.squares[size_t(s)] = letter(code);
            }
            b.whiteToMove = rng() & 1;
            if (rng() & 1) b = b.colours_exchanged();
            if (ok && Position::fen_error(b.fen()).empty()) return b;
        }
    }

    // The position as the table sees it: the stronger side white, and for
    // symmetric material white to move.
    Board table_view(const IndexedEnding& e, const Board& b) {
        std::string white;
        for (char p : b.squares)
            if (std::isupper(p)) white += p;
        std::string expected;
        for (int code : e.order)
            if (!(code & 8)) expected += letter(code);
        std::sort(white.begin(), white.end());
        std::sort(expected.begin(), expected.end());
        const bool exchange = white != expected || (!e.split && !b.whiteToMove);
        return exchange ? b.colours_exchanged() : b;
    }

    // The pieces of the leading group, as (square, piece) pairs, of a table
    // view: the first pieces of the order, or the leading pawns.
    std::set<std::pair<int, char>> leading_group(const IndexedEnding& e, const Board& view) {
        std::set<std::pair<int, char>> group;
        std::vector<int> lead(e.order.begin(), e.order.begin() + e.leadingGroup);
        for (int s = 0; s < 64; ++s)
            for (int code : lead)
                if (view.squares[size_t(s)] == letter(code)) group.emplace(s, letter(code));
        return group;
    }

    // The file a to d of the slot a pawn table uses: the leading pawn nearest
    // an edge file.
    int lead_file(const IndexedEnding& e, const Board& view) {
        int file = 3;
        for (const auto& [s, p] : leading_group(e, view))
            file = std::min({file, s & 7, 7 - (s & 7)});
        return file;
    }

    uint64_t index_of(const Board& b, uint64_t* size) {
        StateInfo st;
        Position pos;
        pos.set(b.fen(), false, &st, Threads.main());
        uint64_t idx = 0;
        EXPECT_TRUE(Tablebases::wdl_index(pos, &idx, size)) << b.fen();
        return idx;
    }

    static std::string dir;
};

std::string TableIndex::dir;

TEST_F(TableIndex, MirrorImagesShareAnIndexAndDifferentPositionsDoNot) {
    std::mt19937 rng(20261229);
    for (const IndexedEnding& e : Endings) {
        const bool pawns =
            std::any_of(e.order.begin(), e.order.end(), [](int c) { return (c & 7) == WP; });
        // Pawns allow only the left-right mirror; pawnless tables all eight.
        const std::vector<int> symmetries =
            pawns ? std::vector<int>{1} : std::vector<int>{1, 2, 3, 4, 5, 6, 7};

        std::map<std::tuple<bool, int, uint64_t>, std::string> classOfIndex;
        int shared = 0, leftApart = 0;
        for (int n = 0; n < 3000; ++n) {
            const Board b = random_board(e, rng);
            const Board view = table_view(e, b);
            uint64_t size;
            const uint64_t idx = index_of(b, &size);
            ASSERT_LT(idx, size) << e.name << " " << b.fen();

            // The index is the same for the table view itself.
            uint64_t viewSize;
            EXPECT_EQ(index_of(view, &viewSize), idx) << e.name << " " << b.fen();

            // A leading group that some symmetry maps onto itself leaves the
            // images of the rest apart; any other image shares the index.
            const bool selfSymmetric =
                std::any_of(symmetries.begin(), symmetries.end(), [&](int g) {
                    return leading_group(e, view.transformed(g)) == leading_group(e, view);
                });
            leftApart += selfSymmetric;
            std::string canonical = view.squares;
            for (int g : symmetries) {
                const Board image = view.transformed(g);
                canonical = std::min(canonical, image.squares);
                if (selfSymmetric) continue;
                uint64_t imageSize;
                EXPECT_EQ(index_of(image, &imageSize), idx)
                    << e.name << " " << view.fen() << " under symmetry " << g;
                ++shared;
            }

            const auto key = std::make_tuple(view.whiteToMove, pawns ? lead_file(e, view) : 0, idx);
            const auto [it, inserted] = classOfIndex.emplace(key, canonical);
            EXPECT_TRUE(inserted || it->second == canonical)
                << e.name << ": " << view.fen() << " shares index " << idx
                << " with another position";
        }
        EXPECT_GT(shared, 1000) << e.name;
        if (std::string(e.name) == "KRRvK") {
            EXPECT_GT(leftApart, 0) << "kings both on the diagonal";
        }
    }
}

}  // namespace

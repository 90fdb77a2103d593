// Damaged copies of good tables: the reader never reads outside a file, never
// loops or recurses without end and never trips an internal check. A damaged
// header makes the table unavailable with a report; damage met while decoding
// fails that probe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "position.h"
#include "solved_tables.h"
#include "syzygy/tablebases.h"
#include "thread.h"

using namespace tbtest;

namespace {

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Probed {
    std::string errors;  // the standard error stream while probing
    int failed = 0;
    int answered = 0;
    int outOfRange = 0;
};

class DamagedTables : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        good = SolvedTables::get().dir();
        dir = SolvedTables::get().scratch_dir("damaged");
        for (const auto& entry : std::filesystem::directory_iterator(good))
            std::filesystem::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
        // A spread of positions of each ending, in both colours.
        for (char piece : {'R', 'P'}) {
            const auto all = legal_placements(SolvedTables::get().solver(piece));
            for (size_t i = 0; i < all.size(); i += all.size() / 40)
                for (bool flipped : {false, true})
                    samples[piece].push_back(fen_of(piece, all[i], flipped));
        }
    }
    static void TearDownTestSuite() { Tablebases::init("<empty>"); }

    // Puts `bytes` in place of the named table, probes the sample positions of
    // its ending and puts the good copy back.
    Probed probe_with(const std::string& name, const std::vector<uint8_t>& bytes, bool distance) {
        write_file(dir + "/" + name, bytes);
        ::testing::internal::CaptureStdout();
        Tablebases::init(dir);
        ::testing::internal::GetCapturedStdout();

        Probed out;
        ::testing::internal::CaptureStderr();
        for (const std::string& fen : samples[name[1]]) {
            StateInfo st;
            Position pos;
            pos.set(fen, false, &st, Threads.main());
            Tablebases::ProbeState state;
            const int v = distance ? Tablebases::probe_dtz(pos, &state)
                                   : int(Tablebases::probe_wdl(pos, &state));
            if (state == Tablebases::FAIL)
                ++out.failed;
            else
                ++out.answered;
            out.outOfRange += distance ? (v < -1000 || v > 1000) : (v < -2 || v > 2);
        }
        out.errors = ::testing::internal::GetCapturedStderr();
        std::filesystem::copy_file(good + "/" + name, dir + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
        return out;
    }

    // How many sample positions of the table's ending are answered with the
    // table absent: those whose captures settle them.
    int answered_without(const std::string& name) {
        if (!withoutTable.contains(name)) {
            std::filesystem::remove(dir + "/" + name);
            ::testing::internal::CaptureStdout();
            Tablebases::init(dir);
            ::testing::internal::GetCapturedStdout();
            int answered = 0;
            for (const std::string& fen : samples[name[1]]) {
                StateInfo st;
                Position pos;
                pos.set(fen, false, &st, Threads.main());
                Tablebases::ProbeState state;
                if (name[8] == 'z')
                    Tablebases::probe_dtz(pos, &state);
                else
                    Tablebases::probe_wdl(pos, &state);
                answered += state != Tablebases::FAIL;
            }
            std::filesystem::copy_file(good + "/" + name, dir + "/" + name);
            withoutTable[name] = answered;
        }
        return withoutTable[name];
    }

    static std::string good, dir;
    static std::map<std::string, int> withoutTable;
    static std::map<char, std::vector<std::string>> samples;
};

std::string DamagedTables::good, DamagedTables::dir;
std::map<std::string, int> DamagedTables::withoutTable;
std::map<char, std::vector<std::string>> DamagedTables::samples;

TEST_F(DamagedTables, TheGoodCopiesAnswerEveryProbe) {
    for (const char* name : {"KRvK.rtbw", "KPvK.rtbz"}) {
        const Probed p = probe_with(name, read_file(good + "/" + name), name[8] == 'z');
        EXPECT_EQ(p.failed, 0) << name;
        EXPECT_EQ(p.errors, "") << name;
    }
}

TEST_F(DamagedTables, AnEmptyFileOrAWrongMagicIsACorruptedTable) {
    std::vector<uint8_t> wrongMagic = read_file(good + "/KRvK.rtbw");
    wrongMagic[0] ^= 1;
    for (const auto& bytes : {std::vector<uint8_t>{}, wrongMagic}) {
        const Probed p = probe_with("KRvK.rtbw", bytes, false);
        EXPECT_EQ(p.errors, "Corrupted table in file " + dir + "/KRvK.rtbw\n");
        EXPECT_EQ(p.answered, answered_without("KRvK.rtbw"));
    }
}

// Cut short anywhere, a table is either refused as corrupted (it answers only
// what its absence would) or, when only its last blocks are cut, reads zeros
// past the end.
TEST_F(DamagedTables, ATruncatedTableIsRefusedOrDecodesWithinTheFile) {
    for (const char* name : {"KRvK.rtbw", "KRvK.rtbz", "KPvK.rtbw", "KPvK.rtbz"}) {
        const std::vector<uint8_t> bytes = read_file(good + "/" + name);
        const bool distance = name[8] == 'z';
        int refused = 0;
        for (size_t cut = 1; cut < bytes.size(); cut += cut < 400 ? 1 : 97) {
            const Probed p = probe_with(name, {bytes.begin(), bytes.begin() + long(cut)}, distance);
            EXPECT_EQ(p.outOfRange, 0) << name << " cut at " << cut;
            if (!p.errors.empty()) {
                ++refused;
                EXPECT_NE(p.errors.find("Corrupted table in file "), std::string::npos);
                EXPECT_EQ(p.answered, answered_without(name)) << name << " cut at " << cut;
            } else
                EXPECT_GT(cut, 64u) << name << ": a cut header must be refused";
        }
        EXPECT_GT(refused, 200) << name;
    }
}

// Every header byte of each kind of table set to other values: no crash, no
// failed check, results in range; a refused table answers nothing its
// absence would not.
TEST_F(DamagedTables, DamagedHeaderBytesNeverLeadOutsideTheFile) {
    for (const char* name : {"KRvK.rtbw", "KRvK.rtbz", "KPvK.rtbw", "KPvK.rtbz"}) {
        const std::vector<uint8_t> bytes = read_file(good + "/" + name);
        const bool distance = name[8] == 'z';
        int refused = 0;
        for (size_t at = 4; at < std::min<size_t>(bytes.size(), 300); ++at)
            for (uint8_t value : {uint8_t(0), uint8_t(0xFF), uint8_t(bytes[at] ^ 0x10)}) {
                if (value == bytes[at]) continue;
                std::vector<uint8_t> damaged = bytes;
                damaged[at] = value;
                const Probed p = probe_with(name, damaged, distance);
                EXPECT_EQ(p.outOfRange, 0) << name << " byte " << at;
                if (!p.errors.empty()) {
                    ++refused;
                    EXPECT_EQ(p.answered, answered_without(name)) << name << " byte " << at;
                }
            }
        EXPECT_GT(refused, 50) << name;
    }
}

// Random damage anywhere, the compressed blocks and their indexes included.
TEST_F(DamagedTables, RandomDamageAnywhereStaysInsideTheFile) {
    std::mt19937 rng(42);
    for (const char* name : {"KRvK.rtbw", "KRvK.rtbz", "KPvK.rtbw", "KPvK.rtbz"}) {
        const std::vector<uint8_t> bytes = read_file(good + "/" + name);
        const bool distance = name[8] == 'z';
        for (int round = 0; round < 150; ++round) {
            std::vector<uint8_t> damaged = bytes;
            for (int n = 0; n < 1 + round % 8; ++n)
                damaged[rng() % damaged.size()] = uint8_t(rng());
            const Probed p = probe_with(name, damaged, distance);
            EXPECT_EQ(p.outOfRange, 0) << name << " round " << round;
            if (!p.errors.empty()) {
                EXPECT_EQ(p.answered, answered_without(name)) << name << " round " << round;
            }
        }
    }
}

// A KRvK table whose white side has one symbol with codes of 32 bits, the
// longest the format allows, and one block filled with blockByte; black's side
// holds a single value.
std::vector<uint8_t> table_of_long_codes(uint8_t blockByte) {
    constexpr uint8_t header[] = {
        0x71, 0xE8, 0x23, 0x5D,  // magic
        0x01,                    // both sides to move
        0x00,                    // group order of both sides
        0x66, 0x44, 0xEE,        // king, rook, king on both sides
        0x00,                    // to an even offset
        // White: 64-byte blocks, one sample per 65536 positions, no padding,
        // one block, codes of 32 to 32 bits, lowest symbol 0, one symbol: a
        // leaf of value 4 (won), padding to an even offset.
        0x00, 6, 16, 0, 1, 0, 0, 0, 32, 32, 0x00, 0x00, 0x01, 0x00, 0x04, 0xF0, 0xFF, 0x00, 0x80,
        0x00,                                // black: a single value
        0x00, 0x00, 0x00, 0x00, 0x00, 0x80,  // white's sample: block 0, offset 32768
        0x63, 0x7A,                          // the block holds 31332 positions
    };
    // Zeros up to the block, which starts at a multiple of 64.
    std::vector<uint8_t> bytes(128, blockByte);
    std::fill(bytes.begin(), bytes.begin() + 64, uint8_t(0));
    std::copy(std::begin(header), std::end(header), bytes.begin());
    return bytes;
}

// A code read from a damaged block may be far past the last symbol, beyond
// even a signed 32-bit number: the probe fails and reads nothing else.
TEST(DamagedBlocks, ACodePastTheLastSymbolFailsTheProbe) {
    const std::string dir = SolvedTables::get().scratch_dir("long-codes");
    struct Case {
        uint8_t blockByte;
        Tablebases::ProbeState state;
        Tablebases::WDLScore wdl;
    };
    for (const Case c : {Case{0x00, Tablebases::OK, Tablebases::WDLWin},
                         Case{0x80, Tablebases::FAIL, Tablebases::WDLDraw},
                         Case{0xFF, Tablebases::FAIL, Tablebases::WDLDraw}}) {
        write_file(dir + "/KRvK.rtbw", table_of_long_codes(c.blockByte));
        ::testing::internal::CaptureStdout();
        Tablebases::init(dir);
        ::testing::internal::GetCapturedStdout();

        StateInfo st;
        Position pos;
        pos.set("8/8/4k3/8/8/2K5/8/7R w - - 0 1", false, &st, Threads.main());
        Tablebases::ProbeState state;
        EXPECT_EQ(Tablebases::probe_wdl(pos, &state), c.wdl) << int(c.blockByte);
        EXPECT_EQ(state, c.state) << int(c.blockByte);
    }
    Tablebases::init("<empty>");
}

}  // namespace

// Any bytes as one endgame table file among good tables of the other solved endings. One byte
// chooses the file (the ending and whether it is the win/draw/loss or the distance table); the
// rest is the file. The reader either refuses the file or probes a spread of the ending's
// positions, in both colours, reading nothing outside the file, and every answer is one the
// probes can give. The reader maps its files; here each mapping of a table file is a heap copy of
// exactly the file's size, so that the address checker sees any read past its end.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine_start.h"
#include "position.h"
#include "solved_tables.h"
#include "syzygy/tablebases.h"
#include "thread.h"

// The linker's --wrap option fixes these names, and the stand-in mapping is a malloc'd copy
// that the stand-in unmapping frees.
// NOLINTBEGIN(bugprone-reserved-identifier,cppcoreguidelines-no-malloc)
extern "C" {
void* __real_mmap(void* address, size_t length, int prot, int flags, int fd, off_t offset);
int __real_munmap(void* address, size_t length);
}

namespace {

// Kept past the end of the run: the registry unmaps its files while the process exits.
std::set<void*>& heapMappings() {
    static auto* mappings = new std::set<void*>;
    return *mappings;
}

}  // namespace

// A read-only shared mapping of a whole file, as the table reader makes, becomes a heap copy.
extern "C" void* __wrap_mmap(void* address, size_t length, int prot, int flags, int fd,
                             off_t offset) {
    if (fd < 0 || prot != PROT_READ || !(flags & MAP_SHARED) || offset != 0 || length == 0)
        return __real_mmap(address, length, prot, flags, fd, offset);
    auto* copy = static_cast<char*>(std::malloc(length));
    if (!copy) return MAP_FAILED;
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, copy + done, length - done, off_t(done));
        if (got <= 0) {
            std::free(copy);
            return MAP_FAILED;
        }
        done += size_t(got);
    }
    heapMappings().insert(copy);
    return copy;
}

extern "C" int __wrap_munmap(void* address, size_t length) {
    if (heapMappings().erase(address)) {
        std::free(address);
        return 0;
    }
    return __real_munmap(address, length);
}
// NOLINTEND(bugprone-reserved-identifier,cppcoreguidelines-no-malloc)

namespace {

constexpr char kEndings[] = {'Q', 'R', 'B', 'N', 'P'};
constexpr int kSamplesPerEnding = 24;

// The file that an input's first byte chooses: the ending, and the distance table when odd.
std::string fileName(int choice) {
    const char piece = kEndings[(choice >> 1) % 5];
    return std::string("K") + piece + "vK" + ((choice & 1) ? ".rtbz" : ".rtbw");
}

struct Tables {
    Tables() {
        Engine::startUp();
        auto& solved = tbtest::SolvedTables::get();
        good = solved.dir();
        dir = solved.scratch_dir("fuzz");
        for (const auto& entry : std::filesystem::directory_iterator(good))
            std::filesystem::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
        if (const char* seeds = std::getenv("VELKOR_TABLE_SEEDS")) writeSeeds(seeds);
        for (char piece : kEndings) {
            const auto all = tbtest::legal_placements(solved.solver(piece));
            const std::size_t step = std::max<std::size_t>(1, all.size() / kSamplesPerEnding);
            for (std::size_t i = 0; i < all.size(); i += step)
                for (bool flipped : {false, true})
                    samples[piece].push_back(tbtest::fen_of(piece, all[i], flipped));
        }
    }

    // Each good table as an input of this target: its choice byte, then the file.
    void writeSeeds(const std::string& to) const {
        for (int choice = 0; choice < 10; ++choice) {
            const std::string file = fileName(choice);
            std::ifstream in(std::filesystem::path(good) / file, std::ios::binary);
            std::vector<uint8_t> bytes(1, uint8_t(choice));
            bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in),
                         std::istreambuf_iterator<char>());
            tbtest::write_file((std::filesystem::path(to) / file).string(), bytes);
        }
    }

    std::string good, dir;
    std::map<char, std::vector<std::string>> samples;
};

Tables& tables() {
    static auto* made = new Tables;
    return *made;
}

}  // namespace

// The endings are solved before the first input, so that no input's time limit counts it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Tables& t = tables();
    const char piece = kEndings[(data[0] >> 1) % 5];
    const bool distance = data[0] & 1;
    const std::string name = fileName(data[0]);
    tbtest::write_file(t.dir + "/" + name, std::vector<uint8_t>(data + 1, data + size));
    Tablebases::init(t.dir);

    const std::string context = name + " / " + std::to_string(size - 1) + " bytes";
    // NOLINTBEGIN(performance-inefficient-string-concatenation): messages built only on failure
    for (const std::string& fen : t.samples[piece]) {
        StateInfo st;
        Position pos;
        pos.set(fen, false, &st, Threads.main());
        Tablebases::ProbeState state{};
        if (distance) {
            const int v = Tablebases::probe_dtz(pos, &state);
            if (state != Tablebases::FAIL)
                FUZZ_EXPECT(v >= -1000 && v <= 1000, context + " " + fen);
        } else {
            const int v = int(Tablebases::probe_wdl(pos, &state));
            if (state != Tablebases::FAIL) FUZZ_EXPECT(v >= -2 && v <= 2, context + " " + fen);
        }
        FUZZ_EXPECT(state >= -1 && state <= 2, context + " " + fen);
    }
    // NOLINTEND(performance-inefficient-string-concatenation)
    std::filesystem::copy_file(t.good + "/" + name, t.dir + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
    return 0;
}

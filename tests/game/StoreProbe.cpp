// A game in a process of its own on a store file, for the tests that kill the
// game while it writes: it starts on the file, begins a game against the
// computer with saving turned on, resigns it and stays until the finished
// game is saved. The disk syncs from the resignation on are counted, and the
// process is killed at one of their moments when asked.
//
//   game_store_probe STORE_FILE KILL_MOMENT
//
// A moment of 0 kills nowhere; the probe then prints "syncs N" at the end.

#include <cstdio>
#include <cstdlib>

#include "support/DiskSyncTrap.h"
#include "support/GameDriver.h"

namespace {

// The result panel stays this long before the game is saved.
constexpr float kUntilSaved = 6.5f;

int fail(const char* step) {
    std::fprintf(stderr, "game_store_probe: %s\n", step);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    disk_sync_trap::install();
    GameDriver driver(VELKOR_PACKAGED_DIR, false, stage::Size(90, 160), argv[1]);
    if (!driver.startComputerGame("W")) return fail("the game did not start");
    if (!driver.tapMenuEntry("txt_save_game")) return fail("saving did not turn on");
    driver.settle();
    if (!driver.tapMenuEntry("txt_resign")) return fail("the resignation was not offered");
    disk_sync_trap::arm(std::atoi(argv[2]));
    if (!driver.answerDialogYes() || !driver.isOver()) return fail("the game did not end");
    driver.advance(kUntilSaved);
    std::printf("syncs %d\n", disk_sync_trap::syncs());
    return 0;
}

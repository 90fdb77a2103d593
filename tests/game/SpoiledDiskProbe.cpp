// A finished game saved in a process of its own, on a disk of its own that
// goes bad during the game in a way the test process cannot do to itself:
// the disk fills up, or the data folder becomes read-only. The disk is a
// small memory-backed file system in a mount namespace of the probe's own, so
// nothing outside the probe sees it, and it goes when the probe ends.
//
//   game_spoiled_disk_probe full|read-only FOLDER
//
// Prints what the player was told at the save ("said KEY"), what the next
// start of the game on the same disk lists ("listed N"), and the store's log
// lines ("log ..."). Exits with 77 where no mount namespace can be had.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "SaveNote.h"
#include "game/SavedGameRecord.h"
#include "services/Log.h"
#include "support/GameDriver.h"

namespace {

namespace fs = std::filesystem;

using save_note::kFoolsMate;
using save_note::kSkipped;
using save_note::kUntilSaved;

int fail(const char* step) {
    std::fprintf(stderr, "game_spoiled_disk_probe: %s: %s\n", step, std::strerror(errno));
    return 1;
}

bool writeFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return false;
    const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return whole;
}

// A mount namespace of the probe's own: as root directly, otherwise inside a
// user namespace where this user is root. Before any thread starts.
bool ownMountNamespace() {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
    } else {
        const std::string uid = std::to_string(::geteuid());
        const std::string gid = std::to_string(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + gid + " 1")) {
            return false;
        }
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Writes into a file beside the store until the disk takes no more.
bool fillTheDisk(const std::string& folder) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// The folder made read-only where it stands: the store's open file stays as
// it was, and whatever the store makes there from now on is refused.
bool makeReadOnly(const std::string& folder) {
    return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
}

int listedGames() {
    int listed = 0;
    for (int n = 1; n <= SavedGameRecord::count(); ++n) listed += !SavedGameRecord::load(n).empty();
    return listed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string mode = argv[1];
    const std::string disk = argv[2];
    if (mode != "full" && mode != "read-only") return 2;
    if (!ownMountNamespace()) {
        std::printf("no mount namespace: %s\n", std::strerror(errno));
        return kSkipped;
    }
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k,mode=0700") != 0) {
        std::printf("no disk of its own: %s\n", std::strerror(errno));
        return kSkipped;
    }
    const std::string data = disk + "/data";
    fs::create_directories(data);
    const std::string store = data + "/settings.sqlite3";
    {
        GameDriver driver(VELKOR_PACKAGED_DIR, true, stage::Size(90, 160), store);
        if (!driver.startTwoPlayerGame("Ann", "Bob")) return fail("the game did not start");
        if (!driver.tapMenuEntry("txt_save_game")) return fail("saving did not turn on");
        driver.settle();
        if (mode == "full" ? !fillTheDisk(disk) : !makeReadOnly(data)) return fail("spoiling");
        for (const char* move : kFoolsMate) {
            if (!driver.play(move)) return fail("a move was refused");
        }
        if (!driver.isOver()) return fail("the game did not end");
        driver.advance(kUntilSaved);
        std::printf("said %s\n", save_note::shown().c_str());
        for (const auto& line : driver.log().lines()) {
            if (line.text.find("settings") != std::string::npos ||
                line.text.find("this run only") != std::string::npos) {
                std::printf("log %s\n", line.text.c_str());
            }
        }
    }
    // The disk mended, the game starts again on it.
    if (mode == "full") {
        fs::remove(disk + "/filler");
    } else if (::umount(data.c_str()) != 0) {
        return fail("mending");
    }
    GameDriver next(VELKOR_PACKAGED_DIR, false, stage::Size(90, 160), store);
    std::printf("listed %d\n", listedGames());
    return 0;
}

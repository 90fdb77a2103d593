// Finished games kept on the device: the record of one game (its board
// pictures, oldest first, and the time of writing) and the numbered store
// entries that hold the records. Stateless; main thread only.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

class SavedGameRecord {
  public:
    // Games are numbered from 1 up to this; the count read from the store is
    // held within 0 to it. Once a game is stored under this number, or every
    // number after the count is taken, no further game is stored.
    static constexpr int kMaxSaved = 10000;

    // The compact record text of a game's board pictures, written at `when`.
    static std::string write(const std::vector<std::string>& pictures, std::time_t when);
    // The board pictures of a record; none for a text that is not a record.
    static std::optional<std::vector<std::string>> pictures(const std::string& record);
    // Where a record went: its number, 0 when none was free for it; and
    // whether it is on the disk, or kept in memory for this run only because
    // the store takes no writes (the store's log line says why).
    struct Saved {
        int number = 0;
        bool onDisk = false;
    };
    // Appends a record. With no free number nothing is stored and a log line
    // says why. The record and the count that points to it are stored in one
    // commit, so an interrupted store leaves both or neither.
    static Saved store(const std::string& record);
    // The number of the last game stored. A count that is missing or no sound
    // number (a text, or below 0), or one below the highest record there, is
    // taken from the records, so that every one of them stays listed.
    static int count();
    // The number the next game is stored under: the first after the count
    // whose entry is free, so that a count that fell behind (an edited or
    // shared store) never makes a save overwrite an earlier game; 0 when
    // every number from there up to kMaxSaved is taken.
    static int nextNumber();
    static std::string recordKey(int number);
    static std::string load(int number);
};

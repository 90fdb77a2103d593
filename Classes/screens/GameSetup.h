// The stored set-up of the next game: the computer's level and its ELO, the
// time per side, the user's colour and the two players' names of a game on
// one device, under their store keys, with the tables of levels and times
// that the practice panel offers. Stored values are outside input: readers get
// them brought into range. Stateless; main thread only.
#pragma once

#include <array>
#include <string>

class GameSetup {
  public:
    // Every game of this application is played under this id.
    static constexpr int kGameId = 10000;
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 15;
    static constexpr int kDefaultElo = 100;
    static constexpr int kDefaultTime = 180;

    // ELO by level (index level - 1); the stepper offers the first 15.
    static constexpr std::array<int, 18> eloByLevel = {100,  200,  300,  400,  500,  600,
                                                       700,  800,  900,  1050, 1200, 1350,
                                                       1500, 1650, 1800, 1900, 2000, 2100};
    // Seconds per side.
    static constexpr std::array<int, 9> gameTimeChoices = {60,   180,  300,  600, 900,
                                                           1500, 1800, 2700, 3600};

    // The stored level, brought into 1 to 15 (1 when absent).
    static int storedLevel();
    static int storedElo();
    // The stored time per side when it is one of the choices, else 180.
    static int storedTime();
    // The stored colour as it stands (empty when absent).
    static std::string storedTeamText();
    // The stored colour as a side: "B" when it says so, else "W".
    static std::string storedTeam();
    static std::string storedName1();
    static std::string storedName2();

    static int eloOfLevel(int level);
    // The index of a time in the choices, or -1.
    static int timeIndex(int seconds);
    // "W" becomes "B"; anything else becomes "W".
    static std::string otherTeam(const std::string& team);

    static void store(int level, int elo, int time, const std::string& team);
    static void storeTeam(const std::string& team);
    static void storeNames(const std::string& name1, const std::string& name2);
};

#include "screens/GameSetup.h"

#include <algorithm>

#include "services/UserDefault.h"

namespace {

stage::UserDefault& kv() {
    return stage::UserDefault::getInstance();
}

}  // namespace

int GameSetup::storedLevel() {
    return std::clamp(kv().getIntegerForKey(kLevelKey, kMinLevel), kMinLevel, kMaxLevel);
}

int GameSetup::storedElo() {
    return kv().getIntegerForKey(kEloKey, kDefaultElo);
}

int GameSetup::storedTime() {
    return kv().getIntegerForKey(kTimeKey, kDefaultTime);
}

std::string GameSetup::storedTeamText() {
    return kv().getStringForKey(kTeamKey, "W");
}

std::string GameSetup::storedTeam() {
    return storedTeamText() == "B" ? "B" : "W";
}

std::string GameSetup::storedName1() {
    return kv().getStringForKey(kName1Key, "");
}

std::string GameSetup::storedName2() {
    return kv().getStringForKey(kName2Key, "");
}

int GameSetup::eloOfLevel(int level) {
    return kEloByLevel[static_cast<std::size_t>(std::clamp(level, kMinLevel, kMaxLevel) - 1)];
}

int GameSetup::timeIndex(int seconds) {
    const auto* found = std::find(kGameTimeChoices.begin(), kGameTimeChoices.end(), seconds);
    return found == kGameTimeChoices.end() ? -1
                                           : static_cast<int>(found - kGameTimeChoices.begin());
}

std::string GameSetup::otherTeam(const std::string& team) {
    return team == "W" ? "B" : "W";
}

void GameSetup::store(int level, int elo, int time, const std::string& team) {
    kv().setIntegerForKey(kEloKey, elo);
    kv().setIntegerForKey(kLevelKey, level);
    kv().setIntegerForKey(kTimeKey, time);
    kv().setStringForKey(kTeamKey, team);
}

void GameSetup::storeTeam(const std::string& team) {
    kv().setStringForKey(kTeamKey, team);
}

void GameSetup::storeNames(const std::string& name1, const std::string& name2) {
    kv().setStringForKey(kName1Key, name1);
    kv().setStringForKey(kName2Key, name2);
}

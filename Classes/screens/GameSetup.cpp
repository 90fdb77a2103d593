/*
 * Reads and writes the set-up through the key-value store. The writers store what they are given
 * unchecked, so bringing a level, time or colour into range is the work of storedLevel, storedTime
 * and storedTeam. The ELO, the names and the raw colour text come back as stored.
 */
#include "screens/GameSetup.h"

#include <algorithm>

#include "app/StoreKeys.h"
#include "app/StoredValues.h"
#include "services/UserDefault.h"

namespace {

stage::UserDefault& kv() {
    return stage::UserDefault::getInstance();
}

}  // namespace

int GameSetup::storedLevel() {
    return std::clamp(kv().getIntegerForKey(store_keys::kGameLevel, kMinLevel), kMinLevel,
                      kMaxLevel);
}

int GameSetup::storedElo() {
    return kv().getIntegerForKey(store_keys::kGameElo, kDefaultElo);
}

int GameSetup::storedTime() {
    return stored::oneOf(store_keys::kGameTime, gameTimeChoices, kDefaultTime);
}

std::string GameSetup::storedTeamText() {
    // An absent key reads as "W" here, while a stored text comes back unchanged, even if it names
    // no side.
    return kv().getStringForKey(store_keys::kGameTeam, "W");
}

std::string GameSetup::storedTeam() {
    return storedTeamText() == "B" ? "B" : "W";
}

std::string GameSetup::storedName1() {
    return kv().getStringForKey(store_keys::kGameName1, "");
}

std::string GameSetup::storedName2() {
    return kv().getStringForKey(store_keys::kGameName2, "");
}

int GameSetup::eloOfLevel(int level) {
    // Clamping before the subtraction keeps the index within 0 to 14: level 0 gives 100, level 20
    // counts as 15 and gives 1800.
    return eloByLevel[static_cast<std::size_t>(std::clamp(level, kMinLevel, kMaxLevel) - 1)];
}

int GameSetup::timeIndex(int seconds) {
    const auto* found = std::find(gameTimeChoices.begin(), gameTimeChoices.end(), seconds);
    // 300 seconds gives 2; a time outside the table, such as 200, gives -1, which must not be used
    // as an index.
    return found == gameTimeChoices.end() ? -1 : static_cast<int>(found - gameTimeChoices.begin());
}

std::string GameSetup::otherTeam(const std::string& team) {
    return team == "W" ? "B" : "W";
}

void GameSetup::store(int level, int elo, int time, const std::string& team) {
    kv().setIntegerForKey(store_keys::kGameElo, elo);
    kv().setIntegerForKey(store_keys::kGameLevel, level);
    kv().setIntegerForKey(store_keys::kGameTime, time);
    kv().setStringForKey(store_keys::kGameTeam, team);
}

void GameSetup::storeTeam(const std::string& team) {
    kv().setStringForKey(store_keys::kGameTeam, team);
}

void GameSetup::storeNames(const std::string& name1, const std::string& name2) {
    kv().setStringForKey(store_keys::kGameName1, name1);
    kv().setStringForKey(store_keys::kGameName2, name2);
}

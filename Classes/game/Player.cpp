/*
 * Keeps a seat's own data and passes each thing to be shown on to its panel. initData fills the
 * name, avatar and team first and then builds the panel from them. The clock and the captured
 * counts live in the panel alone, so their getters ask it and give 0 while there is none.
 */
#include "game/Player.h"

#include <utility>

#include "app/GameUIManager.h"
#include "game/PlayerView.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "screens/PlayerInfo.h"

namespace {
// The order is free, because the panel finds each counter by its letter; the set must match the
// panel's five types.
constexpr const char* kTallyOrder[] = {"Q", "R", "B", "N", "P"};
}

Player* Player::create(std::string name, int avatarId, std::string team, int time,
                       bool isOpponent) {
    auto* player = stage::make<Player>();
    player->initData(std::move(name), avatarId, std::move(team), time, isOpponent);
    return player;
}

Player::Player() = default;

Player::~Player() = default;

void Player::initData(std::string playerName, int avatar, std::string playerTeam, int time,
                      bool isOpponent) {
    name = std::move(playerName);
    avatarId = avatar;
    team = std::move(playerTeam);
    // The arguments have been moved from by now, so the panel is built from the members.
    view = PlayerView::createView(name, avatarId, team, time, isOpponent);
    // The seat is held by its scene, which outlives the panel's handler.
    view->onTouchAvatar([this] {
        if (stage::Scene* scene = stage::Director::getInstance()->getRunningScene()) {
            scene->addChild(PlayerInfo::createPop(this), Z_POPUP);
        }
    });
}

void Player::updateAvatar(int id) {
    avatarId = id;
    if (view) view->updateAvatar(id);
}

void Player::updateName(std::string newName) {
    name = std::move(newName);
    if (view) view->updateName(name);
}

void Player::updateTime(int seconds) {
    if (view) view->updateTime(seconds);
}

void Player::setTurn(const std::string& playerName) {
    if (view) view->setTurn(playerName == name);
}

int Player::getTime() const {
    return view ? view->getTime() : 0;
}

void Player::cleanPrisoner() {
    // Each call also renews the panel's total, which therefore ends at 0 with the counters.
    for (const char* type : kTallyOrder) updatePrisoner(type, 0);
}

void Player::updatePrisoner(const std::string& type, int count) {
    if (view) view->updatePrisoner(type, count);
}

void Player::addPrisoner(const std::string& type) {
    if (view) view->addPrisoner(type);
}

void Player::subtractPrisoner(const std::string& type) {
    if (view) view->subtractPrisoner(type);
}

int Player::getSumPrisoner() const {
    return view ? view->getSumPrisoner() : 0;
}

// Stand-ins for the shell's router, configuration and analytics, the game screen and the offline
// host, so that the network code runs on its own.
#include "FakeWorld.h"

#include <algorithm>

#include "app/GameConfigManager.h"
#include "app/GameUIManager.h"
#include "app/TrackingManager.h"
#include "game/ChessJsonParser.h"
#include "game/ChessView.h"
#include "host/SendData.h"
#include "protocol/TransportPackets.h"

namespace fake {

World& world() {
    static World instance;
    return instance;
}

// The world is replaced first, which drops its hold on the game scene, and then the router's
// gameScene is cleared. Deferred releases are drained last, once both have let go.
void reset() {
    world() = World();
    auto* router = GameUIManager::getInstance();
    router->gameScene.reset();
    router->runningScene = SCENE_LOBBY;
    // What the frame would release at its end: scenes made by the stand-in router.
    stage::drainDeferredRelease();
}

}  // namespace fake

// Never deleted, so nothing can use it after destruction at exit. reset() does not touch it:
// settings last until somebody sets them back.
GameConfigManager* GameConfigManager::getInstance() {
    static auto* const instance = new GameConfigManager();
    return instance;
}

GameUIManager* GameUIManager::getInstance() {
    static auto* const instance = new GameUIManager();
    return instance;
}

bool GameUIManager::init() {
    return true;
}

void GameUIManager::showGame() {
    ++fake::world().showGameCalls;
    runningScene = SCENE_GAME;
    // The world holds the scene and the router is given the plain pointer. A second call replaces
    // the scene in both.
    fake::world().gameScene = ChessView::createScene();
    gameScene = fake::world().gameScene.get();
}

void GameUIManager::showProgress(float, const std::string&) {
    ++fake::world().showProgressCalls;
}
void GameUIManager::closeProcess() {
    ++fake::world().closeProcessCalls;
}
void GameUIManager::updateScene() {
    ++fake::world().updateSceneCalls;
}
void GameUIManager::updatePopup() {
    ++fake::world().updatePopupCalls;
}
// This and the three getters below describe a router without a board: no kind, no scene, no board
// and an empty team.
CurrentBoardProvider::SceneKind GameUIManager::boardSceneKind() const {
    return SceneKind::None;
}
stage::Scene* GameUIManager::boardScene() const {
    return nullptr;
}
ChessBoard* GameUIManager::currentBoard() const {
    return nullptr;
}
std::string GameUIManager::currentTeam() const {
    return {};
}

// The stand-ins below keep the signatures of what they stand in for.
// NOLINTBEGIN(performance-unnecessary-value-param)
void TrackingManager::SendTracking(TRACKING_TYPE type, const std::string&) {
    fake::world().tracked.push_back(static_cast<int>(type));
}

// True as long as the type has not been sent since the last reset: true on an empty list, false
// after SendTracking with the same type. The other arguments play no part.
bool TrackingManager::isTracking(TRACKING_TYPE type, bool, const std::string&) {
    return std::ranges::none_of(fake::world().tracked,
                                [type](int sent) { return sent == static_cast<int>(type); });
}

void GameView::leave() {
    ++leaveCalls;
}
void GameView::handleChatTable(json::Document& event) {
    // Stored as text, so later changes to the event do not alter the record.
    chatEvents.push_back(json::write(event));
}
// The first seat with that name wins. The seat keeps ownership of the player, and an unknown name
// gives null.
Player* GameView::getPlByName(std::string name) {
    for (auto& seat : seats) {
        if (seat->name == name) return seat.get();
    }
    return nullptr;
}
// NOLINTEND(performance-unnecessary-value-param)

void ChessJsonParser::handleChessGameData(json::Document& event) {
    fake::world().dispatched.push_back(json::write(event));
}

namespace {
// Shared by both service routes, with `route` telling them apart. The packet's pid is recorded as
// serviceSender; pid and tableid of the record are left as they were created, since only game
// packets fill them.
fake::HostPacket fromService(const char* route, const game_protocol::ServiceTransportPacket& p) {
    fake::HostPacket seen;
    seen.route = route;
    seen.payload.assign(p.payload.begin(), p.payload.end());
    seen.serviceSender = p.pid;
    seen.serviceSequence = p.seq;
    seen.contractName = p.contractName;
    seen.idType = p.idType;
    seen.trailer = p.trailer;
    return seen;
}
}  // namespace

void SendData::sendPacket(game_protocol::ServiceTransportPacket* packet) {
    fake::world().toHost.push_back(fromService("service", *packet));
}

void SendData::serviceId(game_protocol::ServiceTransportPacket* packet) {
    fake::world().toHost.push_back(fromService("serviceId", *packet));
}

// Copies what it needs, so the caller may destroy the packet after the call. Here pid goes into
// the record's own pid field.
void SendData::sendGPacket(game_protocol::GameTransportPacket* packet) {
    fake::HostPacket seen;
    seen.route = "game";
    seen.payload.assign(packet->payload.begin(), packet->payload.end());
    seen.tableid = packet->tableid;
    seen.pid = packet->pid;
    seen.trailer = packet->trailer;
    fake::world().toHost.push_back(seen);
}

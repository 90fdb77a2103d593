/*
 * Lets fuzz targets play the real game through one shared driver, built on first use. Text enters
 * at either end: wrapped in a packet for the host's sender, or broadcast to the screens as if
 * received. A target then advances the driver, fetches the running game scene and compares the
 * board's two records, its piece list and its square map.
 */
#include "FuzzGame.h"

#include "FuzzCheck.h"
#include "app/GameUIManager.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "host/SendData.h"
#include "protocol/TransportPackets.h"
#include "support/GameDriver.h"
#include "wire/PacketManager.h"

namespace fuzz {

namespace {

// Nothing is looked at, so the screen is drawn on a few pixels; long frames fire every timer
// and action in order in fewer steps.
constexpr float kScreenWidth = 9;
constexpr float kScreenHeight = 16;
constexpr float kFrameSeconds = 0.1f;

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

GameDriver& game() {
    // Kept for the whole run: the process ends without taking the game down.
    static GameDriver* driver = [] {
        auto* made = new GameDriver({}, false, stage::Size(kScreenWidth, kScreenHeight));
        made->setFrameSeconds(kFrameSeconds);
        return made;
    }();
    return *driver;
}

ChessView* gameOnScreen() {
    auto* router = GameUIManager::getInstance();
    if (router->runningScene != SCENE_GAME) return nullptr;
    return router->getGameScene();
}

// Empty lines between feeds are kept, and a last line needs no feed: "a\n\nb" gives "a", "" and
// "b", while "a\n" gives only "a".
std::vector<std::string> lines(const unsigned char* data, std::size_t size, std::size_t limit) {
    std::vector<std::string> out;
    std::string line;
    for (std::size_t i = 0; i < size && out.size() < limit; ++i) {
        if (data[i] == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    if (!line.empty() && out.size() < limit) out.push_back(line);
    return out;
}

void sendToHost(const std::string& payload) {
    game_protocol::GameTransportPacket packet;
    packet.payload = bytesOf(payload);
    SendData::sendGPacket(&packet);
}

void sendToScreen(const std::string& payload) {
    game_protocol::GameTransportPacket packet;
    packet.payload = bytesOf(payload);
    wire::PacketManager::getInstance()->broadcastPacket(&packet);
}

void expectBoardAgrees(const ChessBoard& board, const std::string& context) {
    FUZZ_EXPECT(board.openTrials() == 0, context);
    std::size_t occupied = 0;
    for (const auto& file : board.boardMap) {
        for (const PieceCode& code : file) occupied += code.empty() ? 0 : 1;
    }
    std::size_t standing = 0;
    for (const auto& piece : board.pieces) {
        // A piece with no position stands on no square, so it is left out of the count.
        if (piece->getPos().empty()) continue;
        ++standing;
        const GridPos at = GridPos::of(piece->getPos());
        // The range is checked first because the next check uses these coordinates as indexes into
        // the map.
        FUZZ_EXPECT(at.onBoard(), context + " / " + piece->getName() + " on " + piece->getPos());
        FUZZ_EXPECT(board.boardMap[at.x][at.y] == piece->getName(),
                    context + " / " + piece->getName() + " on " + piece->getPos());
    }
    // The loop cannot see a code left on a square where no piece stands, or two same-named pieces
    // sharing one; either makes the totals differ, such as 2 occupied against 1 standing.
    FUZZ_EXPECT(occupied == standing, context);
}

bool settled(const ChessView& view) {
    return view.getBoard()->isMoveChessDone() && !view.isUndoing();
}

}  // namespace fuzz

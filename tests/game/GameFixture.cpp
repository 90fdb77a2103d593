/*
 * Drives one GameDriver per test: SetUp builds it, TearDown destroys it, and the helpers between
 * them act on that driver alone. Moves and host events go in through play and deliver, and results
 * are read back from the board, the seats, the log or the labels on screen. The accessors
 * dereference what the driver returns, so a test must start a game before it uses view, board or
 * seat.
 */
#include "GameFixture.h"

#include <cstdlib>
#include <filesystem>

#include "app/ConfigLoader.h"
#include "app/Json.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessJsonParser.h"
#include "game/ChessView.h"
#include "services/Log.h"

namespace {

const char* shotsFolder() {
    const char* folder = std::getenv("VELKOR_SHOTS");
    // An empty VELKOR_SHOTS counts as unset, so no pictures are written and the small screen is
    // used.
    return folder && *folder ? folder : nullptr;
}

}  // namespace

void GameTest::SetUp() {
    // Drawing the full screen every frame is slow; it is needed only for pictures.
    const stage::Size pixels = shotsFolder() ? GameDriver::shotPixels() : stage::Size(90, 160);
    game = std::make_unique<GameDriver>(VELKOR_PACKAGED_DIR, true, pixels);
}

void GameTest::TearDown() {
    game.reset();
}

void GameTest::play(std::initializer_list<const char*> moves) {
    for (const char* move : moves) {
        // A failed ASSERT leaves only this function: later moves are skipped, but the calling test
        // runs on.
        ASSERT_TRUE(game->play(move)) << "refused: " << move << " on " << game->placement();
    }
}

void GameTest::shot(const std::string& name) {
    const char* folder = shotsFolder();
    if (!folder) return;
    std::filesystem::create_directories(folder);
    game->screenshot((std::filesystem::path(folder) / (name + ".png")).string());
}

void GameTest::deliver(const std::string& eventJson) {
    json::Document event;
    ASSERT_TRUE(json::parse(eventJson, event));
    ChessJsonParser::handleChessGameData(event);
}

ChessView& GameTest::view() {
    return *game->game();
}

ChessBoard& GameTest::board() {
    return *game->board();
}

Chess* GameTest::pieceAt(const std::string& square) {
    return board().findChess(square);
}

Player& GameTest::seat(const std::string& team) {
    return *view().getPlByTeam(team);
}

int GameTest::sentCount(const std::string& evt) {
    // The closing quote is part of the marker, so "move" does not also count an event named
    // "moved".
    const std::string marker = R"("evt":")" + evt + "\"";
    int count = 0;
    for (const std::string& line : game->log().texts()) {
        if (line.find("SEND GAME DATA") != std::string::npos &&
            line.find(marker) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

bool GameTest::toastShown(const std::string& key) {
    return stage::Headless::findLabel(ConfigLoader::CFS(key)) != nullptr;
}

// What the offline host needs of the game view on screen: its board and its
// seats in the view's own order, each with the name and team the seat events
// gave it, its clock, the pieces it has captured and its undo, hint and draw
// counters. The game view implements it; the host finds it through the
// current-board door while the game scene runs. The seat's player object is
// the game screen's own type: the host only hands it on and asks its name.
// Main thread only.
#pragma once

#include <string>

#include "board/BoardTypes.h"

class ChessBoard;
class Player;

// The three counters that a seat spends one request at a time.
enum class SeatCounter { Undo, Hint, Draw };

class HostTable {
  public:
    virtual ~HostTable() = default;

    virtual ChessBoard* hostBoard() const = 0;

    virtual int seatCount() const = 0;
    virtual std::string seatName(int seat) const = 0;
    virtual TeamCode seatTeam(int seat) const = 0;
    // The player object that sits at the seat; null for no such seat.
    virtual Player* seatPlayer(int seat) const = 0;
    // The name of any player object, seated here or not; "" for null.
    virtual std::string playerName(const Player* player) const = 0;
    // Seconds left on the seat's clock.
    virtual int seatClock(int seat) const = 0;
    // Pieces the seat has captured, as its panel counts them.
    virtual int seatCaptures(int seat) const = 0;
    virtual int seatCounter(int seat, SeatCounter counter) const = 0;
    virtual void setSeatCounter(int seat, SeatCounter counter, int value) = 0;
};

// Values read back from the key-value store. The store can be edited by hand,
// shared with another copy of the game or left half-written by a kill, so what
// it holds is outside input, like a value from the network: every read of a
// key here brings its value into range or replaces it by its default, and
// says so in one log line (once per key, value and verdict, however often it
// is read). The keys are those of StoreKeys.h. Main thread only.
#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace stored {

// An integer that must lie within [low, high]. An absent key gives `fallback`
// quietly; a value outside the range, or one that is no number, gives it with
// a log line. A number in a form that no writer uses (a text, a real number,
// one wider than an int) counts as that number, cut toward zero, and is
// reported too.
int integer(const char* key, int low, int high, int fallback);

// An integer that must be one of `allowed`; otherwise as integer().
int oneOf(const char* key, std::span<const int> allowed, int fallback);

// A count or a record, 0 when absent. A number beyond [0, high] is held at
// the nearer end, whatever its width or form (a number written as text counts
// as that number); a value that is no number reads as 0. Both are logged.
int count(const char* key, int high = INT_MAX);
// As count(), for a count of numbered records that are kept beside it. With
// `above` n, `highestAbove(n)` gives the highest number above n that holds a
// record, or n when none does. A count that is missing, no number or below 0
// is taken from the records (0 when there are none), and one that has fallen
// behind them is raised to the highest: the records above a count would be
// hidden, and the next record written over one of them. The log line says so.
int count(const char* key, int high, const std::function<int(int above)>& highestAbove);

// The next value of a count: one more, held at `high`.
int incremented(int value, int high = INT_MAX);

// A stored text cut to at most `maxBytes` bytes at a character boundary, so
// that no label is handed more than it can show: laying text out takes time
// that grows with its length. `what` names the text in the log line written
// when it is cut.
std::string cutText(const std::string& value, std::size_t maxBytes, const char* what);

}  // namespace stored

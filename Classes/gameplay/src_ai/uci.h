// The engine's entry for a search and its texts: the option table, the start
// of a search from a "go"-style argument line, and the conversions between
// moves, squares and values and their coordinate and score texts. The host
// calls these on its own thread while no search runs, except the pure
// conversions, which any thread may use.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "position.h"
#include "types.h"

namespace UCI {

class Option;

// Option names compare without regard to letter case.
struct CaseInsensitiveLess {
    bool operator()(const std::string&, const std::string&) const;
};

using OptionsMap = std::map<std::string, Option, CaseInsensitiveLess>;

// One engine setting: a text, a check box, a button or a bounded number.
class Option {
    using OnChange = void (*)(const Option&);

  public:
    explicit Option(OnChange = nullptr);
    explicit Option(bool v, OnChange = nullptr);
    explicit Option(const char* v, OnChange = nullptr);
    explicit Option(int v, int minv, int maxv, OnChange = nullptr);

    // Validated assignment: an out-of-range or ill-typed value is ignored.
    Option& operator=(const std::string&);
    // Replacement: takes every field of o, the handler included, and the next
    // listing index; calls no handler.
    void operator<<(const Option& o);
    operator int() const;
    operator std::string() const;
    const std::string& type() const { return kind; }

  private:
    friend std::ostream& operator<<(std::ostream&, const OptionsMap&);

    std::string defaultValue, currentValue, kind;
    int min = 0, max = 0;
    size_t insertIndex = 0;
    OnChange onChange = nullptr;
};

void init(OptionsMap&);

// Parses the search arguments (a "go" line without the word) and starts the
// search; returns without waiting for it.
void findComputerMove(Position& pos, std::istream& is, StateListPtr& states);

std::string value(Value v);
std::string square(Square s);
std::string move(Move m, bool chess960);
std::string pv(const Position& pos, Depth depth, Value alpha, Value beta);
Move to_move(const Position& pos, std::string& str);

std::ostream& operator<<(std::ostream&, const OptionsMap&);

}  // namespace UCI

extern UCI::OptionsMap Options;

/*
 * Builds the option table, lists it as text and applies changes to its entries. A value is kept as
 * text and becomes a number or a flag only when it is read. Assigning a text checks it first and
 * then calls the option's handler, if it has one, which passes the change on to the part of the
 * engine concerned.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "misc.h"
#include "search.h"
#include "syzygy/tablebases.h"
#include "thread.h"
#include "tt.h"
#include "uci.h"

UCI::OptionsMap Options;

namespace UCI {

namespace {

// Shared by all options: each << takes the next number, and the listing relies on the numbers
// running from 0 without gaps.
size_t nextInsertIndex = 0;

void on_clear_hash(const Option&) {
    Search::clear();
}
void on_hash_size(const Option& o) {
    TT.resize(unsigned(int(o)));
}
void on_logger(const Option& o) {
    start_logger(o);
}
void on_threads(const Option& o) {
    Threads.set(size_t(int(o)));
}
void on_tb_path(const Option& o) {
    Tablebases::init(o);
}

// The leading decimal integer of a text, 0 when there is none.
int leading_int(const std::string& s) {
    return std::atoi(s.c_str());
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::string& s1, const std::string& s2) const {
    return std::lexicographical_compare(s1.begin(), s1.end(), s2.begin(), s2.end(),
                                        [](char c1, char c2) {
                                            // The cast is needed because tolower is undefined for
                                            // negative values, which a plain char above 127 can
                                            // be.
                                            return std::tolower(static_cast<unsigned char>(c1)) <
                                                   std::tolower(static_cast<unsigned char>(c2));
                                        });
}

// The option table, in listing order.
void init(OptionsMap& o) {
    constexpr int MaxHashMB = 2048;

    // Indexing first creates a default button entry, which << then overwrites whole. No handler
    // runs here, so filling the table does not by itself apply the defaults.
    o["Debug Log File"] << Option("", on_logger);
    o["Contempt"] << Option(12, -100, 100);
    o["Threads"] << Option(1, 1, 512, on_threads);
    o["Hash"] << Option(16, 1, MaxHashMB, on_hash_size);
    o["Clear Hash"] << Option(on_clear_hash);
    o["Ponder"] << Option(false);
    o["MultiPV"] << Option(1, 1, 500);
    o["Skill Level"] << Option(0, 0, 20);
    o["Move Overhead"] << Option(30, 0, 5000);
    o["Minimum Thinking Time"] << Option(20, 0, 5000);
    o["Slow Mover"] << Option(84, 10, 1000);
    o["nodestime"] << Option(0, 0, 10000);
    o["UCI_Chess960"] << Option(false);
    o["SyzygyPath"] << Option("<empty>", on_tb_path);
    o["SyzygyProbeDepth"] << Option(1, 1, 100);
    o["Syzygy50MoveRule"] << Option(true);
    o["SyzygyProbeLimit"] << Option(6, 0, 6);
}

// The listing follows the insertion order, not the name order.
std::ostream& operator<<(std::ostream& os, const OptionsMap& om) {
    // Looks for each index in turn across the whole map, which is quadratic but cheap for a table
    // this small. An index that no entry holds prints nothing.
    for (size_t idx = 0; idx < om.size(); ++idx)
        for (const auto& it : om)
            if (it.second.insertIndex == idx) {
                const Option& o = it.second;
                os << "\noption name " << it.first << " type " << o.kind;

                if (o.kind != "button") os << " default " << o.defaultValue;

                if (o.kind == "spin") os << " min " << o.min << " max " << o.max;

                break;
            }

    return os;
}

Option::Option(const char* v, OnChange f) : kind("string"), onChange(f) {
    defaultValue = currentValue = v;
}

Option::Option(bool v, OnChange f) : kind("check"), onChange(f) {
    defaultValue = currentValue = (v ? "true" : "false");
}

Option::Option(OnChange f) : kind("button"), onChange(f) {}

Option::Option(int v, int minv, int maxv, OnChange f)
    : kind("spin"), min(minv), max(maxv), onChange(f) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    defaultValue = currentValue = text;
}

Option::operator int() const {
    ENGINE_CHECK(kind == "check" || kind == "spin");
    // A check reads as 1 only for the exact text "true".
    return kind == "spin" ? leading_int(currentValue) : currentValue == "true";
}

Option::operator std::string() const {
    ENGINE_CHECK(kind == "string");
    return currentValue;
}

void Option::operator<<(const Option& o) {
    *this = o;
    insertIndex = nextInsertIndex++;
}

Option& Option::operator=(const std::string& v) {
    ENGINE_CHECK(!kind.empty());

    // Hash, with its range of 1 to 2048, ignores "0" and "4096" and keeps its old value. An empty
    // text is refused for everything but a button.
    if ((kind != "button" && v.empty()) || (kind == "check" && v != "true" && v != "false") ||
        (kind == "spin" && (leading_int(v) < min || leading_int(v) > max)))
        return *this;

    if (kind != "button") currentValue = v;

    // Runs after the new value is stored, since the handlers read it from the option itself. A
    // button stores nothing and only fires its handler.
    if (onChange) onChange(*this);

    return *this;
}

}  // namespace UCI

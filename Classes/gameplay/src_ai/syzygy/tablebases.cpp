#include "tablebases.h"

#include "../position.h"

int Tablebases::MaxCardinality = 0;
int Tablebases::Cardinality = 0;
bool Tablebases::RootInTB = false;
bool Tablebases::UseRule50 = true;
Depth Tablebases::ProbeDepth = DEPTH_ZERO;
Value Tablebases::Score = VALUE_ZERO;

// No table files are read yet: nothing is covered, and every probe fails.
void Tablebases::init(const std::string&) {
    MaxCardinality = 0;
}

Tablebases::WDLScore Tablebases::probe_wdl(Position&, ProbeState* result) {
    *result = FAIL;
    return WDLDraw;
}

int Tablebases::probe_dtz(Position&, ProbeState* result) {
    *result = FAIL;
    return 0;
}

bool Tablebases::root_probe(Position&, Search::RootMoves&, Value&) {
    return false;
}

bool Tablebases::root_probe_wdl(Position&, Search::RootMoves&, Value&) {
    return false;
}

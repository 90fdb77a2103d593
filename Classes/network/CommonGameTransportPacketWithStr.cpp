/*
 * Each handler has an empty body, so the event passed in stays unread and unchanged.
 */
#include "network/CommonGameTransportPacketWithStr.h"

void CommonGameTransportPacketWithStr::SolveCommonevt(json::Document&) {}

void CommonGameTransportPacketWithStr::updateUAG(json::Document&) {}

void CommonGameTransportPacketWithStr::updateUVIP(json::Document&) {}

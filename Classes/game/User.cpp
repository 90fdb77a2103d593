/*
 * Defines User's destructor out of line, with the default body.
 */
#include "game/User.h"

User::~User() = default;

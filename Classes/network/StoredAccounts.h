// The stored guest accounts of the game server's play-now sign-in: names in the key-value store,
// passwords only in the protected credential store, under these keys.
#pragma once

namespace stored_accounts {

// The account that the last play-now login reply confirmed.
inline constexpr const char* kPlayNowUser = "USER_PLAY_NOW";
inline constexpr const char* kPlayNowPassword = "PASS_PLAY_NOW";

// The guest account that this device registered.
inline constexpr const char* kGuestClicked = "CLICKED_PLAY_NOW_CHECKERS";
inline constexpr const char* kGuestUser = "USER_PLAY_NOW_CHECKERS";
inline constexpr const char* kGuestPassword = "PASS_PLAY_NOW_CHECKERS";

}  // namespace stored_accounts

// Every key under which the game keeps a value in the key-value store (and the
// two under which the credential store keeps passwords), grouped by the part
// that writes it; only the two sound switches are SoundManager's own. The
// texts are what earlier installations stored, so none of them may change.
// Constants only.
#pragma once

namespace store_keys {

// The set-up of the next game, chosen on the practice panel.
inline constexpr const char* kGameLevel = "GAME_LEVEL";
inline constexpr const char* kGameElo = "GAME_ELO";
inline constexpr const char* kGameTime = "GAME_TIME";
inline constexpr const char* kGameTeam = "GAME_TEAM";
inline constexpr const char* kGameName1 = "GAME_NAME1";
inline constexpr const char* kGameName2 = "GAME_NAME2";

// Saved games: the count, and one record per number.
inline constexpr const char* kSavedGameCount = "COUNT_SAVE";
inline constexpr const char* kSavedGameFormat = "SAVE_%d";

// The computer's record against the user.
inline constexpr const char* kComputerWins = "AI_WIN";
inline constexpr const char* kComputerLosses = "AI_LOSE";

// The offline host's profile of the user, one key per field.
inline constexpr const char* kUserid = "Userid";
inline constexpr const char* kUsername = "Username";
inline constexpr const char* kTinyurl = "Tinyurl";
inline constexpr const char* kAG = "AG";
inline constexpr const char* kLQ = "LQ";
inline constexpr const char* kVIP = "VIP";
inline constexpr const char* kMVip = "MVip";
inline constexpr const char* kPD = "PD";
inline constexpr const char* kFD = "FD";
inline constexpr const char* kOD = "OD";
inline constexpr const char* kA = "A";
inline constexpr const char* kNM = "NM";
inline constexpr const char* kWIN = "WIN";
inline constexpr const char* kLOSE = "LOSE";
inline constexpr const char* kListDP = "ListDP";
inline constexpr const char* kNewAccFBInDevice = "NewAccFBInDevice";
inline constexpr const char* kChipbank = "chipbank";
inline constexpr const char* kGameid = "gameid";
inline constexpr const char* kNumFriendMail = "NumFriendMail";
inline constexpr const char* kCreateTime = "createTime";
inline constexpr const char* kDisplayName = "DisplayName";
inline constexpr const char* kVippoint = "vippoint";
inline constexpr const char* kUsernameLQ = "UsernameLQ";

// First-run flags and the start-up configuration chain.
inline constexpr const char* kFirstOpenApp = "firstOpenApp";
inline constexpr const char* kLoadConfig = "loadconfig";
inline constexpr const char* kConfigLoadCount = "count_load_config";
inline constexpr const char* kAlwaysShowLoginForm = "alwayShowFormLogin";
inline constexpr const char* kConfigLinks = "config_1";
inline constexpr const char* kConfigRegistration = "config_2";
inline constexpr const char* kConfigUpdateInfo = "config_3";
inline constexpr const char* kRegisterUrl = "url_dis_register";
// When the application last went to the background, in calendar milliseconds.
inline constexpr const char* kBackgroundTime = "msBg";

// Texts and language.
inline constexpr const char* kLanguageEnglish = "language_en";
inline constexpr const char* kConfigTextEnglish = "config_text_en";
inline constexpr const char* kConfigTextHindi = "config_text_hindi";

// The sound and music switches: the saved pair with its marker. The
// settings popup's pair ("soundState", "musicState") is SoundManager's own,
// its soundStateKey and musicStateKey.
inline constexpr const char* kMusicOn = "music";
inline constexpr const char* kSoundOn = "sound";
inline constexpr const char* kSoundSaved = "setting";

// Push notification ids handed over by the platform.
inline constexpr const char* kPushPlayerId = "onesignal_playerid";
inline constexpr const char* kPushToken = "onesignal_tokenid";

// The game server's sign-in.
inline constexpr const char* kUserName = "UserName";
inline constexpr const char* kLastLoginSuccess = "last_login_success";
inline constexpr const char* kCurrentGameId = "curGameId";
// The account that the last play-now login reply confirmed; its password is
// kept in the credential store.
inline constexpr const char* kPlayNowUser = "USER_PLAY_NOW";
inline constexpr const char* kPlayNowPassword = "PASS_PLAY_NOW";
// The guest account that this device registered; its password is kept in the
// credential store.
inline constexpr const char* kGuestClicked = "CLICKED_PLAY_NOW_CHECKERS";
inline constexpr const char* kGuestUser = "USER_PLAY_NOW_CHECKERS";
inline constexpr const char* kGuestPassword = "PASS_PLAY_NOW_CHECKERS";

}  // namespace store_keys

// The stored values of the offline host: the game set-up's level, the
// computer's record and the offline profile's fields, each under its key.
#pragma once

namespace host_keys {

// The text, not the constant's name, is what finds a stored value: after a change to the text,
// values already saved under the old one are no longer found.
inline constexpr const char* kGameLevel = "GAME_LEVEL";
inline constexpr const char* kComputerWins = "AI_WIN";
inline constexpr const char* kComputerLosses = "AI_LOSE";

// Spelling and letter case vary from key to key, as in "Userid", "chipbank" and "createTime", and
// must be kept as they are. Each text must also stay unique, or two fields would overwrite each
// other; "Username" and "UsernameLQ" are separate keys.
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

}  // namespace host_keys

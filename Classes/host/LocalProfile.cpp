// The offline profile: sign-in with its daily counters, storing, renaming.

#include <cmath>
#include <limits>

#include "app/ConfigLoader.h"
#include "app/StoreKeys.h"
#include "app/StoredValues.h"
#include "host/HostEvent.h"
#include "host/Local.h"
#include "services/Clock.h"
#include "services/Log.h"
#include "services/Random.h"
#include "services/UserDefault.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kFirstBalance = 30000;
constexpr int kAvatarCount = 9;
// The sign-in refuses a player id below 1.
constexpr int kFirstUserid = 1;
// Limits only the ids drawn here; a stored id may be as large as an int32_t allows.
constexpr int kLastUserid = 99999999;
// Sent as it stands in ListDP. The amounts in PD are taken from dailyLadder, so a change there
// does not show up in this text.
constexpr const char* kLadderText = "12000;17000;22000_25000;27000;32000_30000;37000;42000_50000;";

using namespace store_keys;

// A stored balance is a double; it is cut to a whole number, and a value
// beyond the range of one (a damaged store) is held at the range's end.
int64_t wholeAmount(double stored) {
    // NaN fails every comparison, so it would slip past both range checks and reach the cast,
    // which is undefined for it.
    if (std::isnan(stored)) return 0;
    // As a double this literal rounds up to 2^63, one more than an int64_t can hold. That is why
    // the test below is >= and not >.
    constexpr double kLimit = 9223372036854775807.0;
    if (stored >= kLimit) return std::numeric_limits<int64_t>::max();
    if (stored <= -kLimit) return std::numeric_limits<int64_t>::min();
    // The cast cuts toward zero: 12.9 becomes 12 and -12.9 becomes -12.
    return static_cast<int64_t>(stored);
}

}  // namespace

void Local::loginGame() {
    stage::log("Login Game");
    getInfoUser();
}

// Reads the stored profile, fills in what is missing, moves the daily ladder on, commits the
// changes and then sends the sign-in packet. The order matters: a new profile sets its day before
// the daily step compares it, and the packet is built from the final values.
void Local::getInfoUser() {
    stage::log("Get Info User");
    auto& store = stage::UserDefault::getInstance();
    // A whole day number, so two sign-ins on one calendar day compare equal whatever the hour.
    const auto today = static_cast<int32_t>(stage::calendarNow().seconds / kSecondsPerDay);
    const auto storedInt64 = [&](const char* key) {
        return wholeAmount(store.getDoubleForKey(key, 0));
    };

    dataUser& p = profile_;
    // Clears what an earlier sign-in left. Fields that are not read below, such as LQ and NM, go
    // out with their defaults.
    p = dataUser{};
    // The sign-in refuses an id below 1, and with it the whole profile: such
    // an id counts as none, so that a new one is drawn.
    p.Userid = stored::integer(kUserid, kFirstUserid, std::numeric_limits<int32_t>::max(), 0);
    p.Username = store.getStringForKey(kUsername, "");
    p.Tinyurl = store.getStringForKey(kTinyurl, "");
    p.AG = storedInt64(kAG);
    p.WIN = stored::count(kWIN);
    p.LOSE = stored::count(kLOSE);
    p.VIP = store.getIntegerForKey(kVIP, 0);
    p.MVip = store.getIntegerForKey(kMVip, 0);
    p.PD = store.getIntegerForKey(kPD, 0);
    p.FD = store.getIntegerForKey(kFD, 0);
    p.OD = stored::count(kOD);
    p.A = store.getIntegerForKey(kA, 0);
    p.chipbank = storedInt64(kChipbank);
    p.ListDP = kLadderText;

    // Collects only what this sign-in alters; an ordinary second sign-in on the same day leaves it
    // empty and writes nothing.
    stage::UserDefault::Entries changed;
    // Only a store with neither id nor name counts as new. If just the id is unusable, the balance
    // and the results are kept and a new id is drawn below.
    if (p.Userid == 0 && p.Username.empty()) {
        p.AG = kFirstBalance;
        p.WIN = p.LOSE = p.VIP = p.MVip = 0;
        p.A = stage::randomInt(0, kAvatarCount - 1);
        p.chipbank = 0;
        p.OD = 1;
        p.PD = dailyLadder.front();
        // Setting the day here keeps the daily step below from running in the same sign-in, so a
        // new profile starts on rung 1 and not 2.
        p.FD = today;
        changed.insert(changed.end(), {{kAG, static_cast<double>(p.AG)},
                                       {kWIN, p.WIN},
                                       {kLOSE, p.LOSE},
                                       {kVIP, p.VIP},
                                       {kMVip, p.MVip},
                                       {kA, p.A},
                                       {kChipbank, static_cast<double>(p.chipbank)},
                                       {kOD, p.OD},
                                       {kPD, p.PD},
                                       {kFD, p.FD}});
        stage::log("Login New Accout");
    }
    if (p.Userid == 0) {
        p.Userid = stage::randomInt(kFirstUserid, kLastUserid);
        changed.emplace_back(kUserid, p.Userid);
    }
    if (p.Username.empty()) {
        p.Username = ConfigLoader::CFS("txt_name_default");
        p.Tinyurl = p.Username;
        changed.insert(changed.end(), {{kUsername, p.Username}, {kTinyurl, p.Tinyurl}});
    }
    // Taken only now, when the id has either been read or drawn.
    playerId_ = p.Userid;

    // Runs once a day at most. Days missed in between are not counted: after a gap of five days OD
    // still rises by one. A clock set back changes nothing until the stored day has passed.
    if (today > p.FD) {
        p.FD = today;
        p.OD = stored::incremented(p.OD);
        // OD counts from 1 and the ladder from 0, so OD 2 takes dailyLadder[1]. Past the last rung
        // PD keeps the amount it had.
        if (p.OD <= static_cast<int>(dailyLadder.size())) {
            p.PD = dailyLadder[p.OD - 1];
        }
        changed.insert(changed.end(), {{kFD, p.FD}, {kOD, p.OD}, {kPD, p.PD}});
    }
    // One commit for the whole profile: a first start writes most of it.
    if (!changed.empty()) store.setValues(changed);

    HostEvent data;
    data.add("Userid", p.Userid)
        .add("Username", p.Username)
        .add("Tinyurl", p.Tinyurl)
        .add("AG", p.AG)
        .add("LQ", p.LQ)
        .add("VIP", p.VIP)
        .add("MVip", p.MVip)
        .add("PD", p.PD)
        .add("OD", p.OD)
        .add("A", p.A)
        .add("NM", p.NM)
        .add("WIN", p.WIN)
        .add("LOSE", p.LOSE)
        .add("ListDP", p.ListDP)
        .add("NewAccFBInDevice", p.NewAccFBInDevice)
        .add("chipbank", p.chipbank)
        .add("gameid", p.gameid)
        .add("NumFriendMail", p.NumFriendMail)
        .add("createTime", p.createTime)
        .add("DisplayName", p.DisplayName)
        .add("vippoint", p.vippoint)
        .add("UsernameLQ", p.UsernameLQ);
    HostEvent event("0");
    // The profile travels as text inside the event, not as a nested object.
    event.addText("data", data);
    sendLoginPacket(event.value());
}

// Writes the profile as it is in memory over the stored one, so profile_ must have been filled by
// getInfoUser() first. `alsoCount` names one more stored counter to raise by one, or is null for
// none. The day of the last sign-in, FD, is not among the entries; only getInfoUser() stores it.
void Local::updateUserInfor(const char* alsoCount) {
    auto& store = stage::UserDefault::getInstance();
    const dataUser& p = profile_;
    // The 64-bit amounts are stored as doubles, which are exact up to 2^53; wholeAmount() turns AG
    // and chipbank back on reading.
    stage::UserDefault::Entries entries = {{kAG, static_cast<double>(p.AG)},
                                           {kChipbank, static_cast<double>(p.chipbank)},
                                           {kCreateTime, static_cast<double>(p.createTime)},
                                           {kVippoint, static_cast<double>(p.vippoint)}};
    const std::pair<const char*, int32_t> integers[] = {{kUserid, p.Userid},
                                                        {kLQ, p.LQ},
                                                        {kVIP, p.VIP},
                                                        {kMVip, p.MVip},
                                                        {kPD, p.PD},
                                                        {kOD, p.OD},
                                                        {kA, p.A},
                                                        {kNM, p.NM},
                                                        {kWIN, p.WIN},
                                                        {kLOSE, p.LOSE},
                                                        {kNewAccFBInDevice, p.NewAccFBInDevice},
                                                        {kGameid, p.gameid},
                                                        {kNumFriendMail, p.NumFriendMail}};
    for (const auto& [key, value] : integers) entries.emplace_back(key, value);
    // The pointers refer to strings inside profile_, which outlives this table, so the texts are
    // not copied to build it.
    const std::pair<const char*, const std::string*> texts[] = {{kUsername, &p.Username},
                                                                {kTinyurl, &p.Tinyurl},
                                                                {kListDP, &p.ListDP},
                                                                {kDisplayName, &p.DisplayName},
                                                                {kUsernameLQ, &p.UsernameLQ}};
    for (const auto& [key, value] : texts) entries.emplace_back(key, *value);
    // This counter is not part of profile_, so its old value is read from the store here.
    if (alsoCount) entries.emplace_back(alsoCount, stored::incremented(stored::count(alsoCount)));
    // One commit, not one per field: each costs a sync of the file.
    store.setValues(entries);
}

void Local::editName(const json::Value& document) {
    profile_.Username = json::getString(document, "name");
    // Stores the whole profile with the new name before the screens are told of it. Tinyurl keeps
    // its value, even where it was first set from the default name.
    updateUserInfor();
    HostEvent event("editname");
    event.add("name", profile_.Username);
    sendServicePacket(event.value());
}

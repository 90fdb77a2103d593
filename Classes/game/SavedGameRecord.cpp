/*
 * Turns a game's board pictures into a JSON text and back, and keeps such texts under numbered
 * keys in the settings store. store asks nextNumber for a free entry, which starts its search from
 * count, and then writes the record and the new count together. Reading goes the other way: load
 * fetches the text by number, and pictures takes the boards out of it.
 */
#include "game/SavedGameRecord.h"

#include <cstdio>

#include "app/Json.h"
#include "app/StoreKeys.h"
#include "app/StoredValues.h"
#include "services/Log.h"
#include "services/UserDefault.h"

std::string SavedGameRecord::write(const std::vector<std::string>& pictures, std::time_t when) {
    json::Document record;
    record.SetObject();
    auto& allocator = record.GetAllocator();
    json::Value history(rapidjson::kArrayType);
    for (const std::string& picture : pictures) {
        history.PushBack(json::stringValue(picture, allocator), allocator);
    }
    record.AddMember("history", history, allocator);
    // The calendar layout of ctime: "Www Mmm dd hh:mm:ss yyyy\n".
    char date[32] = {};
    std::tm local{};
    localtime_r(&when, &local);
    // The time is local. The day is padded with a space, as ctime does, and the usual 25
    // characters with their terminator fit the buffer.
    std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y\n", &local);
    record.AddMember("dateTime", json::stringValue(date, allocator), allocator);
    return json::write(record);
}

std::optional<std::vector<std::string>> SavedGameRecord::pictures(const std::string& record) {
    json::Document document;
    if (!json::parse(record, document)) return std::nullopt;
    const json::Value* history = json::arrayMember(document, "history");
    if (!history) return std::nullopt;
    std::vector<std::string> result;
    for (const json::Value& picture : history->GetArray()) {
        // One entry that is no text rejects the whole record, so a caller never gets a game with a
        // board left out. An empty history is still a record and gives an empty list, not nullopt.
        if (!picture.IsString()) return std::nullopt;
        result.push_back(json::asString(picture));
    }
    return result;
}

SavedGameRecord::Saved SavedGameRecord::store(const std::string& record) {
    auto& store = stage::UserDefault::getInstance();
    const int number = nextNumber();
    if (number == 0) {
        stage::log(
            "The game is not saved: no number up to %d is free for it (the last saved is %d).",
            kMaxSaved, count());
        return {};
    }
    // The record and the count in one commit: a kill between two commits
    // would leave the record behind a count that does not reach it.
    const bool onDisk =
        store.setValues({{recordKey(number), record}, {store_keys::kSavedGameCount, number}});
    if (!onDisk) {
        stage::log(
            "The game is kept as number %d for this run only: the settings file takes no "
            "writes.",
            number);
    }
    return {number, onDisk};
}

int SavedGameRecord::count() {
    return stored::count(store_keys::kSavedGameCount, kMaxSaved, [](int above) {
        auto& store = stage::UserDefault::getInstance();
        // Walks down from the top to the highest number that has an entry, so gaps below it do not
        // matter: with entries 1, 2 and 7 and `above` at 2 it stops at 7. With none beyond `above`
        // it returns `above` itself.
        int last = kMaxSaved;
        while (last > above && !store.hasKey(recordKey(last))) --last;
        return last;
    });
}

int SavedGameRecord::nextNumber() {
    auto& store = stage::UserDefault::getInstance();
    // A count held at the top leaves the top number itself to try.
    for (int number = stored::incremented(count(), kMaxSaved); number <= kMaxSaved; ++number) {
        if (!store.hasKey(recordKey(number))) return number;
    }
    return 0;
}

// Saving, loading and the searches for free or taken entries all build their key here, so they
// agree on where a number is kept.
std::string SavedGameRecord::recordKey(int number) {
    char key[32];
    std::snprintf(key, sizeof key, store_keys::kSavedGameFormat, number);
    return key;
}

std::string SavedGameRecord::load(int number) {
    return stage::UserDefault::getInstance().getStringForKey(recordKey(number));
}

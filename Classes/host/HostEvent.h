// One reply of the offline host under construction: a JSON object whose
// members keep the order in which they are added, "evt" first for events.
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/Json.h"

class HostEvent {
  public:
    // An event: {"evt": name, ...}.
    explicit HostEvent(std::string_view evt) : HostEvent() { add("evt", evt); }
    // A plain object without "evt".
    HostEvent() { document_.SetObject(); }

    HostEvent& add(std::string_view key, std::string_view text) {
        return addValue(key, json::stringValue(text, allocator()));
    }
    HostEvent& add(std::string_view key, const char* text) {
        return add(key, std::string_view(text));
    }
    HostEvent& add(std::string_view key, int number) { return addValue(key, json::Value(number)); }
    HostEvent& add(std::string_view key, int64_t number) {
        return addValue(key, json::Value(number));
    }
    HostEvent& add(std::string_view key, bool flag) { return addValue(key, json::Value(flag)); }
    // Adds a deep copy of `value`.
    HostEvent& add(std::string_view key, const json::Value& value) {
        return addValue(key, json::Value(value, allocator()));
    }
    // Adds the compact text of another object, as a JSON string.
    HostEvent& addText(std::string_view key, const HostEvent& object) {
        return add(key, json::write(object.value()));
    }

    const json::Value& value() const { return document_; }
    json::Document::AllocatorType& allocator() { return document_.GetAllocator(); }

  private:
    HostEvent& addValue(std::string_view key, json::Value&& value) {
        document_.AddMember(json::stringValue(key, allocator()), value, allocator());
        return *this;
    }

    json::Document document_;
};

// A JSON array built in the allocator of the event it will go into.
class HostArray {
  public:
    explicit HostArray(HostEvent& owner) : owner_(owner) { array_.SetArray(); }

    HostArray& push(std::string_view text) {
        array_.PushBack(json::stringValue(text, owner_.allocator()), owner_.allocator());
        return *this;
    }
    HostArray& push(int number) {
        array_.PushBack(json::Value(number), owner_.allocator());
        return *this;
    }
    HostArray& push(const HostEvent& object) {
        array_.PushBack(json::Value(object.value(), owner_.allocator()), owner_.allocator());
        return *this;
    }
    const json::Value& value() const { return array_; }

  private:
    HostEvent& owner_;
    json::Value array_;
};

// Small helpers that several screens share: the compact UTF-8 payload of a
// JSON value, avatar picture references, the short money text, Base64, and
// three widget conveniences. Static functions; the JSON, avatar, money and
// Base64 helpers are re-entrant, the widget ones belong to the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Json.h"
#include "scene/Node.h"

namespace stage {
class Button;
class Label;
}  // namespace stage

class Util : public stage::Node {
  public:
    static Util* create();
    bool init() override { return true; }

    // `v` as compact JSON, as UTF-8 bytes without a terminating zero.
    static std::vector<std::uint8_t> getUTF8bytes(const rapidjson::Value& v);

    static std::string buildAvatar(const std::string& avatar, int n);
    static std::string buildAvatar(int n);
    static std::string buildFBAvatar(const std::string& id);

    static std::string formatCurrency(int v, bool dollar);

    static std::string base64_encode(const unsigned char* bytes, unsigned int len);
    static std::string base64_decode(const std::string& text);
    static bool is_base64(unsigned char c);
    static const std::string base64_chars;

    // Adds a caption to a button, centred unless a position is given.
    static stage::Label* addButtonName(stage::Button* button, const std::string& text, int fontSize,
                                       const stage::Color3B& color, const stage::Vec2& position);
    // Flies `count` chips (1 to 10) from `from` to `to` one after the other.
    static void effectChipsMove(stage::Node* parent, const stage::Vec2& from, const stage::Vec2& to,
                                const std::string& image, int count);
    // The content size of a packaged image; 0 x 0 when it cannot be loaded.
    static stage::Size getSizeRes(std::string path);
};

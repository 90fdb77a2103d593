/*
 * Turns player and game values into the short texts that screens show or send: picture references,
 * money labels and Base64. An avatar number picks the route to a picture: a bundled picture's
 * number, the configured URL template, the avatar server or the Graph address of a social account.
 * The Base64 pair shares one alphabet, in which a character's position is its 6-bit value. No
 * function keeps state between calls.
 */
#include "app/Util.h"

#include "app/GameConfigManager.h"
#include "app/Settings.h"
#include "app/StringUtil.h"

const std::string Util::base64_chars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {

constexpr int kLocalAvatarLimit = 2000;
constexpr int kRemoteAvatarFrom = 1000;
constexpr std::string_view kSocialPrefix = "fb.";

// Gives -1 for a character outside the alphabet; the decoder tests is_base64 first, so that -1
// never gets into its bit group.
int base64Index(char c) {
    const std::size_t at = Util::base64_chars.find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

}  // namespace

Util* Util::create() {
    return stage::make<Util>();
}

std::vector<std::uint8_t> Util::getUTF8bytes(const rapidjson::Value& v) {
    const std::string text = json::write(v);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// From 2000 on the number wraps onto the names "1" to "4", e.g. 2003 % 4 + 1 gives "4"; any lower
// number goes into the URL template.
std::string Util::buildAvatar(int n) {
    if (n >= kLocalAvatarLimit) return std::to_string(n % 4 + 1);
    return StringUtil::replace(GameConfigManager::getInstance()->avatarUrlTemplate, "%avaNO%",
                               std::to_string(n));
}

// Without the "fb." prefix, 0 to 999 uses the template and a negative number or 1000 to 1999 the
// avatar server. With it, 1000 to 1999 means a template picture chosen over the social one, e.g.
// 1005 gives picture 5; lower numbers show the account's own picture.
std::string Util::buildAvatar(const std::string& avatar, int n) {
    if (n >= kLocalAvatarLimit) return std::to_string(n % 4 + 1);
    const bool social = avatar.compare(0, kSocialPrefix.size(), kSocialPrefix) == 0;
    if (!social) {
        if (n >= 0 && n < kRemoteAvatarFrom) return buildAvatar(n);
        return Settings::avatarBaseUrl() + "avatar_files/5/3/f/9/" +
               StringUtil::percentEncode(avatar) + "_160_2.jpg";
    }
    if (n >= kRemoteAvatarFrom && n < kLocalAvatarLimit) return buildAvatar(n % kRemoteAvatarFrom);
    return buildFBAvatar(avatar.substr(kSocialPrefix.size()));
}

std::string Util::buildFBAvatar(const std::string& id) {
    return Settings::graphBaseUrl() + "v2.4/" + StringUtil::pathSegment(id) +
           "/picture?width=200&height=200&redirect=true";
}

// A negative amount shows as 0, and one above 1999999999 as dots. 999 stays whole, 1000 is the
// first in K and 1000000 the first in M.
std::string Util::formatCurrency(int v, bool dollar) {
    std::string text = dollar ? "$" : "";
    if (v < 0) return text + "0";
    if (v < 1000) return text + std::to_string(v);
    if (v < 1000000) return text + StringUtil::floatToString(static_cast<float>(v) / 1000.0f) + "K";
    if (v <= 1999999999) {
        return text + StringUtil::floatToString(static_cast<float>(v) / 1000000.0f) + "M";
    }
    return text + "....";
}

bool Util::is_base64(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

std::string Util::base64_encode(const unsigned char* bytes, unsigned int len) {
    std::string out;
    // Each started group of three bytes takes four characters, so 4 bytes reserve 8.
    out.reserve((len + 2) / 3 * 4);
    for (unsigned int i = 0; i < len; i += 3) {
        const unsigned int remaining = len - i;
        // The bytes fill a 24-bit group from the top and missing ones stay zero: the single byte
        // 0x4D gives the indexes 19 and 16, hence "TQ==".
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (remaining > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (remaining > 2) group |= bytes[i + 2];
        out += base64_chars[(group >> 18) & 0x3F];
        out += base64_chars[(group >> 12) & 0x3F];
        out += remaining > 1 ? base64_chars[(group >> 6) & 0x3F] : '=';
        out += remaining > 2 ? base64_chars[group & 0x3F] : '=';
    }
    return out;
}

std::string Util::base64_decode(const std::string& text) {
    std::string out;
    std::uint32_t group = 0;
    int count = 0;
    for (const char c : text) {
        // Decoding ends at the first padding or foreign character, line breaks included, and what
        // was decoded up to there is still returned.
        if (c == '=' || !is_base64(static_cast<unsigned char>(c))) break;
        group = (group << 6) | static_cast<std::uint32_t>(base64Index(c));
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // A final group of k characters carries k - 1 bytes; one alone carries none.
    if (count >= 2) {
        // Moves the bits to where a full group would have them: "TQ" holds 12 bits, and shifting
        // by 12 brings 0x4D into the top byte.
        group <<= 6 * (4 - count);
        out += static_cast<char>((group >> 16) & 0xFF);
        if (count == 3) out += static_cast<char>((group >> 8) & 0xFF);
    }
    return out;
}

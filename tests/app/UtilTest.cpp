/*
 * Checks the general helpers: JSON payload bytes, avatar references, default hosts, currency
 * texts, Base64 and MD5. The avatar test uses the shell fixture because it sets a template in the
 * shared game configuration; the others call their helpers directly. Expected addresses are built
 * from the same settings that the helpers use, so they hold when a host is overridden.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameConfigManager.h"
#include "app/Settings.h"
#include "app/Util.h"
#include "app/V2Utils.h"
#include "support/ShellFixture.h"

namespace {

// Takes exactly the characters of the text, so a payload with an extra zero byte at its end would
// differ in length.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

TEST(Util, PayloadIsCompactUtf8WithoutATerminator) {
    json::Document doc;
    ASSERT_TRUE(json::parse(R"({ "evt" : "undo" })", doc));
    EXPECT_EQ(Util::getUTF8bytes(doc), bytesOf(R"({"evt":"undo"})"));
    ASSERT_TRUE(json::parse("{}", doc));
    EXPECT_EQ(Util::getUTF8bytes(doc), bytesOf("{}"));
    ASSERT_TRUE(json::parse(R"({"name":"say \"hi\" é"})", doc));
    EXPECT_EQ(Util::getUTF8bytes(doc), bytesOf("{\"name\":\"say \\\"hi\\\" \xC3\xA9\"}"));
}

TEST_F(ShellTest, AvatarReferencesFollowTheirNumber) {
    GameConfigManager::getInstance()->avatarUrlTemplate = "https://pics.invalid/%avaNO%.png";
    // From 2001 on the result is a bare number, one higher than the part above 2000: 2001 gives
    // "2" and 2003 gives "4".
    EXPECT_EQ(Util::buildAvatar(2001), "2");
    EXPECT_EQ(Util::buildAvatar(2003), "4");
    EXPECT_EQ(Util::buildAvatar(7), "https://pics.invalid/7.png");
    EXPECT_EQ(Util::buildAvatar("abc", 5), "https://pics.invalid/5.png");
    // With -1 the name decides the address. With 5 the same name is ignored and the number goes
    // into the template.
    EXPECT_EQ(Util::buildAvatar("abc", -1),
              Settings::avatarBaseUrl() + "avatar_files/5/3/f/9/abc_160_2.jpg");
    EXPECT_EQ(Util::buildAvatar("fb.12345", 5),
              Settings::graphBaseUrl() + "v2.4/12345/picture?width=200&height=200&redirect=true");
    // For an "fb." name, 5 leads to the graph address, but 1005 leads to the template with 1000
    // taken off.
    EXPECT_EQ(Util::buildAvatar("fb.12345", 1005), "https://pics.invalid/5.png");
    // An outside text stays one path segment.
    EXPECT_EQ(Util::buildAvatar("../../x?y", 1500),
              Settings::avatarBaseUrl() + "avatar_files/5/3/f/9/..%2F..%2Fx%3Fy_160_2.jpg");
}

TEST(Util, HostsAreSettingsUnderTheReservedDomainByDefault) {
    for (const std::string& url :
         {Settings::linksUrl(), Settings::registerUrl(), Settings::updateInfoUrl(),
          Settings::avatarBaseUrl(), Settings::graphBaseUrl()}) {
        if (url.find("127.0.0.1") != std::string::npos) continue;  // overridden for a test run
        EXPECT_NE(url.find(".invalid/"), std::string::npos) << url;
    }
    // Passes if the key is empty or its environment variable is set, so a key built into the
    // program would fail.
    EXPECT_TRUE(Settings::clientKey().empty() || std::getenv(Settings::kClientKeyVar));
}

TEST(Util, CurrencyTexts) {
    // A negative amount is shown as zero.
    EXPECT_EQ(Util::formatCurrency(-5, true), "$0");
    EXPECT_EQ(Util::formatCurrency(999, false), "999");
    // 1500 divided by 1000 is written with six decimals, trailing zeros included. The "$" is added
    // only when the flag is true.
    EXPECT_EQ(Util::formatCurrency(1500, false), "1.500000K");
    EXPECT_EQ(Util::formatCurrency(2500000, true), "$2.500000M");
    EXPECT_EQ(Util::formatCurrency(2000000000, false), "....");
}

TEST(Util, Base64RoundTripsAndStopsAtTheFirstForeignCharacter) {
    // Lengths 0 to 6 cover every remainder of three, and so each amount of padding. The last text
    // needs its explicit length, because its first byte is zero and would otherwise end it.
    const std::string cases[] = {"",     "f",     "fo",     "foo",
                                 "foob", "fooba", "foobar", std::string("\0\xff\x10", 3)};
    for (const std::string& text : cases) {
        const std::string encoded =
            Util::base64_encode(reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<unsigned int>(text.size()));
        EXPECT_EQ(encoded.size() % 4, 0u) << text;
        EXPECT_EQ(Util::base64_decode(encoded), text);
    }
    EXPECT_EQ(Util::base64_encode(reinterpret_cast<const unsigned char*>("foobar"), 6), "Zm9vYmFy");
    // The padding sign ends decoding as well, even in the middle, so the valid characters after it
    // are dropped.
    EXPECT_EQ(Util::base64_decode("Zm9v=YmFy"), "foo");
    EXPECT_EQ(Util::base64_decode("Zm9v!YmFy"), "foo");
    EXPECT_EQ(Util::base64_decode("Zm9vY"), "foo");  // a lone last character carries nothing
    EXPECT_TRUE(Util::is_base64('+'));
    EXPECT_FALSE(Util::is_base64('='));
}

TEST(Util, Md5DigestsAreLowerCaseHex) {
    // Each byte gives two digits with its leading zero kept, as in the "00" and "04" here, so the
    // text is 32 characters long.
    EXPECT_EQ(V2Utils::stringToMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(V2Utils::stringToMd5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

/*
 * Passes links to the application, hashes text and forwards analytics records, while the remaining
 * hooks return at once without any effect. Records travel from sendLogEvent to a single
 * process-wide receiver, which setLogEventReceiver replaces.
 */
#include "app/V2Utils.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

#include "scene/Application.h"

namespace {

// The function-local static is built on first use, so a receiver can be set even while other
// globals are still being initialised.
V2Utils::LogEventReceiver& logEventReceiver() {
    static V2Utils::LogEventReceiver receiver;
    return receiver;
}

}  // namespace

void V2Utils::openURL(const std::string& url) {
    if (auto* application = stage::Application::getInstance()) application->openURL(url);
}

std::string V2Utils::stringToMd5(std::string s) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; any other result gives an empty text. An empty input still
    // has a full 32-digit digest.
    if (EVP_Digest(s.data(), s.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) return {};
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // Room for two digits and the terminating zero; the width of 02 keeps leading zeros, so
        // byte 10 becomes "0a".
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

void V2Utils::onFacebookLogin() {}
void V2Utils::onFacebookShare() {}
void V2Utils::onFacebookFanpage() {}
void V2Utils::onFacebookGroup() {}
void V2Utils::captureScreenshot(const std::string&) {}
void V2Utils::onFacebookInvite(const std::string&) {}
void V2Utils::onRate() {}
void V2Utils::onFeedback() {}
void V2Utils::initOneSignal(const std::string&) {}
void V2Utils::sendTagOneSignal(const std::string&, const std::string&) {}
void V2Utils::getFriendInfo(const std::string&) {}
void V2Utils::sendInviteFriend(const std::vector<std::string>&) {}
void V2Utils::playVoiceChat(const std::string&) {}
void V2Utils::startRecord() {}
void V2Utils::stopRecord() {}
void V2Utils::sendShareRefrenceCode(const std::string&) {}
void V2Utils::showVideo() {}
void V2Utils::updateApp() {}
void V2Utils::onCall(const std::string&) {}

void V2Utils::sendLogEvent(const std::vector<std::string>& record) {
    // Calling an empty std::function throws, hence the test first.
    if (const auto& receiver = logEventReceiver()) receiver(record);
}

void V2Utils::setLogEventReceiver(LogEventReceiver receiver) {
    logEventReceiver() = std::move(receiver);
}

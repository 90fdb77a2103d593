/*
 * Fetches the start-up configuration in three requests, each built from the reply before it: the
 * links document, the registration, then the update info. Each reply passes through receive(),
 * which stores it if it parses and then continues with the stored text, so a failed request falls
 * back on the last good reply. The address of the third request is kept in updateInfoUrl from the
 * first step on. With applyStored set, only the stored update info is handled and the chain sends
 * nothing.
 */
#include "app/LoadingGame.h"

#include <exception>

#include "app/GameConfigManager.h"
#include "app/Json.h"
#include "app/Settings.h"
#include "app/StoreKeys.h"
#include "app/StringUtil.h"
#include "services/HttpClient.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace {

constexpr const char* kRegisterUrlMember = "url_dis_register";
constexpr const char* kUpdateInfoUrlMember = "url_dis_get_update_info";
constexpr int kOperatorId = 3000;
constexpr const char* kOperatingSystem = "Android_quobe";
constexpr const char* kPublisher = "quobe_android_v2_official";

// A null response, a failed transfer and any status outside 200 to 299 all count as not received.
bool received(const stage::HttpResponse* response) {
    return response && response->succeeded && response->statusCode >= 200 &&
           response->statusCode < 300;
}

}  // namespace

// The texts and continuation of one response handler.
struct LoadingGame::Step {
    // The getConfig functions fill these fields by position, so their order must not change on its
    // own.
    const char* storedKey;
    const char* failureLog;
    const char* parseErrorPrefix;
    const char* emptyBodyLog;
    const char* doneLog;
    void (LoadingGame::*next)(const std::string&);
};

LoadingGame::LoadingGame() : linksUrl(Settings::linksUrl()) {}

LoadingGame* LoadingGame::create() {
    auto* loader = stage::make<LoadingGame>();
    if (!loader) return nullptr;
    // The loader answers requests for the rest of the process, so it keeps
    // itself alive instead of relying on its creator.
    loader->retain();
    return loader;
}

// Builds a document with the two address members that handleConfig_1 reads, filled from Settings.
std::string LoadingGame::defaultLinksDocument() {
    json::Document doc;
    doc.SetObject();
    auto& allocator = doc.GetAllocator();
    doc.AddMember("url_dis_register", json::stringValue(Settings::registerUrl(), allocator),
                  allocator);
    doc.AddMember("url_dis_get_update_info",
                  json::stringValue(Settings::updateInfoUrl(), allocator), allocator);
    doc.AddMember("screen_name", "login", allocator);
    return json::write(doc);
}

std::string LoadingGame::defaultRegistrationReply() {
    // The id is a JSON string on purpose to suit handleConfig_2: json::getString does not convert
    // numbers, so {"id":2700} would read as empty.
    return R"({"id":"2700"})";
}

std::string LoadingGame::defaultUpdateInfo() {
    return R"({"update":false})";
}

// Replaces the first occurrence only: "a/%dis_id%/b" with "2700" becomes "a/2700/b". An empty
// `from` is refused because find() would match it at position 0 and `to` would be inserted there.
bool LoadingGame::replace(std::string& str, const std::string& from, const std::string& to) {
    const std::size_t at = str.find(from);
    if (from.empty() || at == std::string::npos) return false;
    str.replace(at, from.size(), to);
    return true;
}

void LoadingGame::startLoading(bool applyStored) {
    const bool connected = GameConfigManager::getInstance()->checkInternetConnection();
    stage::log("Game Connect %s", connected ? "true" : "false");
    // Without a connection neither path runs, not even the one that needs only stored data.
    if (!connected) return;
    if (applyStored) {
        loadDefaultConfig();
    } else {
        getConfig_0();
    }
}

void LoadingGame::loadDefaultConfig() {
    handleConfig_3(
        stage::UserDefault::getInstance().getStringForKey(store_keys::kConfigUpdateInfo, ""));
}

// Sends one request and routes its answer to `handler`, a member function of this class. The
// callback holds the loader weakly, so a pending request does not keep it alive.
void LoadingGame::request(bool post, const std::string& url, const std::string& body,
                          void (LoadingGame::*handler)(const stage::HttpResponse*)) {
    stage::HttpRequest request;
    request.method = post ? stage::HttpMethod::post : stage::HttpMethod::get;
    request.url = url;
    request.tag = url;
    request.body = body;
    // A loader that a later sign-in has replaced is gone when its answer
    // comes, and the answer is dropped.
    request.onResponse = [self = stage::WeakPtr<LoadingGame>(this),
                          handler](const stage::HttpResponse& response) {
        if (auto* loader = self.get()) (loader->*handler)(&response);
    };
    stage::HttpClient::getInstance().send(std::move(request));
}

void LoadingGame::getConfig_0() {
    try {
        request(false, linksUrl, {}, &LoadingGame::getConfig_1);
    } catch (const std::exception& e) {
        stage::log("ex: %s", e.what());
    }
}

// Common part of the three response handlers. Exceptions, including the ones json throws for a
// failed precondition, end here as a log line, and the chain stops at that step.
void LoadingGame::receive(const Step& step, const stage::HttpResponse* response) {
    try {
        auto& store = stage::UserDefault::getInstance();
        if (!received(response)) {
            stage::log("%s", step.failureLog);
        } else if (response->body.empty()) {
            stage::log("%s", step.emptyBodyLog);
        } else {
            json::Document doc;
            // This parse only tests the text; the next step parses it again. A reply that does not
            // parse is logged and not stored, so it cannot overwrite the last good one.
            if (!json::parse(response->body, doc)) {
                stage::log("doc config error");
                stage::log("%s%s", step.parseErrorPrefix, response->body.c_str());
            } else {
                store.setStringForKey(step.storedKey, response->body);
            }
        }
        (this->*step.next)(store.getStringForKey(step.storedKey, ""));
        stage::log("%s", step.doneLog);
    } catch (const std::exception& e) {
        stage::log("ex: %s", e.what());
    }
}

void LoadingGame::getConfig_1(const stage::HttpResponse* response) {
    static constexpr Step kStep{store_keys::kConfigLinks,
                                "Load fail config1",
                                "cf_1: ",
                                "Load success data config_1 ra null",
                                "Load config 1 done",
                                &LoadingGame::handleConfig_1};
    receive(kStep, response);
}

void LoadingGame::getConfig_2(const stage::HttpResponse* response) {
    static constexpr Step kStep{
        store_keys::kConfigRegistration,      "Load fail config2",  "cf_2: ",
        "Load success data config_2 ra null", "Load config 2 done", &LoadingGame::handleConfig_2};
    receive(kStep, response);
}

void LoadingGame::getConfig_3(const stage::HttpResponse* response) {
    static constexpr Step kStep{
        store_keys::kConfigUpdateInfo,        "Load fail config3",  "cf_3: ",
        "Load success data config_3 ra null", "Load config 3 done", &LoadingGame::handleConfig_3};
    receive(kStep, response);
}

void LoadingGame::handleConfig_1(const std::string& text) {
    json::Document doc;
    // The result needs no test: a text that does not parse leaves `doc` null, and both addresses
    // then read as empty.
    json::parse(text, doc);
    stage::log("======Config:   %s", text.c_str());
    const std::string registerUrl = json::getString(doc, kRegisterUrlMember);
    // Must be set before the registration request is sent, because handleConfig_2 builds its
    // address from it.
    updateInfoUrl = json::getString(doc, kUpdateInfoUrlMember);
    stage::UserDefault::getInstance().setStringForKey(store_keys::kRegisterUrl, registerUrl);

    const auto* config = GameConfigManager::getInstance();
    json::Document body;
    body.SetObject();
    auto& allocator = body.GetAllocator();
    // JavaCall::handlerCallC stores the package id and version on events 16 and 17; the body
    // carries whatever they hold at this moment.
    body.AddMember("bundleID", json::stringValue(config->packageId, allocator), allocator);
    body.AddMember("version", json::stringValue(config->appVersion, allocator), allocator);
    body.AddMember("operatorID", kOperatorId, allocator);
    // StringRef stores the pointer without copying, which is fine for constants that outlive
    // `body`. The config texts above are copied instead.
    body.AddMember("os", rapidjson::StringRef(kOperatingSystem), allocator);
    body.AddMember("publisher", rapidjson::StringRef(kPublisher), allocator);
    request(true, registerUrl, json::write(body), &LoadingGame::getConfig_2);
}

void LoadingGame::handleConfig_2(const std::string& text) {
    stage::log("result config2 %s", text.c_str());
    stage::log("========handleConfig_2: %s", text.c_str());
    json::Document doc;
    json::parse(text, doc);
    auto* config = GameConfigManager::getInstance();
    stage::log("======device Id =      %s ", config->deviceId.c_str());
    // Set before the address is built, which needs it below. A reply without a text id leaves it
    // empty.
    config->distributionId = json::getString(doc, "id");

    // Works on a copy, so updateInfoUrl keeps its placeholders. A placeholder that the address
    // lacks is simply skipped, as replace() then changes nothing.
    std::string url = updateInfoUrl;
    replace(url, "%dis_id%", StringUtil::pathSegment(config->distributionId));
    replace(url, "%dev_id%", StringUtil::pathSegment(config->deviceId));
    stage::log("url url_dis_get_update_info %s", url.c_str());
    request(false, url, {}, &LoadingGame::getConfig_3);
}

// Both ways in meet here: the reply to the third request, and the stored text that
// loadDefaultConfig passes directly. No further request follows.
void LoadingGame::handleConfig_3(const std::string& text) {
    stage::log("result config3 %s", text.c_str());
    json::Document doc;
    json::parse(text, doc);
}

// The remote configuration chain that runs once shortly after start: the
// links document, the registration of the installation and its update
// information, each fetched over HTTP, stored when it arrives whole and
// parses, and continued from the stored copy, so a failed step falls back to
// the last good reply and the chain always runs to its end. Lives for the
// whole process; main thread only (the requests run on the HTTP worker).
#pragma once

#include <string>

#include "scene/Node.h"

namespace stage {
struct HttpResponse;
}

class LoadingGame : public stage::Node {
  public:
    // The links are fetched from the configured address however the loader
    // is made.
    LoadingGame();
    static LoadingGame* create();
    bool init() override { return true; }

    // Starts the chain with the links request, or with `applyStored`, applies
    // the stored update information alone.
    void startLoading(bool applyStored);
    void loadDefaultConfig();
    void getConfig_0();

    void getConfig_1(const stage::HttpResponse* response);
    void getConfig_2(const stage::HttpResponse* response);
    void getConfig_3(const stage::HttpResponse* response);

    void handleConfig_1(const std::string& text);
    void handleConfig_2(const std::string& text);
    void handleConfig_3(const std::string& text);

    // Replaces the first `from` in `str`; false (str unchanged) when absent.
    static bool replace(std::string& str, const std::string& from, const std::string& to);

    // The first-run documents of the three steps.
    static std::string defaultLinksDocument();
    static std::string defaultRegistrationReply();
    static std::string defaultUpdateInfo();

    std::string updateInfoUrl;
    std::string linksUrl;

  private:
    struct Step;
    void receive(const Step& step, const stage::HttpResponse* response);
    void request(bool post, const std::string& url, const std::string& body,
                 void (LoadingGame::*handler)(const stage::HttpResponse*));
};

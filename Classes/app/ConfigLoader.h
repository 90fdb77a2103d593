// The localised texts: the document of the chosen language (stored, or else
// the packaged one) and the packaged document as the fallback, loaded once at
// launch. Created on first use, never destroyed; main thread only. A
// scene-graph node by kind, like the other app-wide holders, though it never
// joins a scene.
#pragma once

#include <string>

#include "app/Json.h"
#include "scene/Node.h"

class ConfigLoader : public stage::Node {
  public:
    static constexpr const char* kPackagedTexts = "config/text_en.json";

    static ConfigLoader* getInstance();

    void loadLookupData();

    // The text of `key`: from the chosen document, else from the packaged
    // one; a key the packaged document lacks gives a text that names it, and
    // with no packaged document the text is empty.
    static std::string CFS(const std::string& key);

    json::Document mainDocument;
    json::Document defaultDocument;

  private:
    ConfigLoader() = default;
    std::string lookUp(const std::string& key) const;
};

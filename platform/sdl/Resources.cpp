#include "sdl/Resources.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <list>
#include <optional>
#include <set>
#include <sstream>

#include "scene/Utf8.h"
#include "sdl/Backend.h"
#include "services/Files.h"
#include "services/Log.h"

namespace stage::backend {
namespace {

// A least-recently-used cache of owned SDL objects.
template <class Key, class Value>
class Lru {
  public:
    Lru(std::size_t bound, void (*destroy)(Value*)) : bound_(bound), destroy_(destroy) {}
    ~Lru() { clear(); }
    Lru(const Lru&) = delete;
    Lru& operator=(const Lru&) = delete;

    Value* find(const Key& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }
    void put(const Key& key, Value* value) {
        order_.emplace_front(key, value);
        index_[key] = order_.begin();
        while (order_.size() > bound_) {
            destroy_(order_.back().second);
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }
    std::size_t size() const { return order_.size(); }
    void erase(const Key& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return;
        destroy_(it->second->second);
        order_.erase(it->second);
        index_.erase(it);
    }
    void clear() {
        for (auto& [key, value] : order_) destroy_(value);
        order_.clear();
        index_.clear();
    }

  private:
    using Item = std::pair<Key, Value*>;
    std::size_t bound_;
    void (*destroy_)(Value*);
    std::list<Item> order_;
    std::map<Key, typename std::list<Item>::iterator> index_;
};

Lru<std::string, SDL_Surface>& images() {
    static Lru<std::string, SDL_Surface> cache(kMaxCachedImages, SDL_FreeSurface);
    return cache;
}

Lru<std::pair<std::string, int>, TTF_Font>& fonts() {
    static Lru<std::pair<std::string, int>, TTF_Font> cache(kMaxCachedFonts, TTF_CloseFont);
    return cache;
}

std::map<std::string, BitmapFont>& bitmapFonts() {
    static std::map<std::string, BitmapFont> cache;
    return cache;
}

// Each missing file is named once in the log.
void reportMissing(const std::string& what, const std::string& file) {
    static std::set<std::string> reported;
    if (reported.insert(file).second) stage::log("missing %s: %s", what.c_str(), file.c_str());
}

std::map<std::string, Size>& sizes() {
    static std::map<std::string, Size> cache;
    return cache;
}

// The value of key=... in one line of a .fnt description.
std::string field(const std::string& line, const std::string& key) {
    const std::string probe = " " + key + "=";
    auto at = (" " + line).find(probe);
    if (at == std::string::npos) return {};
    at += probe.size() - 1;
    if (at < line.size() && line[at] == '"') {
        const auto end = line.find('"', at + 1);
        return line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    const auto end = line.find(' ', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

float number(const std::string& line, const std::string& key) {
    const std::string text = field(line, key);
    return text.empty() ? 0.0f : std::strtof(text.c_str(), nullptr);
}

#ifdef __GLIBC__
constexpr int kOwnMappingBytes = 256 * 1024;
#endif
// A side longer than this in a PNG header is not believed without decoding.
constexpr std::uint32_t kLargestSide = 1 << 16;

// The width and height in a PNG file's header, read without decoding the
// picture; none when the file is not a PNG.
std::optional<Size> pngSize(const std::string& path) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    if (std::memcmp(head, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const auto word = [&head](int at) {
        return static_cast<std::uint32_t>(head[at]) << 24 |
               static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 |
               static_cast<std::uint32_t>(head[at + 3]);
    };
    const std::uint32_t width = word(16);
    const std::uint32_t height = word(20);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return Size(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace

void startWithoutDisplay() {
    static bool started = false;
    if (started) return;
    started = true;
#ifdef __GLIBC__
    // Picture and text pixels come and go in blocks of up to a few megabytes.
    // Left to itself, the C library keeps such blocks in its heap once the
    // first one has been freed, and there they leave holes that a long
    // session never gives back; with a fixed threshold each block has a
    // mapping of its own, returned to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) stage::log("fonts unavailable: %s", TTF_GetError());
}

SDL_Surface* imageSurface(const std::string& file) {
    startWithoutDisplay();
    if (SDL_Surface* cached = images().find(file)) return cached;
    const std::string path = fullPathForPackagedFile(file);
    SDL_Surface* loaded = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!loaded) {
        reportMissing("picture", file);
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return nullptr;
    images().put(file, converted);
    return converted;
}

Size imageSize(const std::string& file) {
    const auto it = sizes().find(file);
    if (it != sizes().end()) return it->second;
    // A PNG's size is in its header, so the picture is decoded when it is
    // first drawn and not before: one that is never drawn (a button's pressed
    // look, say) costs no memory.
    std::optional<Size> size;
    if (!images().find(file)) {
        if (const std::string path = fullPathForPackagedFile(file); !path.empty())
            size = pngSize(path);
    }
    if (!size) {
        if (SDL_Surface* surface = imageSurface(file))
            size = Size(static_cast<float>(surface->w), static_cast<float>(surface->h));
    }
    // A missing picture is asked for again next time, in case it appears.
    if (size) sizes()[file] = *size;
    return size.value_or(Size());
}

void releaseImage(const std::string& file) {
    images().erase(file);
}

namespace {

// Fonts are kept by file and size in 1/72 pixel: the size is set as one point
// at that many dots per inch, so fractional pixel sizes are exact.
TTF_Font* fontInUnits(const std::string& file, int units) {
    startWithoutDisplay();
    units = std::max(units, 72);
    const auto key = std::make_pair(file, units);
    if (TTF_Font* cached = fonts().find(key)) return cached;
    const std::string path = fullPathForPackagedFile(file);
    TTF_Font* opened = nullptr;
    if (!path.empty()) {
        const auto dpi = static_cast<unsigned>(units);
        opened = units % 72 == 0 ? TTF_OpenFont(path.c_str(), units / 72)
                                 : TTF_OpenFontDPI(path.c_str(), 1, dpi, dpi);
    }
    if (!opened) {
        reportMissing("font", file);
        return nullptr;
    }
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    fonts().put(key, opened);
    return opened;
}

}  // namespace

TTF_Font* font(const std::string& file, int pixels) {
    return fontInUnits(file, std::max(pixels, 1) * 72);
}

TTF_Font* fontAt(const std::string& file, float pixels) {
    return fontInUnits(file, static_cast<int>(std::lround(pixels * 72)));
}

const BitmapFont* bitmapFont(const std::string& fntFile) {
    const auto it = bitmapFonts().find(fntFile);
    if (it != bitmapFonts().end()) return &it->second;
    const std::string text = readPackagedText(fntFile);
    if (text.empty()) {
        reportMissing("bitmap font", fntFile);
        return nullptr;
    }
    const auto slash = fntFile.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
    BitmapFont parsed;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("common ", 0) == 0) {
            parsed.lineHeight = number(line, "lineHeight");
            parsed.base = number(line, "base");
        } else if (line.rfind("page ", 0) == 0) {
            const auto id = static_cast<std::size_t>(number(line, "id"));
            if (parsed.pages.size() <= id) parsed.pages.resize(id + 1);
            parsed.pages[id] = folder + field(line, "file");
        } else if (line.rfind("char ", 0) == 0) {
            BitmapGlyph g;
            g.source = Rect(number(line, "x"), number(line, "y"), number(line, "width"),
                            number(line, "height"));
            g.offset = Vec2(number(line, "xoffset"), number(line, "yoffset"));
            g.advance = number(line, "xadvance");
            g.page = static_cast<int>(number(line, "page"));
            parsed.glyphs[static_cast<char32_t>(number(line, "id"))] = g;
        }
    }
    if (parsed.glyphs.empty() || parsed.pages.empty()) {
        stage::log("unreadable bitmap font: %s", fntFile.c_str());
        return nullptr;
    }
    return &(bitmapFonts()[fntFile] = std::move(parsed));
}

std::size_t cachedImageCount() {
    return images().size();
}
std::size_t cachedFontCount() {
    return fonts().size();
}

void dropCaches() {
    images().clear();
    fonts().clear();
    sizes().clear();
    bitmapFonts().clear();
}

}  // namespace stage::backend

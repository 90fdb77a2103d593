#pragma once

// A tappable picture with an optional title, a pressed picture and a disabled
// look. With nine-slice on it can take any size without distorting its
// corners. Its title fades with it unless cascading is turned off; other
// children follow its opacity only where cascading is turned on.
// Main thread only.

#include <string>

#include "widgets/Widget.h"

namespace stage {

class Label;

class Button : public Widget {
  public:
    // Images are packaged files; an empty name means none (pressed falls back to
    // normal; disabled falls back to a greyed normal).
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");
    static Button* create();
    bool init() override;
    bool initWithImages(const std::string& normal, const std::string& pressed,
                        const std::string& disabled);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = "");
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);

    void setScale9Enabled(bool on);
    // A size given here stays; otherwise the button takes its picture's size.
    void setContentSize(const Size& size) override;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // The title label (created on first use), centred on the button.
    Label* getTitleLabel();

    // Pressing zooms the picture by the zoom scale (0.1 = 10 % larger).
    void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }

    void setCascadeOpacityEnabled(bool on) override;
    void draw(DrawContext& context, const Affine& world) override;

  protected:
    void onPressStateChanged() override;
    bool passesOpacityTo(const Node* child) const override;

  private:
    void centreTitle();

    std::string normal_;
    std::string pressed_;
    std::string disabled_;
    Size normalSize_;
    Rect capInsets_;
    Label* title_ = nullptr;
    std::string titleFont_;
    float titleFontSize_ = 14;
    float zoomScale_ = 0.1f;
    bool scale9_ = false;
    bool customSize_ = false;
    bool zoomOnPress_ = false;
    bool titleOpacityOff_ = false;
};

}  // namespace stage

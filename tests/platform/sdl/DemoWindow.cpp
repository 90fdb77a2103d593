// A small scene in a real window: a nine-slice panel, text with outline,
// shadow and wrapping, a button with a title, a scrolling list and an edit box.
// With --shot PATH it saves the window as a PNG after a second and ends; with
// --ready PATH it writes that file once the first frame is drawn; with --taps
// PATH each tap on the button adds a line to that file.

#include <unistd.h>
#include <cstdio>

#include <cstring>
#include <fstream>
#include <string>

#include "../scene/TestPictures.h"
#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/NineSliceSprite.h"
#include "scene/Scene.h"
#include "services/Files.h"
#include "widgets/Button.h"
#include "widgets/EditBox.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace {

using namespace stage;

constexpr const char* kFont = "fonts/demo.ttf";

void writeDemoFiles(const std::string& root) {
    using testing::Rgb;
    // A frame with dark 12-pixel corners and a light middle: stretched whole it
    // would smear the corners, cut in nine they stay square.
    testing::writePicture(root + "/img/panel.bmp", 36, 36, [](int x, int y) {
        // Corners lie in two edge bands at once, so corner is tested first. Pixel (5, 20) is in
        // the left band only and gets the middle tone; (5, 5) gets the dark one.
        const bool edge = x < 12 || x >= 24 || y < 12 || y >= 24;
        const bool corner = (x < 12 || x >= 24) && (y < 12 || y >= 24);
        return corner ? Rgb{120, 60, 20} : edge ? Rgb{200, 140, 60} : Rgb{250, 235, 200};
    });
    testing::writePicture(root + "/img/button.bmp", 36, 36, [](int x, int y) {
        const bool edge = x < 6 || x >= 30 || y < 6 || y >= 30;
        return edge ? Rgb{140, 20, 20} : Rgb{220, 60, 50};
    });
    const char* face = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
    std::filesystem::create_directories(root + "/fonts");
    // With an error code, copy_file reports a missing font there instead of throwing, so the demo
    // still starts.
    std::error_code error;
    std::filesystem::copy_file(face, root + "/" + kFont,
                               std::filesystem::copy_options::overwrite_existing, error);
}

// Builds the scene at launch, then works through timers and the button's listener. An empty path
// turns its option off. The callbacks hold this, so the object must outlive the run, as it does in
// main.
class Demo : public Application {
  public:
    Demo(std::string shot, std::string ready, std::string taps)
        : shot_(std::move(shot)), ready_(std::move(ready)), taps_(std::move(taps)) {}

    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        // The design width stays 720 while the visible height follows the window's shape, so the
        // panel and button hang from v.height and the list and edit box stand on the bottom.
        director->getOpenGLView()->setDesignResolutionSize(720, 1280,
                                                           ResolutionPolicy::FIXED_WIDTH);
        const Size v = director->getVisibleSize();
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(30, 60, 45, 255)));

        NineSliceSprite* panel = NineSliceSprite::create("img/panel.bmp");
        panel->setContentSize(Size(600, 300));
        panel->setPosition(v.width / 2, v.height - 250);
        scene->addChild(panel, 1);

        Label* title = Label::createWithTTF("Velkor Chess", kFont, 64);
        title->enableOutline(Color4B(0, 0, 0, 255), 3);
        title->setPosition(300, 230);
        panel->addChild(title);
        Label* body = Label::createWithTTF(
            "Text is drawn at the window's own pixel scale, so it stays sharp at any size, "
            "and long lines wrap inside their width.",
            kFont, 28, Size(), TextHAlignment::CENTER);
        body->setMaxLineWidth(520);
        body->setTextColor(Color4B(60, 30, 10, 255));
        body->setPosition(300, 110);
        panel->addChild(body);

        Button* button = Button::create("img/button.bmp");
        button->setScale9Enabled(true);
        button->setContentSize(Size(300, 90));
        button->setTitleFontName(kFont);
        button->setTitleFontSize(40);
        button->setTitleText("Play");
        button->setPosition(v.width / 2, v.height - 500);
        button->setPressedActionEnabled(true);
        button->addClickEventListener([this](Ref*) {
            // Opened to append and closed within this statement, so each tap is on file as its own
            // line by the time the callback returns.
            if (!taps_.empty()) std::ofstream(taps_, std::ios::app) << "Play\n";
        });
        scene->addChild(button, 1);

        ListView* list = ListView::create();
        list->setContentSize(Size(600, 360));
        // Centres the 600 wide list by its left edge: (720 - 600) / 2 = 60.
        list->setPosition((v.width - 600) / 2, 200);
        list->setItemsMargin(10);
        // Twelve rows of 80 with eleven gaps of 10 make 1070, well over the list's 360, so there
        // is something to scroll.
        for (int i = 1; i <= 12; ++i) {
            Layout* row = Layout::create();
            row->setContentSize(Size(600, 80));
            row->setBackGroundColor(i % 2 ? Color3B(70, 110, 90) : Color3B(60, 95, 80));
            Label* text = Label::createWithTTF("Saved game " + std::to_string(i), kFont, 32);
            text->enableShadow(Color4B(0, 0, 0, 200), Vec2(2, -2));
            text->setPosition(300, 40);
            row->addChild(text);
            list->pushBackCustomItem(row);
        }
        scene->addChild(list, 1);

        EditBox* edit = EditBox::create(Size(500, 70), NineSliceSprite::create("img/panel.bmp"));
        edit->setFont(kFont, 34);
        edit->setFontColor(Color3B(40, 20, 10));
        edit->setPlaceHolder("Your name");
        edit->setPlaceholderFont(kFont, 30);
        edit->setMaxLength(18);
        edit->setPosition(v.width / 2, 120);
        scene->addChild(edit, 1);

        director->runWithScene(scene);
        // A timer counts only in a running scene, so the file appears once the loop is making
        // frames, and a waiting script can start then.
        scene->scheduleOnce([this](float) { markReady(); }, 0.1f, "ready");
        if (!shot_.empty()) {
            scene->scheduleOnce(
                [this](float) {
                    // Draws once more right before the capture, since the loop leaves out frames
                    // in which nothing changed.
                    Director::getInstance()->getOpenGLView()->render();
                    const bool saved =
                        Director::getInstance()->getOpenGLView()->saveScreenshot(shot_);
                    // A failed save is only reported on stderr; quit() follows either way, so the
                    // sign of success is the picture itself.
                    if (!saved) std::fprintf(stderr, "demo: no screenshot\n");
                    quit();
                },
                1.0f, "shot");
        }
        return true;
    }
    // Stops game time too, so the timers, the one for the picture included, wait until the demo is
    // back in front.
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }

  private:
    void markReady() {
        if (!ready_.empty()) std::ofstream(ready_) << "ready\n";
    }

    std::string shot_;
    std::string ready_;
    std::string taps_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string shot;
    std::string ready;
    std::string taps;
    // The bound makes sure an option has a value after it, so a trailing --shot is ignored. The
    // ++i in each branch steps over the value, which is then never taken for an option. Other
    // words are skipped, and a repeated option keeps its last value.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--shot") == 0)
            shot = argv[++i];
        else if (std::strcmp(argv[i], "--ready") == 0)
            ready = argv[++i];
        else if (std::strcmp(argv[i], "--taps") == 0)
            taps = argv[++i];
    }
    // The process id keeps demos that run side by side out of each other's folder, which is
    // deleted at the end.
    const std::string root =
        (std::filesystem::temp_directory_path() / ("velkor-demo-" + std::to_string(getpid())))
            .string();
    // Files first, then the root, then the run: the scene loads its pictures and font by paths
    // under that root.
    writeDemoFiles(root);
    setPackagedRoot(root);
    Demo demo(shot, ready, taps);
    const int status = demo.run();
    std::filesystem::remove_all(root);
    return status;
}

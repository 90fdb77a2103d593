/*
 * Runs the program on SDL: it opens the display and the view, starts audio, lets the application
 * launch, and then loops until a quit event, a stop signal or the director ends it. Each pass
 * drains the SDL events into the director, matches text input to the editing box, advances the
 * director by the elapsed time and sleeps until the next frame or event. Start-up order matters,
 * because hints, audio choice and view must be in place before the steps that use them. A failed
 * start returns 1, an ended loop 0.
 */
#include "scene/Application.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "scene/AudioEngine.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/Backend.h"
#include "sdl/ViewBackend.h"
#include "services/Clock.h"
#include "services/MainThread.h"
#include "services/OpenUrl.h"
#include "services/SessionBus.h"

namespace stage {
namespace {

Application*& current() {
    static Application* app = nullptr;
    return app;
}

std::atomic<bool> stopRequested{false};

// Only sets a flag, because little else is allowed inside a signal handler; the main loop checks
// it and leaves in the normal way.
extern "C" void onStopSignal(int /*signal*/) {
    stopRequested = true;
}

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// SDL falls back to an invisible screen when there is no display; a game
// nobody can see is no run, unless that driver was asked for by name.
bool displayNamed() {
    return std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") ||
           std::getenv("WAYLAND_DISPLAY");
}

bool onRealDisplay() {
    // A driver requested through the environment is accepted whatever it is, including the
    // invisible ones rejected below.
    if (std::getenv("SDL_VIDEODRIVER")) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    return name != "offscreen" && name != "dummy" && name != "evdev" && name != "KMSDRM";
}

// The longest step the clock takes in one frame after a stall.
constexpr double kMaxFrameSeconds = 0.5;

// Remembers whether the left button is held: motion without it is no touch, and a release without
// a recorded press is ignored.
struct Pointer {
    bool down = false;
};

// Covers only the editing keys; typed characters arrive separately as SDL_TEXTINPUT events.
std::optional<EditKey> editKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return EditKey::BACKSPACE;
        case SDLK_DELETE:
            return EditKey::DELETE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return EditKey::RETURN;
        case SDLK_LEFT:
            return EditKey::LEFT;
        case SDLK_RIGHT:
            return EditKey::RIGHT;
        case SDLK_HOME:
            return EditKey::HOME;
        case SDLK_END:
            return EditKey::END;
        case SDLK_ESCAPE:
            return EditKey::ESCAPE;
        default:
            return std::nullopt;
    }
}

// Feeds one event to the director; false when the run should end.
bool handle(const SDL_Event& e, Application& app, GLView& view, Pointer& pointer,
            bool& background) {
    Director* director = Director::getInstance();
    auto world = [&view](float x, float y) {
        // Window coordinates to drawable pixels (they differ on high-density screens).
        const Size frame = view.getFrameSize();
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(view.backend().window, &ww, &wh);
        // In a window 800 units wide with 1600 drawable pixels, kx is 2 and x = 100 becomes pixel
        // 200. A window size of 0 falls back to a factor of 1 and avoids dividing by zero.
        const float kx = ww > 0 ? frame.width / static_cast<float>(ww) : 1;
        const float ky = wh > 0 ? frame.height / static_cast<float>(wh) : 1;
        return view.pixelToWorld(Vec2(x * kx, y * ky));
    };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag pairs the two callbacks: several window events may report one
                    // change, but the application hears of it once.
                    if (!background) {
                        background = true;
                        app.applicationDidEnterBackground();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (background) {
                        background = false;
                        app.applicationWillEnterForeground();
                    }
                    director->setNeedsRedraw();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                    view.frameResized();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a finger as a mouse with this special id; skipping it keeps one
            // finger from arriving as two touches.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer.down = true;
            director->touchBegan(
                0, world(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !pointer.down) break;
            director->touchMoved(
                0, world(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!pointer.down) break;
            pointer.down = false;
            director->touchEnded(
                0, world(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            // The turn is delivered at the pointer's current position, asked from SDL in window
            // coordinates.
            SDL_GetMouseState(&x, &y);
            director->mouseWheel(world(static_cast<float>(x), static_cast<float>(y)),
                                 e.wheel.preciseY);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0;
            int wh = 0;
            SDL_GetWindowSize(view.backend().window, &ww, &wh);
            // SDL gives finger positions as fractions of the window, so 0.5 across 800 units is
            // 400, which world() then scales like a mouse position.
            const Vec2 at =
                world(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            // Finger ids stay clear of the mouse's id 0.
            const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
            if (e.type == SDL_FINGERDOWN) director->touchBegan(id, at);
            if (e.type == SDL_FINGERMOTION) director->touchMoved(id, at);
            if (e.type == SDL_FINGERUP) director->touchEnded(id, at);
            break;
        }
        case SDL_TEXTINPUT:
            director->textInput(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (const auto key = editKey(e.key.keysym.sym)) director->keyPressed(*key);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

Application::Application() {
    // The most recently constructed application becomes the instance.
    current() = this;
}

Application::~Application() {
    // Clears the instance only if it is still this one, so a newer application stays registered.
    if (current() == this) current() = nullptr;
}

Application* Application::getInstance() {
    return current();
}

void Application::quit() {
    // Only tells the director to end; run() notices at its next loop check and does the shutdown.
    Director::getInstance()->end();
}

bool Application::openURL(const std::string& url) {
    return openUrl(url);
}

// Must be called on the thread that is to be the main one, since it registers the caller as such.
int Application::run() {
    setMainThread();
    installStopSignals();
    // The hints come before SDL_Init. This one keeps SDL from installing its own handlers for the
    // stop signals; the next two stop it from turning mouse events into touches and back.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL's video asks for the session bus (to keep the screen saver off).
    const bool named = displayNamed();
    // Stays -1 when no display is named, so SDL's video is not even tried in that case.
    int init = -1;
    if (named)
        withoutStartingASessionBus([&init] { init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); });
    if (!named || init != 0 || !onRealDisplay()) {
        // SDL's own error text is used only when starting video failed. If video did start but on
        // an invisible driver, there is no SDL error to show, so the fixed text is printed.
        std::fprintf(
            stderr, "velkor-chess: no display available (%s)\n",
            (!named || SDL_WasInit(SDL_INIT_VIDEO)) ? "no X11 or Wayland display" : SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // Comes before the view is created, because SDL applies GL attributes when it makes the
    // window.
    initGLContextAttrs();
    GLView* view = GLView::create(title_);
    if (!view) {
        std::fprintf(stderr, "velkor-chess: no display available (%s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    // Must precede the first getInstance(): the engine reads this choice once, in its constructor,
    // and would otherwise stay without a device.
    AudioEngine::useDevice(true);
    AudioEngine::getInstance();
    if (!applicationDidFinishLaunching()) {
        director->reset();
        SDL_Quit();
        return 1;
    }
    Pointer pointer;
    bool background = false;
    bool running = true;
    // Taken after launching, so loading time does not count towards the first frame.
    std::int64_t last = steadyMillis();
    while (running && !stopRequested && !director->isEnding()) {
        SDL_Event event;
        while (running && SDL_PollEvent(&event))
            running = handle(event, *this, *view, pointer, background);
        // Leaves at once instead of running another frame after a quit request.
        if (!running || stopRequested) break;
        const bool wantText = director->getEditingBox() != nullptr;
        // Compares the wanted state with SDL's, so text input is switched only when an editing box
        // opens or closes.
        if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) {
            if (wantText)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
        const std::int64_t now = steadyMillis();
        double dt = static_cast<double>(now - last) / 1000.0;
        // Moves on even while animation is stopped, so the first step after resuming does not
        // include the pause.
        last = now;
        // Time stands still while the loop is stopped.
        if (!director->isAnimating()) dt = 0;
        // A stall of 3 seconds advances the game by only 0.5, so animations do not leap ahead.
        director->mainLoop(static_cast<float>(std::min(dt, kMaxFrameSeconds)));
        const double interval = director->getAnimationInterval();
        const auto spent = static_cast<double>(steadyMillis() - now) / 1000.0;
        // With a 16 ms interval and 5 ms spent, 11 ms remain. A stopped loop still wakes every 50
        // ms to check for events and stop requests.
        const double wait = director->isAnimating() ? interval - spent : 0.05;
        // The null pointer leaves the event in the queue for the next pass; its arrival merely
        // ends the wait early.
        if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
    }
    // The process ends right after; other threads may still be busy, so nothing
    // waits for them here.
    AudioEngine::end();
    return 0;
}

}  // namespace stage

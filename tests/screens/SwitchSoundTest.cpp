// What the settings switches sound like, recorded as a speaker would play
// them: the audio device is opened on SDL's disk driver, which writes every
// sample the mixer makes to a file.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ScreensFixture.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "platform/services/TempDir.h"
#include "scene/AudioEngine.h"
#include "screens/SettingView.h"
#include "services/UserDefault.h"
#include "widgets/Button.h"
#include "widgets/CheckBox.h"

namespace {

// The device's format: 44100 frames a second of 16-bit stereo.
constexpr std::uintmax_t kBytesPerSecond = 44100 * 4;
// What the mixer may have made that the file does not show yet: the buffer
// of 1024 frames being mixed, the one being written and the file's own
// buffer, with one to spare.
constexpr std::uintmax_t kHeldBackBytes = 4 * 4096;

// The samples of a recording, and where in it something could be heard.
struct Recording {
    std::vector<std::int16_t> samples;

    // The loudest sample between two places in the file, in bytes.
    int peak(std::uintmax_t fromByte = 0, std::uintmax_t toByte = UINTMAX_MAX) const {
        int most = 0;
        const std::size_t to = std::min<std::uintmax_t>(toByte / 2, samples.size());
        for (std::size_t i = fromByte / 2; i < to; ++i)
            most = std::max(most, std::abs(static_cast<int>(samples[i])));
        return most;
    }
    // Seconds from the first to the last sample that is not silent.
    double audibleSeconds() const {
        std::size_t first = samples.size();
        std::size_t last = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (samples[i] == 0) continue;
            first = std::min(first, i);
            last = i;
        }
        return first > last ? 0 : static_cast<double>(last - first) / 2 / 44100;
    }
};

class SwitchSoundTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (driver) savedDriver_ = driver;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    void TearDown() override {
        stage::AudioEngine::end();
        stage::AudioEngine::useDevice(false);
        stage::AudioEngine::getInstance()->setRecording(true);
        if (savedDriver_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        }
        unsetenv("SDL_DISKAUDIOFILE");
        ScreensTest::TearDown();
    }

    SettingView* openSettings() {
        GameUIManager::getInstance()->showPopup(POPUP_SETTING);
        advance(1.5f);
        return dynamic_cast<SettingView*>(running()->getChildByTag(TAG_POPUP));
    }

    // Opens the device on the disk driver with the stored switches applied,
    // as the game starts with them.
    bool startDevice() {
        stage::AudioEngine::end();
        stage::AudioEngine::useDevice(true);
        if (!stage::AudioEngine::getInstance()->hasDevice()) return false;
        SoundManager::getInstance()->soundConfig();
        SoundManager::getInstance()->musicConfig();
        return true;
    }

    std::uintmax_t recordedBytes() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file_, error);
        return error ? 0 : size;
    }

    // Lets the device play on for `seconds` more. It plays in real time,
    // whatever the game's clock, so this waits for it.
    void playOn(double seconds) {
        const std::uintmax_t until =
            recordedBytes() + static_cast<std::uintmax_t>(seconds * kBytesPerSecond);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (recordedBytes() < until && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(recordedBytes(), until) << "the device stopped playing";
    }

    // Plays on long enough for a click to end, closes the device and reads
    // what it played.
    Recording finish() {
        playOn(0.4);
        stage::AudioEngine::end();
        stage::AudioEngine::useDevice(false);
        Recording recording;
        std::ifstream in(file_, std::ios::binary);
        std::int16_t sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
            recording.samples.push_back(sample);
        return recording;
    }

    stage::testing::TempDir dir_;
    const std::string file_ = dir_.file("speaker.raw");
    std::string savedDriver_;
};

}  // namespace

// The click of the effects switch plays before the switch acts, at the
// volume of that moment, and keeps it to its end.
TEST_F(SwitchSoundTest, TheEffectsSwitchClicksAtTheVolumeBeforeItActs) {
    struct Case {
        bool effectsOn;
        bool audible;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.effectsOn ? "turning effects off" : "turning effects on");
        stage::UserDefault::getInstance().setBoolForKey("soundState", c.effectsOn);
        SettingView* settings = openSettings();
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(startDevice()) << "SDL's disk audio driver is missing";
        tap(settings->soundSwitch);
        EXPECT_EQ(SoundManager::getInstance()->getSoundState(), !c.effectsOn);
        const Recording speaker = finish();
        if (c.audible) {
            EXPECT_GT(speaker.peak(), 4000) << "a click at full volume";
            EXPECT_GT(speaker.audibleSeconds(), 0.045) << "the whole click is heard";
        } else {
            EXPECT_EQ(speaker.peak(), 0) << "not a sample of the click is heard";
        }
        tap(settings->closeButton);
        advance(1.0f);
    }
}

// Everything else follows the switch at once: a looping effect goes on
// playing, silent while effects are off and heard again once they are on.
TEST_F(SwitchSoundTest, ALoopingEffectFollowsTheEffectsSwitch) {
    SettingView* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(startDevice()) << "SDL's disk audio driver is missing";
    SoundManager::getInstance()->playSFX(res::kSoundTick, true);
    playOn(0.3);
    const std::uintmax_t beforeOff = recordedBytes();
    tap(settings->soundSwitch);
    // Whatever reaches the file from here on, but for what the device and the
    // file still held back, was mixed after the switch.
    const std::uintmax_t afterOff = recordedBytes() + kHeldBackBytes;
    playOn(0.6);
    const std::uintmax_t beforeOn = recordedBytes();
    tap(settings->soundSwitch);
    const std::uintmax_t afterOn = recordedBytes() + kHeldBackBytes;
    const Recording speaker = finish();

    EXPECT_GT(speaker.peak(0, beforeOff), 4000) << "the loop is heard";
    // From a little after the click has ended up to the second tap.
    const std::uintmax_t clickEnds = afterOff + kBytesPerSecond / 10;
    ASSERT_LT(clickEnds + kBytesPerSecond / 5, beforeOn);
    EXPECT_EQ(speaker.peak(clickEnds, beforeOn), 0) << "the loop plays on silently";
    EXPECT_GT(speaker.peak(afterOn), 4000) << "the loop is heard again";
}

/*
 * Drives the sound manager through its calls and judges the outcome by the audio engine's volumes
 * and its list of recorded sounds. Switches live in the stored user defaults, and a configuring
 * call turns them into volumes. Track paths, the running loops and the last state sit in static
 * members of the manager, which the tests set or read directly. Event positions and totals are
 * counted from an empty record at the start of a test.
 */
#include <gtest/gtest.h>

#include "app/GameConfigManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "scene/AudioEngine.h"
#include "services/UserDefault.h"
#include "support/ShellFixture.h"

namespace {

using Kind = stage::SoundEvent::Kind;

class Sound : public ShellTest {
  protected:
    SoundManager* sound() { return SoundManager::getInstance(); }
    stage::AudioEngine* audio() { return stage::AudioEngine::getInstance(); }
    const std::vector<stage::SoundEvent>& events() { return audio()->recordedSounds(); }
    // Counts over the whole record, so a test that calls it repeatedly compares running totals,
    // not the events since the last check.
    int countOf(Kind kind) {
        int n = 0;
        for (const auto& e : events()) n += e.kind == kind ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(Sound, SwitchesActAsVolumesAndEffectsStillPlay) {
    stage::UserDefault::getInstance().setBoolForKey("soundState", false);
    sound()->soundConfig();
    EXPECT_EQ(audio()->getEffectsVolume(), 0.0f);
    // A switched-off effect still reaches the engine and is recorded at volume 0. Contrast
    // stopAllSFX, after which no effect event appears.
    sound()->btnClick();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].file, res::kSoundClick);
    EXPECT_EQ(events()[0].volume, 0.0f);
}

TEST_F(Sound, TogglingFlipsTheStoredSwitch) {
    EXPECT_TRUE(sound()->getSoundState());
    sound()->soundToggle();
    // The fallback of true matters: if the toggle had stored nothing, this read would give true
    // and the check would fail.
    EXPECT_FALSE(stage::UserDefault::getInstance().getBoolForKey("soundState", true));
    EXPECT_EQ(audio()->getEffectsVolume(), 0.0f);
    sound()->soundToggle();
    EXPECT_TRUE(sound()->getSoundState());
    EXPECT_EQ(audio()->getEffectsVolume(), 1.0f);
    sound()->musicToggle();
    EXPECT_FALSE(sound()->getMusicState());
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
}

TEST_F(Sound, TheRouterAppliesTheStoredSwitchesAtStart) {
    stage::UserDefault::getInstance().setBoolForKey("musicState", false);
    // Starting from volume 1 makes sure that the 0 below comes from init and is not left over.
    audio()->setBackgroundMusicVolume(1);
    GameUIManager::getInstance()->init();
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio()->getEffectsVolume(), 1.0f);
}

TEST_F(Sound, ALoopingEffectReplacesItsEarlierLoop) {
    sound()->playSFX(res::kSoundTick, true);
    const unsigned first = events().back().id;
    sound()->playSFX(res::kSoundTick, true);
    const unsigned second = events().back().id;
    // Three events: the first start, the stop of that loop, then the second start.
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[1].kind, Kind::STOP_EFFECT);
    EXPECT_EQ(events()[1].id, first);
    // The size is checked before operator[] is used, because operator[] would insert a missing
    // path.
    EXPECT_EQ(SoundManager::m_soundLoop.size(), 1u);
    EXPECT_EQ(SoundManager::m_soundLoop[res::kSoundTick], second);

    sound()->stopSFX(res::kSoundMove);  // never looped
    EXPECT_EQ(events().size(), 3u);
    sound()->stopSFX(res::kSoundTick);
    EXPECT_EQ(events().back().id, second);
    EXPECT_TRUE(SoundManager::m_soundLoop.empty());
}

TEST_F(Sound, InGameMusicDropsWhileEffectsAreOn) {
    stage::UserDefault::getInstance().setBoolForKey("musicState", false);
    // The stored music switch is off, yet the in-game setting gives music 0.2, where the router's
    // init gives 0 for the same switch.
    GameConfigManager::getInstance()->soundConfigOnGame();
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.2f);
}

TEST_F(Sound, TheMapThemeRestartsAndOtherStatesStartOnce) {
    SoundManager::waitingRoom = "sounds/waiting.mp3";
    sound()->playMapMusic(3);
    sound()->playState(7, false);
    // State 7 starts the theme of the map chosen by playMapMusic again, even though the state was
    // not forced.
    EXPECT_EQ(countOf(Kind::PLAY_MUSIC), 2);
    EXPECT_EQ(events().back().file, "sound/music/Map_3_Theme.mp3");
    sound()->playState(1, false);
    sound()->playState(1, false);
    EXPECT_EQ(countOf(Kind::PLAY_MUSIC), 3);
    // Passing true forces a restart of the state already playing, so the total goes from 3 to 4.
    sound()->playState(1, true);
    EXPECT_EQ(countOf(Kind::PLAY_MUSIC), 4);
    // A state without a track file starts nothing.
    sound()->playState(8, false);
    EXPECT_EQ(countOf(Kind::PLAY_MUSIC), 4);
    sound()->setTurnOffMusic();
    SoundManager::classRoomTheme = "sounds/class.mp3";
    sound()->playState(4, true);
    EXPECT_EQ(countOf(Kind::PLAY_MUSIC), 4);
    // With music turned off the state is still remembered, although not even the forced call
    // starts a track.
    EXPECT_EQ(SoundManager::m_soundstate, 4);
}

TEST_F(Sound, AfterStoppingAllEffectsNothingPlaysUntilTurnedOn) {
    sound()->stopAllSFX();
    sound()->btnClick();
    EXPECT_EQ(countOf(Kind::PLAY_EFFECT), 0);
    sound()->setTurnOnSFX();
    sound()->btnClick();
    EXPECT_EQ(countOf(Kind::PLAY_EFFECT), 1);
}

TEST_F(Sound, TheOlderSettingsRoundTrip) {
    sound()->setTurnOffSFX();
    sound()->saveSetting();
    // Turning effects on after saving makes the current value differ from the saved one, so the
    // false below can only come from loading.
    sound()->setTurnOnSFX();
    sound()->loadsetting();
    EXPECT_TRUE(SoundManager::m_isSave);
    EXPECT_FALSE(sound()->isSoundTurnOn());
    EXPECT_TRUE(sound()->isMusicTurnOn());
}

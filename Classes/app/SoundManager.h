// The one front to the audio engine: short effects (optionally looping),
// background music by state, and the player's two switches (effects and
// music), kept in the store and applied as volumes, so that a switched-off
// sound keeps playing silently. Created on first use, never destroyed; main
// thread only.
#pragma once

#include <map>
#include <string>

#include "scene/Ref.h"

class SoundManager : public stage::Ref {
  public:
    static SoundManager* getInstance();

    void playSFX(const char* file, bool loop);
    void btnClick();
    // The click of a switch that changes the effects volume: btnClick's
    // sound, kept at the effects volume of this moment to its end, so that
    // the change the switch makes next does not reach it.
    void switchClick();
    void soundToggle();
    void musicToggle();
    bool getSoundState();
    bool getMusicState();
    void soundConfig();
    void musicConfig();
    void soundConfigOnGame();

    void initSound();
    void playMapMusic(int map);
    void playState(int state, bool force);
    void playWaitingRoom();
    void playClassRoomTheme();
    void playZarvik();
    void playGameMusic();
    void playBackgroundMusisc();
    void stopBackgroundMusic();
    void playBackgroundMusicIngame();
    void setTurnOnMusic();
    void setTurnOffMusic();
    void setTurnOnSFX();
    void setTurnOffSFX();
    void stopSFX(const char* file);
    void stopAllSFX();
    void onPause();
    void onResume();
    void saveSetting();
    void loadsetting();
    bool isMusicTurnOn();
    bool isSoundTurnOn();
    void setSoundVolume(float v);
    void setMusicVolume(float v);

    // The store keys of the player's two switches, kept in the store as
    // bools that read true until first stored.
    const std::string soundStateKey;
    const std::string musicStateKey;

    static bool m_turnOnMusic;
    static bool m_turnOnSFX;
    static int m_soundstate;
    static int m_soundPlayState;
    static int m_curMap;
    static bool m_isSave;
    static std::map<std::string, unsigned> m_soundLoop;
    static std::string waitingRoom;
    static std::string classRoomTheme;
    static std::string shopMusic;
    static std::string questRoom;
    static std::string zarvikThemePlay;
    static std::string bg_20_11_Theme;

  private:
    SoundManager();
    // The per-map theme of the present map.
    static std::string mapTheme();
};

/*
 * Passes sound requests to the audio engine under two separate sets of switches. The flags
 * m_turnOnMusic and m_turnOnSFX decide whether playState and the effect calls start anything, and
 * saveSetting and loadsetting carry them across runs. The stored pair behind soundToggle and
 * musicToggle changes only volumes. The state is static, so it is shared by the whole process and
 * has no locking.
 */
#include "app/SoundManager.h"

#include <cstdio>

#include "app/ResourcePaths.h"
#include "app/StoreKeys.h"
#include "scene/AudioEngine.h"
#include "services/UserDefault.h"

bool SoundManager::m_turnOnMusic = true;
bool SoundManager::m_turnOnSFX = true;
// The state last asked for, recorded even while music is off; m_soundPlayState is the one
// playState last acted on.
int SoundManager::m_soundstate = 0;
int SoundManager::m_soundPlayState = 0;
int SoundManager::m_curMap = 0;
bool SoundManager::m_isSave = false;
// Engine ids of looping effects by file path. One-shot effects are not entered, so stopSFX cannot
// end them.
std::map<std::string, unsigned> SoundManager::m_soundLoop;
std::string SoundManager::waitingRoom;
std::string SoundManager::classRoomTheme;
std::string SoundManager::shopMusic;
std::string SoundManager::questRoom;
std::string SoundManager::zarvikThemePlay;
std::string SoundManager::bg_20_11_Theme;

namespace {

constexpr int kMapThemeState = 7;
constexpr float kInGameMusicVolume = 0.2f;
constexpr float kRoomMusicVolume = 0.8f;
constexpr const char* kRoomMusic = "sounds/roombackground.mp3";

stage::AudioEngine* audio() {
    return stage::AudioEngine::getInstance();
}

stage::UserDefault& store() {
    return stage::UserDefault::getInstance();
}

// Starts a looping track; a state without a track file starts nothing.
void playTrack(const std::string& file) {
    if (!file.empty()) audio()->playBackgroundMusic(file, true);
}

}  // namespace

SoundManager::SoundManager() : soundStateKey("soundState"), musicStateKey("musicState") {}

// The object is never deleted, so the pointer stays valid even during process exit.
SoundManager* SoundManager::getInstance() {
    static auto* const instance = new SoundManager();
    return instance;
}

std::string SoundManager::mapTheme() {
    // The longest int takes 11 characters, which with the 26 fixed ones and the terminator makes
    // 38, so 64 is enough.
    char file[64];
    std::snprintf(file, sizeof file, "sound/music/Map_%d_Theme.mp3", m_curMap);
    return file;
}

void SoundManager::playSFX(const char* file, bool loop) {
    if (!m_turnOnSFX || !file) return;
    // An earlier loop of this file has to end first; otherwise its id would be overwritten below
    // and nothing could stop it by name.
    stopSFX(file);
    const unsigned id = audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    if (loop) m_soundLoop[file] = id;
}

void SoundManager::btnClick() {
    playSFX(res::kSoundClick, false);
}

void SoundManager::switchClick() {
    if (!m_turnOnSFX) return;
    stopSFX(res::kSoundClick);
    audio()->playEffectAtPresentVolume(res::kSoundClick, 0.0f, 1.0f);
}

void SoundManager::soundToggle() {
    // A missing key reads as true, so the very first toggle stores false and soundConfig then sets
    // the volume to 0.
    store().setBoolForKey(soundStateKey, !store().getBoolForKey(soundStateKey, true));
    soundConfig();
}

void SoundManager::musicToggle() {
    store().setBoolForKey(musicStateKey, !store().getBoolForKey(musicStateKey, true));
    musicConfig();
}

bool SoundManager::getSoundState() {
    return store().getBoolForKey(soundStateKey, true);
}

bool SoundManager::getMusicState() {
    return store().getBoolForKey(musicStateKey, true);
}

void SoundManager::soundConfig() {
    setSoundVolume(getSoundState() ? 1.0f : 0.0f);
}

void SoundManager::musicConfig() {
    setMusicVolume(getMusicState() ? 1.0f : 0.0f);
}

void SoundManager::soundConfigOnGame() {
    soundConfig();
    if (getSoundState()) setMusicVolume(kInGameMusicVolume);
}

void SoundManager::initSound() {}

void SoundManager::playMapMusic(int map) {
    // Must be set before playState, which builds the file name from it through mapTheme.
    m_curMap = map;
    playState(kMapThemeState, false);
}

// While music is off, only m_soundstate changes. After playState(4, false) in that time, the same
// call with music on still starts the track, because m_soundPlayState was not touched.
void SoundManager::playState(int state, bool force) {
    m_soundstate = state;
    if (!m_turnOnMusic) return;
    // The map theme always restarts: the map may have changed.
    if (state == m_soundPlayState && !force && state != kMapThemeState) return;
    m_soundPlayState = state;
    switch (state) {
        case 1:
        case 2:
            playTrack(waitingRoom);
            break;
        case 4:
            playTrack(classRoomTheme);
            break;
        case kMapThemeState:
            playTrack(mapTheme());
            break;
        case 8:
            playTrack(zarvikThemePlay);
            break;
        default:
            break;
    }
}

void SoundManager::playWaitingRoom() {
    m_soundstate = 1;
    playTrack(waitingRoom);
}

void SoundManager::playClassRoomTheme() {
    playTrack(classRoomTheme);
}

void SoundManager::playZarvik() {
    playTrack(zarvikThemePlay);
}

void SoundManager::playGameMusic() {
    m_soundstate = kMapThemeState;
    playTrack(mapTheme());
}

// Music that is already playing is left alone, along with its volume.
void SoundManager::playBackgroundMusisc() {
    if (audio()->isBackgroundMusicPlaying()) return;
    audio()->playBackgroundMusic(kRoomMusic, true);
    setMusicVolume(kRoomMusicVolume);
}

void SoundManager::stopBackgroundMusic() {
    audio()->stopBackgroundMusic(false);
}

void SoundManager::playBackgroundMusicIngame() {}

void SoundManager::setTurnOnMusic() {
    m_turnOnMusic = true;
    playBackgroundMusisc();
}

// Stops the track outright, whereas musicToggle lets it run on at volume 0.
void SoundManager::setTurnOffMusic() {
    m_turnOnMusic = false;
    stopBackgroundMusic();
}

void SoundManager::setTurnOnSFX() {
    m_turnOnSFX = true;
}

void SoundManager::setTurnOffSFX() {
    m_turnOnSFX = false;
}

void SoundManager::stopSFX(const char* file) {
    if (!file) return;
    const auto it = m_soundLoop.find(file);
    if (it == m_soundLoop.end()) return;
    audio()->stopEffect(it->second);
    m_soundLoop.erase(it);
}

// Also clears the flag, so new effects are refused until setTurnOnSFX or loadsetting sets it
// again.
void SoundManager::stopAllSFX() {
    m_turnOnSFX = false;
    audio()->stopAllEffects();
}

void SoundManager::onPause() {
    audio()->pauseBackgroundMusic();
    // Saved here because a mobile system may end a background process without further notice.
    saveSetting();
}

void SoundManager::onResume() {
    if (m_turnOnMusic) audio()->resumeBackgroundMusic();
}

void SoundManager::saveSetting() {
    store().setValues({{store_keys::kMusicOn, m_turnOnMusic},
                       {store_keys::kSoundOn, m_turnOnSFX},
                       {store_keys::kSoundSaved, true}});
}

void SoundManager::loadsetting() {
    // The marker tells a stored choice from a first run, in which both flags start as true.
    m_isSave = store().getBoolForKey(store_keys::kSoundSaved, false);
    if (m_isSave) {
        m_turnOnMusic = store().getBoolForKey(store_keys::kMusicOn, false);
        m_turnOnSFX = store().getBoolForKey(store_keys::kSoundOn, false);
    } else {
        m_turnOnMusic = true;
        m_turnOnSFX = true;
    }
}

bool SoundManager::isMusicTurnOn() {
    return m_turnOnMusic;
}

bool SoundManager::isSoundTurnOn() {
    return m_turnOnSFX;
}

void SoundManager::setSoundVolume(float v) {
    audio()->setEffectsVolume(v);
}

void SoundManager::setMusicVolume(float v) {
    audio()->setBackgroundMusicVolume(v);
}

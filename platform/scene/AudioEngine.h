#pragma once

// Background music and sound effects. Without an audio device (or in headless
// mode) everything is accepted and nothing is heard; every request can be
// recorded for tests. Volumes scale what plays from 0 to 1. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

namespace stage {

// One request made to the audio engine, as recorded.
struct SoundEvent {
    enum class Kind {
        PLAY_EFFECT,
        STOP_EFFECT,
        STOP_ALL_EFFECTS,
        PLAY_MUSIC,
        STOP_MUSIC,
        PAUSE_MUSIC,
        RESUME_MUSIC
    };
    Kind kind = Kind::PLAY_EFFECT;
    std::string file;
    bool loop = false;
    unsigned id = 0;
    // The effects or music volume in force at the request.
    float volume = 1;
    float gain = 1;
    // An effect that later changes of the effects volume reach.
    bool followsVolume = true;
};

class AudioEngine {
  public:
    static AudioEngine* getInstance();
    // Closes the device and forgets every sound (tests and shutdown).
    static void end();
    // Whether the engine made next opens the audio device (the window does;
    // headless runs never do).
    static void useDevice(bool on);

    void playBackgroundMusic(const std::string& file, bool loop = false);
    // Stops the music; with releaseData its decoded data is dropped too.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);
    // Plays an effect and returns its id (never 0). Pitch is accepted and ignored;
    // pan runs from -1 (left) to 1 (right); gain scales this effect.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    // Plays an effect once at the effects volume in force now and keeps it at
    // that volume to its end: later changes of the effects volume do not
    // reach it, as they reach every other effect.
    unsigned playEffectAtPresentVolume(const std::string& file, float pan = 0.0f,
                                       float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();

    // False when no audio device is open: sounds are then only recorded.
    bool hasDevice() const;
    // The record keeps at least the latest kRecordedSoundsKept requests, in
    // the order made; older ones are dropped as it fills.
    static constexpr std::size_t kRecordedSoundsKept = 1024;
    void setRecording(bool on) { recording_ = on; }
    const std::vector<SoundEvent>& recordedSounds() const { return recorded_; }
    void clearRecordedSounds() { recorded_.clear(); }

  private:
    AudioEngine();
    ~AudioEngine();
    void record(SoundEvent event);
    unsigned startEffect(const std::string& file, bool loop, float pan, float gain,
                         bool followsVolume);

    struct Device;
    Device* device_ = nullptr;
    std::vector<SoundEvent> recorded_;
    std::string musicFile_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextEffectId_ = 1;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool recording_ = false;
};

}  // namespace stage

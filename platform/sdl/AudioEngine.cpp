#include "scene/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>

#include "services/Files.h"
#include "services/Log.h"

namespace stage {
namespace {

AudioEngine*& instance() {
    static AudioEngine* engine = nullptr;
    return engine;
}

bool& deviceWanted() {
    static bool wanted = false;
    return wanted;
}

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The ALSA library prints every step of a failed device search to standard
// error: eight lines on a machine without a sound card, above the game's own
// line that it runs silent. While the device opens, its messages go to the
// game's log instead, which the terminal shows only when asked.
void alsaMessageToLog(const char* file, int line, const char* function, int error, const char* fmt,
                      ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (error != 0) {
        stage::log("ALSA lib %s:%d:(%s) %s (error %d)", file ? file : "?", line,
                   function ? function : "?", text, error);
    } else {
        stage::log("ALSA lib %s:%d:(%s) %s", file ? file : "?", line, function ? function : "?",
                   text);
    }
}

class AlsaMessagesToLog {
  public:
    AlsaMessagesToLog() {
        if (SetHandler set = setHandler()) set(&alsaMessageToLog);
    }
    // ALSA's own handler returns: it keeps quiet what the library itself
    // asks to keep quiet, which a handler of ours cannot see.
    ~AlsaMessagesToLog() {
        if (SetHandler set = setHandler()) set(nullptr);
    }
    AlsaMessagesToLog(const AlsaMessagesToLog&) = delete;
    AlsaMessagesToLog& operator=(const AlsaMessagesToLog&) = delete;

  private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);

    // SDL loads the ALSA library itself when audio starts. Opening it first,
    // and keeping it open, sets the handler in the very copy that SDL uses.
    static SetHandler setHandler() {
        static const SetHandler found = [] {
            void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
            if (!alsa) return SetHandler{};  // no ALSA, so nothing of it can print
            return reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
        }();
        return found;
    }
};

}  // namespace

// The open device with the decoded sounds and what plays on each channel.
struct AudioEngine::Device {
    std::map<std::string, Mix_Chunk*> chunks;
    Mix_Music* music = nullptr;
    std::string musicFile;
    // How loud one effect plays: its own gain, and whether the effects volume
    // still scales it or it keeps the volume it started at.
    struct Level {
        float gain = 1;
        bool followsVolume = true;
    };
    // Channel to the id of the effect started on it, and each id's level.
    std::map<int, unsigned> channelOwner;
    std::map<unsigned, Level> levels;

    ~Device() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
        for (auto& [file, chunk] : chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* chunk(const std::string& file) {
        const auto it = chunks.find(file);
        if (it != chunks.end()) return it->second;
        const std::string path = fullPathForPackagedFile(file);
        Mix_Chunk* loaded = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
        // A sound that cannot be loaded is named once and then stays silent.
        if (!loaded) stage::log("missing sound: %s", file.c_str());
        chunks[file] = loaded;
        return loaded;
    }

    // The channel on which this effect still plays, or -1.
    int channelOf(unsigned id) const {
        for (const auto& [channel, owner] : channelOwner)
            if (owner == id && Mix_Playing(channel)) return channel;
        return -1;
    }
};

AudioEngine* AudioEngine::getInstance() {
    if (!instance()) instance() = new AudioEngine();
    return instance();
}

void AudioEngine::end() {
    delete instance();
    instance() = nullptr;
}

void AudioEngine::useDevice(bool on) {
    deviceWanted() = on;
}

AudioEngine::AudioEngine() {
    if (!deviceWanted()) return;
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (opened) {
        const AlsaMessagesToLog quiet;
        opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    if (!opened) {
        // The one line a player without sound should see, log or not.
        stage::warn("no audio device, the game runs silent: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(32);
    device_ = new Device();
}

AudioEngine::~AudioEngine() {
    delete device_;
}

bool AudioEngine::hasDevice() const {
    return device_ != nullptr;
}

void AudioEngine::record(SoundEvent event) {
    if (!recording_) return;
    // A long headless run records for hours without reading: the oldest half
    // goes once the record is full, so it keeps the latest requests in a
    // bounded space at an amortised constant cost.
    if (recorded_.size() >= 2 * kRecordedSoundsKept) {
        recorded_.erase(recorded_.begin(),
                        recorded_.begin() + static_cast<std::ptrdiff_t>(kRecordedSoundsKept));
    }
    recorded_.push_back(std::move(event));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record({SoundEvent::Kind::PLAY_MUSIC, file, loop, 0, musicVolume_, 1});
    musicFile_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
    if (!device_) return;
    if (device_->music && device_->musicFile != file) {
        Mix_HaltMusic();
        Mix_FreeMusic(device_->music);
        device_->music = nullptr;
    }
    if (!device_->music) {
        const std::string path = fullPathForPackagedFile(file);
        device_->music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
        device_->musicFile = file;
        if (!device_->music) {
            stage::log("missing music: %s", file.c_str());
            return;
        }
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    Mix_PlayMusic(device_->music, loop ? -1 : 1);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record({SoundEvent::Kind::STOP_MUSIC, musicFile_, false, 0, musicVolume_, 1});
    musicPlaying_ = false;
    musicPaused_ = false;
    if (!device_) return;
    Mix_HaltMusic();
    if (releaseData && device_->music) {
        Mix_FreeMusic(device_->music);
        device_->music = nullptr;
        device_->musicFile.clear();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    record({SoundEvent::Kind::PAUSE_MUSIC, musicFile_, false, 0, musicVolume_, 1});
    if (musicPlaying_) musicPaused_ = true;
    if (device_) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record({SoundEvent::Kind::RESUME_MUSIC, musicFile_, false, 0, musicVolume_, 1});
    musicPaused_ = false;
    if (device_) Mix_ResumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (device_ && device_->music) return Mix_PlayingMusic() != 0 && !musicPaused_;
    return musicPlaying_ && !musicPaused_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!device_) return;
    for (const auto& [channel, id] : device_->channelOwner) {
        const Device::Level& level = device_->levels[id];
        if (Mix_Playing(channel) && level.followsVolume)
            Mix_Volume(channel, mixVolume(effectsVolume_ * level.gain));
    }
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                 float gain) {
    return startEffect(file, loop, pan, gain, true);
}

unsigned AudioEngine::playEffectAtPresentVolume(const std::string& file, float pan, float gain) {
    return startEffect(file, false, pan, gain, false);
}

unsigned AudioEngine::startEffect(const std::string& file, bool loop, float pan, float gain,
                                  bool followsVolume) {
    const unsigned id = nextEffectId_++;
    record({SoundEvent::Kind::PLAY_EFFECT, file, loop, id, effectsVolume_, gain, followsVolume});
    if (!device_) return id;
    Mix_Chunk* chunk = device_->chunk(file);
    if (!chunk) return id;
    // The channel is set up before it starts: the mixer runs on its own
    // thread and would otherwise play the first samples at the volume and
    // pan of the channel's last effect.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return id;
    Mix_Volume(channel, mixVolume(effectsVolume_ * gain));
    const float right = std::clamp((pan + 1) / 2, 0.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(255 * (1 - right)), static_cast<Uint8>(255 * right));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return id;
    std::erase_if(device_->levels,
                  [this](const auto& level) { return device_->channelOf(level.first) < 0; });
    device_->channelOwner[channel] = id;
    device_->levels[id] = {gain, followsVolume};
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    record({SoundEvent::Kind::STOP_EFFECT, "", false, id, effectsVolume_, 1});
    if (!device_) return;
    const int channel = device_->channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void AudioEngine::stopAllEffects() {
    record({SoundEvent::Kind::STOP_ALL_EFFECTS, "", false, 0, effectsVolume_, 1});
    if (device_) Mix_HaltChannel(-1);
}

}  // namespace stage

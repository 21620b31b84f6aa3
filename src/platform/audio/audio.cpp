#include "platform/audio/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/quiet_stderr.hpp"

namespace pf {
namespace {

constexpr int kFirstMixerChannels = 16;
// Past this something keeps starting sounds it never stops; further voices are timed silently.
constexpr int kMostMixerChannels = 256;

struct Voice {
  AudioClipPtr clip;
  std::string channel;
  float channelVolume = 1;
  float scale = 1;
  bool loop = false;
  bool oneShot = false;
  bool paused = false;
  bool onDevice = false;  // the mixer plays it; otherwise we time it
  double elapsed = 0;     // timed voices only
  int mix = -1;           // mixer channel once started there
  bool mixPaused = false;
  float volume() const { return std::clamp(channelVolume * scale, 0.0f, 1.0f); }
};

struct State {
  AudioBackend backend = AudioBackend::Silent;
  bool paused = false;
  std::map<std::uint64_t, Voice> voices;   // ordered by id, so oldest first
  std::vector<std::uint64_t> mixerVoice;    // per mixer channel: the voice on it, 0 when free
  std::vector<const AudioClip*> withChunk;  // clips holding mixer samples
  bool toldFallback = false;
  bool toldSilent = false;
  bool toldFull = false;
};

// Never destroyed: clips and channels may outlive static destruction order.
State& st() {
  static State* s = new State;
  return *s;
}

std::uint64_t nextVoiceId = 1;

// Shared with the mixer's thread. The finished callback runs there (or inside
// Mix_HaltChannel on ours) with the mixer's lock held, so nothing of ours calls
// the mixer while holding this lock.
struct Finished {
  std::mutex lock;
  std::vector<std::uint64_t> started;                // per mixer channel: the voice last started
  std::vector<std::pair<int, std::uint64_t>> done;  // (mixer channel, voice)
};
Finished& finished() {
  static Finished* f = new Finished;
  return *f;
}

void SDLCALL onChannelFinished(int channel) {
  Finished& f = finished();
  std::lock_guard guard(f.lock);
  if (channel >= 0 && std::size_t(channel) < f.started.size()) f.done.emplace_back(channel, f.started[channel]);
}

int mixVolume(float v) { return int(std::lround(v * MIX_MAX_VOLUME)); }

void tellOnce(bool& told, const std::string& text) {
  if (told) return;
  told = true;
  Log::info(text);
}

// A mixer channel nobody uses, allocating more when all are taken; -1 when full.
int freeMixerChannel() {
  State& s = st();
  for (std::size_t i = 0; i < s.mixerVoice.size(); ++i)
    if (s.mixerVoice[i] == 0 && !Mix_Playing(int(i))) return int(i);
  const int have = int(s.mixerVoice.size());
  if (have >= kMostMixerChannels) return -1;
  const int want = std::min(std::max(have * 2, kFirstMixerChannels), kMostMixerChannels);
  {
    std::lock_guard guard(finished().lock);
    finished().started.resize(want, 0);
  }
  Mix_AllocateChannels(want);
  s.mixerVoice.resize(want, 0);
  return have;
}

void startOnMixer(std::uint64_t id, Voice& v) {
  const int ch = freeMixerChannel();
  if (ch < 0) {
    tellOnce(st().toldFull, "Audio: every mixer channel is taken; further sounds are silent");
    v.onDevice = false;
    return;
  }
  {
    std::lock_guard guard(finished().lock);
    finished().started[ch] = id;
  }
  Mix_Volume(ch, mixVolume(v.volume()));
  if (Mix_PlayChannel(ch, v.clip->chunk(), v.loop ? -1 : 0) < 0) {
    Log::warn("Audio: the mixer did not start " + v.clip->name() + ": " + Mix_GetError());
    v.onDevice = false;  // keep its timing at least
    return;
  }
  st().mixerVoice[ch] = id;
  v.mix = ch;
  v.mixPaused = false;
}

// Brings the mixer in line with what the voice should do now.
void sync(std::uint64_t id, Voice& v) {
  if (!v.onDevice) return;
  const bool sounds = !v.paused && !st().paused;
  if (v.mix < 0) {
    if (sounds) startOnMixer(id, v);
  } else if (sounds && v.mixPaused) {
    Mix_Resume(v.mix);
    v.mixPaused = false;
  } else if (!sounds && !v.mixPaused) {
    Mix_Pause(v.mix);
    v.mixPaused = true;
  }
}

void takeFinished() {
  std::vector<std::pair<int, std::uint64_t>> done;
  {
    std::lock_guard guard(finished().lock);
    done.swap(finished().done);
  }
  State& s = st();
  for (auto [ch, id] : done) {
    // A voice we stopped ourselves has already left its channel, and the
    // channel may be playing another voice since: only the current one ends.
    if (id == 0 || std::size_t(ch) >= s.mixerVoice.size() || s.mixerVoice[ch] != id) continue;
    s.mixerVoice[ch] = 0;
    s.voices.erase(id);
  }
}

bool openDevice(const char* driver, std::string& why) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (initialised != 0) {
    why = SDL_GetError();
    return false;
  }
  // Someone else holding the subsystem keeps its driver alive: switch it.
  const char* current = SDL_GetCurrentAudioDriver();
  if (driver && (!current || std::strcmp(current, driver) != 0) && SDL_AudioInit(driver) != 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Every sound of the game is mono and nothing is panned, so the mix is mono
  // too: the mixer keeps each sound at half the size of a stereo copy, and SDL
  // spreads the mix over a stereo device as it plays.
  if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 1, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_ChannelFinished(onChannelFinished);
  st().mixerVoice.clear();
  Mix_AllocateChannels(0);  // ours are allocated as they are needed
  st().backend = AudioBackend::Device;
  return true;
}

// ALSA writes a dozen lines of its own when it finds no card; the game's one
// line about it is enough.
bool openSystemDevice(std::string& why) {
  pf::QuietStderr quiet;
  return openDevice(nullptr, why);
}

}  // namespace

void Audio::init(bool headless) {
  shutdown();
  std::string why;
  if (!headless && openSystemDevice(why)) return;
  std::string whyDummy;
  if (openDevice("dummy", whyDummy)) {
    if (!headless)
      tellOnce(st().toldFallback, "Audio: no sound device (" + why + "); using the dummy driver, nothing is heard");
    return;
  }
  tellOnce(st().toldSilent, "Audio: no audio driver could be opened (" + whyDummy + "); the game runs silent");
}

void Audio::initRecording() {
  shutdown();
  st().backend = AudioBackend::Recording;
}

void Audio::shutdown() {
  State& s = st();
  if (s.backend == AudioBackend::Device) {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    s.voices.clear();  // lets go of the clips playing
    while (!s.withChunk.empty()) s.withChunk.back()->releaseChunk();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  s.voices.clear();
  s.mixerVoice.clear();
  {
    std::lock_guard guard(finished().lock);
    finished().started.clear();
    finished().done.clear();
  }
  s.paused = false;
  s.backend = AudioBackend::Silent;
}

AudioBackend Audio::backend() { return st().backend; }

std::string Audio::driver() {
  if (!deviceOpen()) return {};
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

void Audio::update(double elapsedSeconds) {
  if (deviceOpen()) takeFinished();
  advance(elapsedSeconds);
}

void Audio::advance(double seconds) {
  State& s = st();
  if (s.paused || !(seconds > 0)) return;
  for (auto it = s.voices.begin(); it != s.voices.end();) {
    Voice& v = it->second;
    if (v.onDevice || v.paused) {
      ++it;
      continue;
    }
    v.elapsed += seconds;
    const double length = v.clip->duration();
    if (!v.loop && v.elapsed >= length) {
      it = s.voices.erase(it);
      continue;
    }
    if (v.loop && length > 0) v.elapsed = std::fmod(v.elapsed, length);
    ++it;
  }
}

void Audio::pauseAll(bool paused) {
  State& s = st();
  Events::add("sound", {{"clip", std::string()},
                        {"channel", std::string("*")},
                        {"what", std::string(paused ? "pause-all" : "resume-all")}});
  if (s.paused == paused) return;
  s.paused = paused;
  for (auto& [id, v] : s.voices) sync(id, v);
}

bool Audio::allPaused() { return st().paused; }

std::vector<Audio::VoiceInfo> Audio::voices() {
  std::vector<VoiceInfo> out;
  for (auto& [id, v] : st().voices)
    out.push_back(VoiceInfo{v.clip->name(), v.channel, v.volume(), v.loop, v.oneShot, v.paused, v.mix});
  return out;
}

int Audio::mixerChannels() { return int(st().mixerVoice.size()); }

Audio::VoiceId Audio::startVoice(const AudioClipPtr& clip, const std::string& channel, float channelVolume,
                                 float scale, bool loop, bool oneShot) {
  if (!clip) return 0;
  State& s = st();
  const VoiceId id = nextVoiceId++;
  Voice& v = s.voices[id];
  v.clip = clip;
  v.channel = channel;
  v.channelVolume = channelVolume;
  v.scale = std::max(scale, 0.0f);
  v.loop = loop;
  v.oneShot = oneShot;
  v.onDevice = s.backend == AudioBackend::Device && clip->chunk() != nullptr;
  sync(id, v);
  return id;
}

void Audio::stopVoice(VoiceId id) {
  State& s = st();
  auto it = s.voices.find(id);
  if (it == s.voices.end()) return;
  if (const int ch = it->second.mix; ch >= 0) {
    s.mixerVoice[ch] = 0;  // before the halt: its finished call must find the channel free
    Mix_HaltChannel(ch);
  }
  s.voices.erase(it);
}

void Audio::setVoicePaused(VoiceId id, bool paused) {
  auto it = st().voices.find(id);
  if (it == st().voices.end()) return;
  it->second.paused = paused;
  sync(id, it->second);
}

void Audio::setVoiceVolume(VoiceId id, float channelVolume) {
  auto it = st().voices.find(id);
  if (it == st().voices.end()) return;
  Voice& v = it->second;
  v.channelVolume = channelVolume;
  if (v.mix >= 0) Mix_Volume(v.mix, mixVolume(v.volume()));
}

Audio::VoiceState Audio::voiceState(VoiceId id) {
  auto it = st().voices.find(id);
  if (it == st().voices.end()) return VoiceState::Ended;
  return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

void Audio::chunkLoaded(const AudioClip* clip) { st().withChunk.push_back(clip); }

void Audio::chunkFreed(const AudioClip* clip) { std::erase(st().withChunk, clip); }

}  // namespace pf

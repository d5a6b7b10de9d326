// The performance: FluidSynth, without an audio driver of its own, renders the MIDI player's
// notes into buffers that a streaming OpenAL source of the sound device's context plays. A
// thread of the performance refills the buffers the source has played; Play fills them all
// before the source starts, so the first moment of the music is there at once.
#include <AL/al.h>
#include <AL/alc.h>
#include <fluidsynth.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/dmusic/dmusic.h"
#include "platform/dsound/device.h"

namespace dmusic {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// At 44100 Hz a buffer lasts about 46 ms, so four queue about 186 ms of music, against a refill
// check roughly every 10 ms.
constexpr int kBufferFrames = 2048;
constexpr int kBufferCount = 4;
constexpr auto kRefillPeriod = std::chrono::milliseconds(10);

// FluidSynth writes its complaints to the standard streams; the game's run log must not get
// them, and nothing it says is needed to play on.
void SilenceFluidSynth() {
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
}

class FluidPerformance final : public Performance {
 public:
  FluidPerformance(fluid_settings_t* settings, fluid_synth_t* synth, ALuint source,
                   const std::array<ALuint, kBufferCount>& buffers, int rate)
      : m_settings(settings), m_synth(synth), m_source(source), m_buffers(buffers), m_rate(rate) {
    // The thread starts in the constructor body, when every member it uses has been initialized.
    m_thread = std::thread([this] { Refill(); });
  }

  ~FluidPerformance() override {
    // The thread must have ended before anything is freed, since Refill uses the source, the
    // buffers and the synth. After the join no lock is needed for StopLocked.
    m_quit = true;
    m_thread.join();
    StopLocked();
    // The source goes before its buffers because OpenAL refuses to delete a buffer still attached
    // to a source; likewise the synth goes before the settings it was made from.
    alDeleteSources(1, &m_source);
    alDeleteBuffers(kBufferCount, m_buffers.data());
    delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
  }

  void Play(std::shared_ptr<const Segment> segment, std::uint32_t repeats) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The old player and queue go first, so all four buffers are detached and can be filled again
    // below. A null segment therefore just stops the music.
    StopLocked();
    if (!segment) return;
    m_player = new_fluid_player(m_synth);
    if (!m_player) return;
    // FluidSynth counts total plays, not repeats: 0 becomes 1 and 3 becomes 4. The clamp keeps the
    // largest finite count at 0x7FFFFFFF, so it cannot turn negative and mean endless.
    const int times = repeats == DMUS_SEG_REPEAT_INFINITE ? -1 : static_cast<int>(std::min<std::uint32_t>(repeats, 0x7FFFFFFE) + 1);
    fluid_player_set_loop(m_player, times);
    // FluidSynth copies the bytes, so the segment need not outlive this call.
    if (fluid_player_add_mem(m_player, segment->bytes.data(), segment->bytes.size()) != FLUID_OK ||
        fluid_player_play(m_player) != FLUID_OK) {
      delete_fluid_player(m_player);
      m_player = nullptr;
      return;
    }
    for (ALuint buffer : m_buffers) {
      FillBuffer(buffer);
      alSourceQueueBuffers(m_source, 1, &buffer);
    }
    alSourcePlay(m_source);
  }

  void Stop() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    StopLocked();
  }

  void SetMasterVolume(std::int32_t volume) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volume = volume;
    // Hundredths of a decibel to linear gain: 0 gives 1.0, -600 about 0.5, -2000 gives 0.1.
    alSourcef(m_source, AL_GAIN, volume <= -10000 ? 0.0f : std::pow(10.0f, float(volume) / 2000.0f));
  }

  std::int32_t MasterVolume() const override { return m_volume; }

  bool IsPlaying() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The status follows what has been rendered, which runs ahead of what is heard by the buffers
    // still queued.
    return m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING;
  }

 private:
  // The caller holds m_mutex, or the refill thread has already ended.
  void StopLocked() {
    alSourceStop(m_source);
    // Setting buffer 0 empties the whole queue, which OpenAL allows only on a stopped source.
    alSourcei(m_source, AL_BUFFER, 0);
    if (m_player) {
      fluid_player_stop(m_player);
      delete_fluid_player(m_player);
      m_player = nullptr;
    }
    // Without the reset, notes still sounding would ring on into the next segment.
    fluid_synth_system_reset(m_synth);
  }

  void FillBuffer(ALuint buffer) {
    // Left starts at sample 0 and right at 1, both stepping by 2, which interleaves them in one
    // array. The 4096 samples make the 8192 bytes passed to OpenAL. m_samples is shared scratch
    // space, so callers must hold m_mutex.
    fluid_synth_write_s16(m_synth, kBufferFrames, m_samples.data(), 0, 2, m_samples.data(), 1, 2);
    alBufferData(buffer, AL_FORMAT_STEREO16, m_samples.data(), static_cast<ALsizei>(m_samples.size() * 2), m_rate);
  }

  void Refill() {
    while (!m_quit) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_player stays set after the last note, so the tail of the sound is still rendered and
        // the source runs on until Stop or the next Play.
        if (m_player) {
          ALint played = 0;
          alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &played);
          for (; played > 0; --played) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_source, 1, &buffer);
            FillBuffer(buffer);
            alSourceQueueBuffers(m_source, 1, &buffer);
          }
          ALint state = AL_STOPPED;
          alGetSourcei(m_source, AL_SOURCE_STATE, &state);
          // A source that used up its whole queue before this thread woke has stopped by itself;
          // it must be started again to play the refilled buffers.
          if (state != AL_PLAYING) alSourcePlay(m_source);
        }
      }
      std::this_thread::sleep_for(kRefillPeriod);
    }
  }

  fluid_settings_t* m_settings;
  fluid_synth_t* m_synth;
  fluid_player_t* m_player = nullptr;
  ALuint m_source;
  std::array<ALuint, kBufferCount> m_buffers;
  int m_rate;
  std::array<std::int16_t, kBufferFrames * 2> m_samples{};
  std::int32_t m_volume = 0;
  std::mutex m_mutex;
  std::atomic<bool> m_quit{false};
  std::thread m_thread;
};

int DeviceRate() {
  ALCint rate = 0;
  if (ALCcontext* context = alcGetCurrentContext()) {
    alcGetIntegerv(alcGetContextsDevice(context), ALC_FREQUENCY, 1, &rate);
  }
  // The fallback serves when no context is current or the device reports no rate.
  return rate > 0 ? rate : 44100;
}

}  // namespace

std::unique_ptr<Performance> Performance::Create() {
  if (!dsound::Device::Current()) return nullptr;
  std::error_code error;
  if (!std::filesystem::exists(kSoundFont, error)) return nullptr;
  // The log functions are replaced before the settings and synth exist, so messages from loading
  // the font are dropped too.
  SilenceFluidSynth();
  const int rate = DeviceRate();
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  fluid_settings_setnum(settings, "synth.gain", 0.5);
  // The player's clock advances with the samples rendered, not with real time. That lets Play
  // render four buffers ahead at once without disturbing the tempo.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth || fluid_synth_sfload(synth, kSoundFont, 1) == FLUID_FAILED) {
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return nullptr;
  }
  ALuint source = 0;
  std::array<ALuint, kBufferCount> buffers{};
  // Clears an error left by earlier calls, which would otherwise be taken for a failure of
  // alGenSources.
  alGetError();
  alGenSources(1, &source);
  bool made = alGetError() == AL_NO_ERROR;
  if (made) {
    alGenBuffers(kBufferCount, buffers.data());
    made = alGetError() == AL_NO_ERROR;
    if (!made) alDeleteSources(1, &source);
  }
  if (!made) {
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return nullptr;
  }
  // Relative to the listener at distance zero, the music is unaffected by the listener moving
  // through the game's space.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  // From here the performance owns the settings, synth, source and buffers; each earlier failure
  // path frees what it had made.
  return std::make_unique<FluidPerformance>(settings, synth, source, buffers, rate);
}

}  // namespace dmusic

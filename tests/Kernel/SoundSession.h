// The sound stack over an archive a test has just written: the loopback device, the run log,
// the sound screen made by the frame, the sound manager and the media manager, with the
// process-wide audio switches back at their start values before and after.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveSession.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_SoundOwner.h"
#include "Kernel/ZR_SoundScreen.h"
#include "Kernel/ZR_SoundServer.h"
#include "fixtures/LoopbackAudio.h"
#include "formats/OggVorbisWriter.h"
#include "formats/SoundSynthesis.h"

// The switches, offsets and clock as a run starts with them.
inline void ResetAudioGlobals() {
  GlobalSoundEnabled = true;
  GlobalDirectSoundEnabled = true;
  GlobalDirectMusicEnabled = true;
  GlobalMusicEnabled = false;
  Global3DSoundEnabled = false;
  GlobalSoundVolume = 0;
  GlobalMusicVolume = 0;
  GlobalGameClock = 0.0f;
}

struct AudioGlobals {
  AudioGlobals() { ResetAudioGlobals(); }
  ~AudioGlobals() { ResetAudioGlobals(); }
};

// A mono sound made from its description, as the manifest's sound line makes it.
inline std::vector<std::uint8_t> SoundOgg(const std::vector<std::string>& description) {
  return formats::OggVorbisBytes(formats::SynthesiseSound(formats::ParseSoundDescription(description)), 1,
                                 formats::kSynthesisRate);
}

// A tone of 440 Hz lasting ms milliseconds.
inline std::vector<std::uint8_t> ToneOgg(int ms = 500) { return SoundOgg({"tone", "440", std::to_string(ms)}); }

// An owner object as the game object would be one: a template ID, a position, the active
// flag, a state and a sound-channel field.
struct TestOwner : CZR_SoundOwner {
  std::int32_t SoundOwnerTemplateId() const override { return templateId; }
  void SoundOwnerPosition(float out[3]) const override {
    for (int k = 0; k < 3; ++k) out[k] = position[k];
  }
  void SoundOwnerWorldPosition(float out[3]) const override {
    for (int k = 0; k < 3; ++k) out[k] = position[k] + parentOffset[k];
  }
  bool SoundOwnerActive() const override { return active; }
  std::int32_t SoundOwnerState() const override { return state; }
  std::int32_t& SoundChannel() override { return channel; }

  std::int32_t templateId = 0x70001;
  float position[3] = {80.0f, 0.0f, 200.0f};
  float parentOffset[3] = {0.0f, 0.0f, 0.0f};
  bool active = true;
  std::int32_t state = 0;
  std::int32_t channel = -1;
};

struct SoundSession {
  enum class Device { kCreate, kNone };

  // The faults hold from before the sound screen is made.
  explicit SoundSession(const formats::ArchiveWriter& writer, Device device = Device::kCreate,
                        const dsound::SimulatedFaults& faults = {})
      : archive(writer) {
    log = std::make_unique<CZR_Log>((archive.scratch.path() / "Exception.log").string());
    log->Open();
    dsound::SimulateFaults(faults);
    if (device == Device::kCreate) screenCreated = archive.frame.CreateSoundScreen();
    manager = std::make_unique<CZR_SoundManager>(&archive.frame, archive.frame.m_pSoundScreen,
                                                 archive.resources.get());
    archive.frame.m_pSoundManager = manager.get();
    media = std::make_unique<CZR_MediaManager>(&archive.frame);
    archive.frame.m_pMediaManager = media.get();
  }
  ~SoundSession() {
    media.reset();
    manager.reset();
    archive.resources->SoundServer()->ReleaseAll();
    delete archive.frame.m_pSoundScreen;
    log.reset();
  }

  ResourceID Id(const char* name) const { return archive.names.IdByName(name); }
  CZR_SoundServer& Server() const { return *archive.resources->SoundServer(); }
  CZR_SoundScreen& Screen() const { return *archive.frame.m_pSoundScreen; }
  std::string LogText() const {
    std::ifstream file(log->Path());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fixtures::LoopbackAudio audio;
  AudioGlobals globals;
  ArchiveSession archive;
  std::unique_ptr<CZR_Log> log;
  bool screenCreated = false;
  std::unique_ptr<CZR_SoundManager> manager;
  std::unique_ptr<CZR_MediaManager> media;
};

// Whether the sound's buffer reports that it plays.
inline bool IsPlaying(const CZR_Sound* sound) { return sound && sound->IsPlaying(); }

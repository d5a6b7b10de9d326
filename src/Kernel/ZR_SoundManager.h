// Every sound effect on 16 channels. A request names a sound resource and how it behaves:
// looping or not, attached to an owner whose position it takes (and follows) and with which
// it may stop, protected from stealing or not, its volume, priority, instance limit and the
// sound event it answers. The manager picks a free channel, else one it may take from a
// less important sound, prepares the buffer and starts it at the next Update, after the
// frame's 3D positions have been committed. It never owns the sounds (the sound server
// does) nor the owners.
#pragma once

#include <array>
#include <cstdint>

#include "Kernel/ZR_ResourceID.h"

class CZR_GameMainFrame;
class CZR_ResourceServer;
class CZR_Sound;
class CZR_SoundOwner;
class CZR_SoundScreen;

// Milliseconds of game time, 0 at start and advanced only by the frame pass; channel ages
// are measured in it.
extern float GlobalGameClock;

inline constexpr int kSoundChannels = 16;

struct SoundChannel {
  std::int32_t ownerId = -1;  // the attached owner's template ID
  float startTime = 0.0f;     // GlobalGameClock when the channel was given the sound
  CZR_Sound* sound = nullptr;
  CZR_SoundOwner* owner = nullptr;
  bool attached = false;       // takes its position from the owner, and may stop with it
  bool stopWithOwner = false;  // stops when the owner is inactive or leaving (state 5)
  bool follow = false;         // a 3D sound that follows the owner every frame
  bool stopped = true;         // the channel is free
  bool isProtected = false;    // never taken by another request
  bool looping = false;        // never taken and never freed by age
  ResourceID soundId = kNoResource;
  bool startPending = false;   // to be started at the next Update
  std::int32_t priority = 0;   // higher is more important; 100 and above is never taken
  std::int32_t instanceLimit = 0;
  std::int32_t eventKey = -1;
  std::int32_t volume = 0;     // hundredths of a decibel, before the master offset
};

class CZR_SoundManager {
 public:
  // A non-looping sound counts as finished this long after its start.
  static constexpr float kOneShotMs = 1500.0f;
  // Requests below this priority can be taken; channels at or above it never are.
  static constexpr std::int32_t kPriorityCeiling = 100;
  // Listener units; 320 and 960 game units.
  static constexpr float kMinDistance = 2.0f;
  static constexpr float kMaxDistance = 6.0f;

  // All 16 channels reset.
  CZR_SoundManager(CZR_GameMainFrame* frame, CZR_SoundScreen* screen, CZR_ResourceServer* resources);
  virtual ~CZR_SoundManager() = default;
  CZR_SoundManager(const CZR_SoundManager&) = delete;
  CZR_SoundManager& operator=(const CZR_SoundManager&) = delete;

  // Prepares a channel for the sound; it starts at the next Update. owner may be null; the
  // sound is positioned at it and follows it only when attached. follow also asks for a 3D
  // buffer. priority, instanceLimit and eventKey are -1 for none. outChannel, when given,
  // receives the channel. False when no channel can be had, the sound has no buffer, or the
  // sound server raised an exception.
  bool Play(ResourceID soundId, CZR_SoundOwner* owner, bool looping, bool attached, std::int32_t* outChannel,
            bool follow, bool stopWithOwner, bool isProtected, std::int32_t volume, std::int32_t priority,
            std::int32_t instanceLimit, std::int32_t eventKey);
  // Once per frame: places and stops attached sounds, commits the frame's 3D settings, then
  // starts the channels prepared since the last Update.
  void Update();
  // Silences the looping channels, which stay busy; one-shots finish on their own.
  void PauseAll();
  // Restarts the busy looping channels at their stored volume.
  void ResumeAll();
  void StopAll();
  void StopChannel(int index);
  void StopByEvent(std::int32_t eventKey);
  // Every busy channel's volume again, after GlobalSoundVolume changed.
  void ApplyMasterVolume();
  void ResetChannel(int index);

  const SoundChannel& Channel(int index) const { return m_channels.at(index); }
  CZR_GameMainFrame* Frame() const { return m_pFrame; }

 private:
  // A free channel; -1 when none is free, -2 when the request is refused by its instance
  // limit. Marks finished one-shots free on the way.
  int FindChannel(ResourceID soundId, std::int32_t priority, std::int32_t instanceLimit);
  // A busy channel the request may take, or -1.
  int StealChannel(std::int32_t priority) const;
  // Frees a finished one-shot whose buffer may still be sounding.
  void FreeByAge(int index);
  // Stops a busy channel and frees it.
  void Silence(int index);
  // The owner forgets the channel, when its sound-channel field still holds it.
  void ReleaseOwnerLink(int index);

  std::array<SoundChannel, kSoundChannels> m_channels;
  CZR_GameMainFrame* m_pFrame;
  CZR_ResourceServer* m_pResourceServer;
  CZR_SoundScreen* m_pSoundScreen;
};

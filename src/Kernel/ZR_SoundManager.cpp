/*
 * Shares 16 channels among sound requests and drives them frame by frame. Play finds or takes a
 * channel, gets a buffer from the sound server and marks the channel busy with its start pending;
 * the next Update places the busy channels, commits the deferred 3D settings and only then starts
 * the pending ones. A channel is free exactly when its stopped flag is set, even if it still
 * points to a sound. Update and ReleaseOwnerLink call through owner pointers, so an attached owner
 * must stay alive while its channel is busy.
 */
#include "Kernel/ZR_SoundManager.h"

#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_Sound.h"
#include "Kernel/ZR_SoundOwner.h"
#include "Kernel/ZR_SoundScreen.h"
#include "Kernel/ZR_SoundServer.h"

float GlobalGameClock = 0.0f;

namespace {

constexpr std::int32_t kLeavingState = 5;

// Unattached sounds sound here, in game units: a little in front of the listener.
constexpr float kDefaultPoint[3] = {80.0f, 0.0f, 160.0f};

}  // namespace

CZR_SoundManager::CZR_SoundManager(CZR_GameMainFrame* frame, CZR_SoundScreen* screen, CZR_ResourceServer* resources)
    : m_pFrame(frame), m_pResourceServer(resources), m_pSoundScreen(screen) {
  for (int index = 0; index < kSoundChannels; ++index) ResetChannel(index);
}

// Forgets the channel's state without stopping a buffer, dropping a reservation or telling an
// owner. Silence does those for a busy channel.
void CZR_SoundManager::ResetChannel(int index) {
  if (index < 0 || index >= kSoundChannels) return;
  SoundChannel& channel = m_channels[index];
  channel = SoundChannel{};
  channel.startTime = GlobalGameClock;
}

void CZR_SoundManager::ReleaseOwnerLink(int index) {
  SoundChannel& channel = m_channels[index];
  // The owner's field is cleared only when it still names this channel, because the owner may
  // since have been given another one whose number must survive.
  if (channel.attached && channel.owner && channel.owner->SoundChannel() == index) channel.owner->SoundChannel() = -1;
}

void CZR_SoundManager::FreeByAge(int index) {
  // The buffer is not stopped here, so the tail of a sound longer than kOneShotMs can play on
  // while its channel is open to new requests.
  m_channels[index].stopped = true;
  ReleaseOwnerLink(index);
}

void CZR_SoundManager::Silence(int index) {
  SoundChannel& channel = m_channels[index];
  if (channel.sound) {
    channel.sound->Stop();
    // A sound stopped before its start is free to be handed out again.
    if (channel.startPending) channel.sound->m_bReserved = false;
  }
  channel.stopped = true;
  ReleaseOwnerLink(index);
  channel.ownerId = -1;
  channel.startPending = false;
}

int CZR_SoundManager::FindChannel(ResourceID soundId, std::int32_t priority, std::int32_t instanceLimit) {
  const bool unlimited = soundId == kNoResource || priority == -1 || instanceLimit == -1;
  int firstFree = -1;
  std::int32_t instances = 0;
  for (int index = 0; index < kSoundChannels; ++index) {
    const SoundChannel& channel = m_channels[index];
    // A pending channel is skipped because its buffer does not play yet and would look finished; a
    // looping one because PauseAll stops its buffer while the channel stays busy. The age counts
    // from Play: a sound given its channel at 1000 ms is freed once the clock passes 2500.
    if (channel.sound && !channel.stopped && !channel.startPending && !channel.looping &&
        (!channel.sound->IsPlaying() || GlobalGameClock - channel.startTime > kOneShotMs)) {
      FreeByAge(index);
    }
    // Without a limit there is nothing to count, so the first free channel ends the search.
    if (unlimited) {
      if (channel.stopped) return index;
      continue;
    }
    if (channel.stopped) {
      if (firstFree < 0) firstFree = index;
    } else if (channel.soundId == soundId) {
      ++instances;
    }
    // Tested at each channel, so reaching the limit refuses the request even after a free channel
    // was seen. With a limit of 2 and the sound busy on channels 0 and 3, the search returns -2 at
    // index 3 although channel 1 may be free. A limit of 0 is refused at the first channel.
    if (instances >= instanceLimit || instanceLimit == 0) return -2;
  }
  return firstFree;
}

int CZR_SoundManager::StealChannel(std::int32_t priority) const {
  // A request without a priority cannot be ranked, so it takes the highest-numbered channel that
  // is neither protected nor looping, whatever that channel's priority.
  if (priority == -1) {
    for (int index = kSoundChannels - 1; index >= 0; --index) {
      if (!m_channels[index].isProtected && !m_channels[index].looping) return index;
    }
    return -1;
  }
  int chosen = -1;
  for (int index = 0; index < kSoundChannels; ++index) {
    const SoundChannel& channel = m_channels[index];
    if (channel.isProtected || channel.looping) continue;
    // Only strictly lower priorities give way, and the lowest of them is chosen, the first one on
    // a tie. A request at 50 facing channels at 50, 20, 10 and 10 takes the first 10.
    if (channel.priority >= priority || channel.priority >= kPriorityCeiling) continue;
    if (chosen < 0 || channel.priority < m_channels[chosen].priority) chosen = index;
  }
  return chosen;
}

bool CZR_SoundManager::Play(ResourceID soundId, CZR_SoundOwner* owner, bool looping, bool attached,
                            std::int32_t* outChannel, bool follow, bool stopWithOwner, bool isProtected,
                            std::int32_t volume, std::int32_t priority, std::int32_t instanceLimit,
                            std::int32_t eventKey) {
  if (!m_pSoundScreen || !m_pResourceServer || soundId == kNoResource || !GlobalSoundEnabled) return false;
  int index = FindChannel(soundId, priority, instanceLimit);
  // A request over its instance limit must not go on to steal a channel; only -1, no free channel,
  // leads there.
  if (index == -2) return false;
  if (index == -1) index = StealChannel(priority);
  if (index == -1) return false;
  SoundChannel& channel = m_channels[index];
  // The previous sound is stopped before the fields are overwritten, because Silence needs the old
  // sound and owner. If no buffer can be had afterwards, the channel simply stays free.
  if (!channel.stopped) Silence(index);

  CZR_Sound* sound = nullptr;
  try {
    CZR_SoundServer* server = m_pResourceServer->SoundServer();
    sound = server ? server->GetBuffer(soundId, follow, instanceLimit) : nullptr;
  } catch (...) {
    return false;
  }
  channel.sound = sound;
  if (!sound || !sound->Buffer()) return false;

  // The reservation covers the time until Update starts the buffer, when IsPlaying cannot yet show
  // that the sound is taken.
  sound->m_bReserved = true;
  // A sound can only be attached to an owner it has.
  const bool onOwner = attached && owner;
  channel.startTime = GlobalGameClock;
  channel.owner = owner;
  channel.follow = follow;
  channel.attached = onOwner;
  channel.stopWithOwner = stopWithOwner;
  channel.isProtected = isProtected;
  channel.looping = looping;
  channel.soundId = soundId;
  channel.priority = priority;
  channel.instanceLimit = instanceLimit;
  channel.eventKey = eventKey;
  if (onOwner) channel.ownerId = owner->SoundOwnerTemplateId();

  sound->SetMinDistance(kMinDistance);
  sound->SetMaxDistance(kMaxDistance);
  sound->SetVolume(volume);
  channel.volume = volume;
  // A buffer may have been played before, so it is rewound to start from its first sample.
  sound->Buffer()->SetCurrentPosition(0);
  if (onOwner) {
    float position[3];
    owner->SoundOwnerPosition(position);
    sound->SetPosition(position[0], position[1], position[2]);
  } else {
    D3DVECTOR at = {0.0f, 0.0f, 0.0f};
    if (m_pSoundScreen->Listener()) m_pSoundScreen->Listener()->GetPosition(&at);
    sound->SetPositionVector(CVector4{at.x, at.y, at.z, 0.0f});
  }
  // Marked busy only after every step that can fail, so that an early return leaves the channel
  // free.
  channel.stopped = false;
  channel.startPending = true;
  if (outChannel) *outChannel = index;
  return true;
}

void CZR_SoundManager::Update() {
  if (!GlobalSoundEnabled || !m_pSoundScreen) return;
  for (int index = 0; index < kSoundChannels; ++index) {
    SoundChannel& channel = m_channels[index];
    if (channel.stopped) continue;
    if (!channel.attached) {
      // This replaces the position Play gave an unattached sound before it is first heard.
      channel.sound->SetPosition(kDefaultPoint[0], kDefaultPoint[1], kDefaultPoint[2]);
    } else if (channel.stopWithOwner &&
               (!channel.owner->SoundOwnerActive() || channel.owner->SoundOwnerState() == kLeavingState)) {
      Silence(index);
    } else if (channel.follow && channel.owner->SoundOwnerState() != kLeavingState) {
      float position[3];
      channel.owner->SoundOwnerWorldPosition(position);
      channel.sound->SetPosition(position[0], position[1], position[2]);
    }
  }
  // The commit comes before the starts, so that a new sound is already in place when it is first
  // heard.
  if (m_pSoundScreen->Listener()) m_pSoundScreen->Listener()->CommitDeferredSettings();
  for (SoundChannel& channel : m_channels) {
    if (!channel.startPending || channel.stopped) continue;
    channel.sound->Buffer()->Play(0, 0, channel.looping ? DSBPLAY_LOOPING : 0);
    channel.sound->m_bReserved = false;
    channel.startPending = false;
  }
}

void CZR_SoundManager::PauseAll() {
  if (!GlobalSoundEnabled || !m_pSoundScreen) return;
  for (SoundChannel& channel : m_channels) {
    if (!channel.stopped && channel.looping) channel.sound->Stop();
  }
}

void CZR_SoundManager::ResumeAll() {
  if (!GlobalSoundEnabled || !m_pSoundScreen) return;
  for (SoundChannel& channel : m_channels) {
    if (channel.stopped || !channel.looping) continue;
    channel.sound->SetVolume(channel.volume);
    // There is no rewind, so a loop goes on from where PauseAll stopped it. A loop still pending
    // is started here, and its pending flag is cleared below.
    channel.sound->Buffer()->Play(0, 0, DSBPLAY_LOOPING);
    channel.sound->m_bReserved = false;
    channel.startPending = false;
  }
}

void CZR_SoundManager::StopAll() {
  if (!GlobalDirectSoundEnabled) return;
  for (int index = 0; index < kSoundChannels; ++index) {
    SoundChannel& channel = m_channels[index];
    // A free channel that still has a sound is left alone, so a one-shot freed by age can finish.
    if (!channel.stopped || !channel.sound) {
      if (!channel.stopped) Silence(index);
      channel.stopped = true;
      channel.ownerId = -1;
      channel.isProtected = false;
    }
  }
}

void CZR_SoundManager::StopChannel(int index) {
  if (!GlobalDirectSoundEnabled || index < 0 || index >= kSoundChannels) return;
  SoundChannel& channel = m_channels[index];
  if (!channel.stopped) {
    Silence(index);
    channel.isProtected = false;
    channel.owner = nullptr;
  } else if (!channel.sound) {
    channel.stopped = true;
  }
}

void CZR_SoundManager::StopByEvent(std::int32_t eventKey) {
  if (!GlobalDirectSoundEnabled) return;
  for (int index = 0; index < kSoundChannels; ++index) {
    // Channels without an event hold -1, so passing -1 stops all busy channels of that kind.
    if (!m_channels[index].stopped && m_channels[index].eventKey == eventKey) StopChannel(index);
  }
}

void CZR_SoundManager::ApplyMasterVolume() {
  for (SoundChannel& channel : m_channels) {
    if (!channel.stopped && channel.sound) channel.sound->SetVolume(channel.volume);
  }
}

/*
 * Turns game events into sounds and music through a table of states. LoadStates fills the table;
 * Play finds the entry for an owner and an event and passes its two sound IDs to PlaySound, which
 * sends each to the music or the sound manager by its type. The caller's channel variable ties
 * calls together: a channel it still holds is stopped before the next sound starts. Preload
 * fetches buffers ahead of play.
 */
#include "Kernel/ZR_MediaManager.h"

#include <cstdio>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_MusicManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_SoundOwner.h"
#include "Kernel/ZR_SoundServer.h"
#include "Kernel/ZR_StreamBytes.h"

namespace {

constexpr HRESULT kCannotRead = static_cast<HRESULT>(0x80004005u);

// A null pointer, -1 and a number past the last channel all count as holding none.
bool HoldsChannel(const std::int32_t* channel) { return channel && *channel >= 0 && *channel < kSoundChannels; }

}  // namespace

// The servers and managers are copied from the frame once, so the frame must have them before this
// object is made; later changes there are not seen.
CZR_MediaManager::CZR_MediaManager(CZR_GameMainFrame* frame)
    : m_pFrame(frame),
      m_pResourceServer(frame ? frame->m_pResourceServer : nullptr),
      m_pNameServer(frame ? frame->m_pNameServer : nullptr),
      m_pSoundManager(frame ? frame->m_pSoundManager : nullptr),
      m_pMusicManager(frame ? frame->m_pMusicManager : nullptr) {}

HRESULT CZR_MediaManager::LoadStates(ResourceID table) {
  // Clear comes before the first early return, so it takes effect even when the load then fails.
  Clear();
  CZR_IOManager* io = m_pResourceServer ? m_pResourceServer->IOManager() : nullptr;
  if (!io) return kCannotRead;
  std::vector<std::uint8_t> bytes;
  try {
    std::FILE* stream = io->OpenRead(table);
    if (!stream) return kCannotRead;
    bytes = ReadStreamBytes(stream, io->GetFileSize(table));
    // Only a loose file's stream is closed here; an archive's stream stays open.
    if (!io->IsArchiveStream(stream)) std::fclose(stream);
  } catch (const CZR_Exeption&) {
    // A loose table that cannot be opened is a table that cannot be read.
    return kCannotRead;
  }
  std::optional<std::vector<SoundState>> states = ReadSoundTable(bytes, m_pNameServer);
  if (!states) return kCannotRead;
  m_states = std::move(*states);
  return S_OK;
}

int CZR_MediaManager::FindState(ResourceID ownerId, ResourceID eventId) const {
  // When two entries share an owner and an event, the first one in the table wins.
  for (std::size_t index = 0; index < m_states.size(); ++index) {
    if (m_states[index].ownerId == ownerId && m_states[index].eventId == eventId) return static_cast<int>(index);
  }
  return -1;
}

std::uint32_t CZR_MediaManager::TypeOf(ResourceID id) const {
  if (id == kNoResource || !m_pNameServer) return 0;
  const ResourceGroup* group = m_pNameServer->GetGroup(GroupOf(id));
  return group ? group->typeKey : 0;
}

void CZR_MediaManager::StopChannel(std::int32_t* channel) {
  if (!channel) return;
  if (HoldsChannel(channel) && m_pSoundManager) m_pSoundManager->StopChannel(*channel);
  *channel = -1;
}

bool CZR_MediaManager::Play(ResourceID ownerId, ResourceID eventId, CZR_SoundOwner* owner, std::int32_t* channel) {
  // This comes before the lookup, so an event without an entry still silences the caller's
  // channel.
  if (HoldsChannel(channel)) StopChannel(channel);
  const int index = FindState(ownerId, eventId);
  if (index < 0) return false;
  const SoundState state = m_states[index];
  using namespace SoundStateFlags;
  // The last sound request made decides the result. If the first sound fails and the second ID is
  // music, the result is false; if no request is made at all, it stays true.
  bool result = true;
  if (auto made = PlaySound(state.sound1Id, state, state.flags & kLoop1, state.flags & kFollow1,
                            state.flags & kProtected, state.volume1, owner, channel)) {
    result = *made;
  }
  // A looping second sound is protected even without kProtected. It gets the same channel variable
  // as the first sound.
  if (auto made = PlaySound(state.sound2Id, state, state.flags & kLoop2, state.flags & kFollow2,
                            state.flags & (kLoop2 | kProtected), state.volume2, owner, channel)) {
    result = *made;
  }
  return result;
}

void CZR_MediaManager::PlayMusic(ResourceID musicId, bool looping, std::int32_t volume) {
  if (!m_pMusicManager) return;
  // Start is given no ID, so the music must be loaded first.
  m_pMusicManager->LoadMusic(musicId);
  m_pMusicManager->Start(volume, looping ? dmusic::DMUS_SEG_REPEAT_INFINITE : 0);
}

// A music entry starts the music and makes no sound request.
std::optional<bool> CZR_MediaManager::PlaySound(ResourceID soundId, const SoundState& state, bool looping,
                                                bool follow, bool isProtected, std::int32_t volume,
                                                CZR_SoundOwner* owner, std::int32_t* channel) {
  if (TypeOf(soundId) == CZR_MusicManager::kTypeKey) {
    PlayMusic(soundId, looping, volume);
    return std::nullopt;
  }
  // An empty result means that no sound was requested, which leaves Play's result alone; false
  // would replace it.
  if (TypeOf(soundId) != CZR_SoundServer::kTypeKey || !m_pSoundManager) return std::nullopt;
  const bool result = m_pSoundManager->Play(soundId, owner, looping, owner != nullptr, channel, follow,
                                            state.flags & SoundStateFlags::kStopWithOwner, isProtected, volume,
                                            state.priority, state.copies, state.eventId);
  // The owner learns its channel only when the caller also passed a channel variable.
  if (channel && owner) owner->SoundChannel() = *channel;
  return result;
}

void CZR_MediaManager::Preload() {
  CZR_SoundServer* server = m_pResourceServer ? m_pResourceServer->SoundServer() : nullptr;
  if (!server) return;
  for (const SoundState& state : m_states) {
    // Only first sounds are fetched; music and second sounds are passed over.
    if (state.sound1Id == kNoResource || TypeOf(state.sound1Id) != CZR_SoundServer::kTypeKey) continue;
    server->GetBuffer(state.sound1Id, state.flags & SoundStateFlags::kFollow1, state.copies);
  }
}

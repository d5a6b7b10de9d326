// The one place where game code asks for sound. Callers name who sounds (an owner key) and
// what happened (a sound event), both resource IDs; the sound table "SoundStates.dat" says
// which sounds answer and how. The first record of a pair counts; a pair without one plays
// nothing. The references it takes from the main frame are not owned.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Kernel/ZR_ResourceID.h"
#include "Kernel/ZR_SoundTable.h"
#include "platform/win32/types.h"

class CZR_GameMainFrame;
class CZR_MusicManager;
class CZR_NameServer;
class CZR_ResourceServer;
class CZR_SoundManager;
class CZR_SoundOwner;

class CZR_MediaManager {
 public:
  // Takes the frame's resource server, name server, sound manager and music manager; the
  // table is empty.
  explicit CZR_MediaManager(CZR_GameMainFrame* frame);

  // Replaces the table with the one of the resource (-1 for none). 0 on success; 0x80004005
  // with an empty table when it cannot be read: no resource server, no stream, a header of
  // neither form, or the TXT form without a name server.
  HRESULT LoadStates(ResourceID table);
  // Plays the first record of (ownerId, eventId). owner is the sounding object or null;
  // channel is the caller's channel variable or null. A channel the variable holds is stopped
  // first, even when no record matches; the variable then receives the channel of the
  // record's last sound, and so does the owner's sound-channel field when both are given.
  // The result of the last sound request made, true when none was made; false without a
  // record.
  bool Play(ResourceID ownerId, ResourceID eventId, CZR_SoundOwner* owner, std::int32_t* channel);
  // Stops the channel the variable holds, if any; the variable becomes -1.
  void StopChannel(std::int32_t* channel);
  // Loads the buffers of every record's first sound, as start-up does; a sound resource
  // without a stream raises the sound server's fatal exception.
  void Preload();
  // The index of the first record of the pair, or -1.
  int FindState(ResourceID ownerId, ResourceID eventId) const;

  void Clear() { m_states.clear(); }
  void AddState(const SoundState& state) { m_states.push_back(state); }
  int StateCount() const { return static_cast<int>(m_states.size()); }
  const SoundState& State(int index) const { return m_states.at(index); }
  CZR_GameMainFrame* Frame() const { return m_pFrame; }

 private:
  // The type key of a resource's group; 0 for -1 and for a group that does not exist.
  std::uint32_t TypeOf(ResourceID id) const;
  // The sound manager's answer for a sound entry; none when no request was made (no entry,
  // a music entry, no sound manager).
  std::optional<bool> PlaySound(ResourceID soundId, const SoundState& state, bool looping, bool follow,
                                bool isProtected, std::int32_t volume, CZR_SoundOwner* owner,
                                std::int32_t* channel);
  // Loads and starts a music entry: for ever when it loops, else once.
  void PlayMusic(ResourceID musicId, bool looping, std::int32_t volume);

  std::vector<SoundState> m_states;
  CZR_GameMainFrame* m_pFrame;
  CZR_ResourceServer* m_pResourceServer;
  CZR_NameServer* m_pNameServer;
  CZR_SoundManager* m_pSoundManager;
  CZR_MusicManager* m_pMusicManager;
};

// Music by resource ID: the sound table's music entries (type 14) name MIDI files that the
// player loads by name. One piece is current; requesting it again while it is started
// changes nothing. Owns the player, which exists only while music is enabled.
#pragma once

#include <cstdint>
#include <memory>

#include "Kernel/ZR_MusicPlayer.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_DirectMusic;
class CZR_GameMainFrame;
class CZR_NameServer;

class CZR_MusicManager {
 public:
  // The type key of the name server's music groups.
  static constexpr std::uint32_t kTypeKey = 14;

  // Takes the frame's name server and music device; no player, no current piece.
  explicit CZR_MusicManager(CZR_GameMainFrame* frame);
  virtual ~CZR_MusicManager() = default;
  CZR_MusicManager(const CZR_MusicManager&) = delete;
  CZR_MusicManager& operator=(const CZR_MusicManager&) = delete;

  // A new player with a performance on the sound screen's device; nothing while music is
  // disabled.
  void CreatePlayer();
  // Loads the music of the ID unless it is the current one; the ID becomes current and the
  // piece not started, also when the ID names no file.
  void LoadMusic(ResourceID musicId);
  // Starts the current piece at the volume (hundredths of a decibel, before the master
  // offset) unless it is started already.
  void Start(std::int32_t volume, std::uint32_t repeats);
  // The current piece again from its beginning, for ever, unless it is started.
  void Resume();
  // Stops the music at once; the piece is no longer started.
  void Stop();
  // Master volume = the piece's volume + offset.
  void SetVolume(std::int32_t offset);

  bool Started() const { return m_bStarted; }
  std::int32_t Volume() const { return m_nVolume; }
  ResourceID CurrentId() const { return m_nCurrentId; }
  CZR_MusicPlayer* Player() const { return m_pPlayer.get(); }

 private:
  std::int32_t m_nVolume = 0;
  bool m_bStarted = false;
  CZR_GameMainFrame* m_pFrame;
  CZR_NameServer* m_pNameServer;
  CZR_DirectMusic* m_pDirectMusic;
  std::unique_ptr<CZR_MusicPlayer> m_pPlayer;
  ResourceID m_nCurrentId = kNoResource;
};

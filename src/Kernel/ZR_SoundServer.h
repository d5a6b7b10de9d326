// The load-by-ID server of sounds (type key 2): one slot per sound entry of the directory.
// The device arrives later, once the main frame's sound screen has started. It never closes
// the shared archive stream.
#pragma once

#include <cstdint>
#include <vector>

class CZR_IOManager;
class CZR_Sound;
class CZR_SoundScreen;

// One sound resource's slot; empty while its sound is null.
struct SoundSlot {
  CZR_Sound* sound = nullptr;
};

class CZR_SoundServer {
 public:
  static constexpr std::uint32_t kTypeKey = 2;

  // One empty slot per type-2 entry; the sound screen may still be null.
  CZR_SoundServer(CZR_IOManager* io, CZR_SoundScreen* screen);
  virtual ~CZR_SoundServer() = default;
  CZR_SoundServer(const CZR_SoundServer&) = delete;
  CZR_SoundServer& operator=(const CZR_SoundServer&) = delete;

  // The device the main frame hands over once it works.
  void SetSoundScreen(CZR_SoundScreen* screen) { m_screen = screen; }
  CZR_SoundScreen* SoundScreen() const { return m_screen; }

  CZR_IOManager* IOManager() const { return m_io; }
  int SlotCount() const { return static_cast<int>(m_slots.size()); }
  const SoundSlot& Slot(int index) const { return m_slots.at(index); }

 private:
  CZR_IOManager* m_io;
  CZR_SoundScreen* m_screen;
  std::vector<SoundSlot> m_slots;  // by dense index among the sound entries
};

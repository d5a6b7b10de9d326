// The load-by-ID server of sounds (type key 2): one slot per sound entry of the directory.
// A slot holds the sound decoded from the resource and, for sounds that may play several
// times at once, a chain of duplicates sharing its samples. The device arrives later, once
// the main frame's sound screen has started. It never closes the shared archive stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_ResourceID.h"
#include "Kernel/ZR_Sound.h"

class CZR_IOManager;
class CZR_SoundScreen;
class CZR_SoundServer;

// One sound resource's slot, and the shape of each node of its duplicate chain: the head
// sound first, then the duplicates in the order they were made. Empty while sound is null.
struct SoundSlot {
  std::unique_ptr<CZR_Sound> sound;
  CZR_SoundServer* server = nullptr;
  std::unique_ptr<SoundSlot> next;
};

class CZR_SoundServer {
 public:
  static constexpr std::uint32_t kTypeKey = 2;

  // One empty slot per type-2 entry; the sound screen may still be null.
  CZR_SoundServer(CZR_IOManager* io, CZR_SoundScreen* screen);
  // Deletes every sound of every chain (ReleaseAll).
  virtual ~CZR_SoundServer();
  CZR_SoundServer(const CZR_SoundServer&) = delete;
  CZR_SoundServer& operator=(const CZR_SoundServer&) = delete;

  // A sound of the resource that is free to be started: the first of its chain that has a
  // buffer and neither plays nor is reserved, else the head. The first request loads and
  // decodes the resource with a 3D buffer when want3D is set (and 3D sound works), and makes
  // copies duplicates when copies is above 1; later requests never change the chain. Null
  // while GlobalSoundEnabled is clear and for an ID that is not a sound's. A resource that
  // has no stream or fails while decoding raises CZR_FatalExeption. The sound stays the
  // server's.
  CZR_Sound* GetBuffer(ResourceID id, bool want3D, std::int32_t copies);
  // Deletes every slot's sounds; the slots are empty afterwards.
  void ReleaseAll();

  // The device the main frame hands over once it works.
  void SetSoundScreen(CZR_SoundScreen* screen) { m_screen = screen; }
  CZR_SoundScreen* SoundScreen() const { return m_screen; }

  CZR_IOManager* IOManager() const { return m_io; }
  int SlotCount() const { return static_cast<int>(m_slots.size()); }
  const SoundSlot& Slot(int index) const { return m_slots.at(index); }

 private:
  // The slot of a sound ID, or null.
  SoundSlot* SlotOf(ResourceID id);
  void Load(SoundSlot& slot, ResourceID id, bool want3D, std::int32_t copies);
  void Decode(CZR_Sound& sound, ResourceID id, bool want3D);
  static CZR_Sound* FreeSound(SoundSlot& slot);

  CZR_IOManager* m_io;
  CZR_SoundScreen* m_screen;
  std::vector<SoundSlot> m_slots;  // by dense index among the sound entries
};

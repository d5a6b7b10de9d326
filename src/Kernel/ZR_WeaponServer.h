// The load-by-ID server of weapons (type key 10): one slot per weapon resource, filled on
// first request and kept for the run. The resource server owns it; it owns every weapon.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_ResourceID.h"
#include "Kernel/ZR_Weapon.h"

class CZR_GameMainFrame;
class CZR_IOManager;
class CZR_NameServer;

class CZR_WeaponServer {
 public:
  explicit CZR_WeaponServer(CZR_GameMainFrame* frame);
  virtual ~CZR_WeaponServer() = default;
  CZR_WeaponServer(const CZR_WeaponServer&) = delete;
  CZR_WeaponServer& operator=(const CZR_WeaponServer&) = delete;

  // The weapon of the ID, read on first use through the resource server's block stream;
  // null for -1 and for an ID that names no weapon resource. A resource that does not
  // open, is empty or holds a bad block is fatal.
  CZR_Weapon* GetWeapon(ResourceID id);

  std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(m_slots.size()); }

 private:
  CZR_GameMainFrame* m_pFrame;
  CZR_IOManager* m_pIOManager;
  CZR_NameServer* m_pNameServer;
  std::vector<std::unique_ptr<CZR_Weapon>> m_slots;  // by dense index among the weapon entries
};

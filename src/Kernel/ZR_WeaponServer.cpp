/*
 * Loads weapons on demand and caches them by ID. TypedSlot finds the slot, and an empty one is
 * filled by opening the resource, reading the block and closing the file again.
 */
#include "Kernel/ZR_WeaponServer.h"

#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceOpening.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_TypedSlot.h"

// The slots are sized once, from the name server's weapon count, so the name server must be set in
// the frame beforehand. m_slots reads m_pNameServer and therefore has to stay declared after it.
CZR_WeaponServer::CZR_WeaponServer(CZR_GameMainFrame* frame)
    : m_pFrame(frame),
      m_pIOManager(frame ? frame->m_pIOManager : nullptr),
      m_pNameServer(frame ? frame->m_pNameServer : nullptr),
      m_slots(m_pNameServer ? static_cast<std::size_t>(m_pNameServer->CountOfType(kWeaponTypeKey)) : 0) {}

CZR_Weapon* CZR_WeaponServer::GetWeapon(ResourceID id) {
  std::unique_ptr<CZR_Weapon>* found = TypedSlot(m_pNameServer, id, kWeaponTypeKey, m_slots);
  if (!found) return nullptr;
  std::unique_ptr<CZR_Weapon>& slot = *found;
  if (slot) return slot.get();
  // A found slot implies a name server, and that came from a non-null frame.
  CZR_ResourceServer* resources = m_pFrame->m_pResourceServer;
  auto weapon = std::make_unique<CZR_Weapon>(m_pFrame);
  const char* name = m_pNameServer->NameOf(id);
  OpenBlockResource(resources, id, FormatString("Ошибка открытия файла для чтения %s", name ? name : "").c_str(),
                    "File Size is Zero ID_Weapon=%d\n", ZR_HERE);
  weapon->Load(resources);
  resources->CloseReadFile();
  // Stored only after the load, so the slot never holds a half-read weapon.
  slot = std::move(weapon);
  return slot.get();
}

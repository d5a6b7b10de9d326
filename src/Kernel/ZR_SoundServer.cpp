/*
 * Hands out sounds by resource ID, decoding a resource on its first request and keeping the result
 * until ReleaseAll. GetBuffer finds the slot, Load fills it through Decode and appends the
 * duplicates, and FreeSound picks which sound of the chain to return. A sound gets the screen held
 * when it is loaded, so a later SetSoundScreen does not reach sounds already in a slot.
 */
#include "Kernel/ZR_SoundServer.h"

#include <exception>
#include <string>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_SoundScreen.h"
#include "Kernel/ZR_StreamBytes.h"

namespace {

constexpr char kUnopenedStream[] = "Попытка чтения из неоткрытого для чтения файла";
constexpr char kInterfaceFileMessage[] =
    "Unable to locate interface file.\n It is possibly corrupted or\nhas an inproper version.\nYou may need to "
    "reinstall the game.";

}  // namespace

CZR_SoundServer::CZR_SoundServer(CZR_IOManager* io, CZR_SoundScreen* screen)
    : m_io(io),
      m_screen(screen),
      m_slots(io && io->NameServer() ? io->NameServer()->CountOfType(kTypeKey) : 0) {}

CZR_SoundServer::~CZR_SoundServer() { ReleaseAll(); }

// Pointers handed out by GetBuffer dangle after this. The slots themselves stay, so a later
// request decodes the resource again.
void CZR_SoundServer::ReleaseAll() {
  for (SoundSlot& slot : m_slots) {
    slot.sound.reset();
    slot.next.reset();
  }
}

SoundSlot* CZR_SoundServer::SlotOf(ResourceID id) {
  const CZR_NameServer* names = m_io ? m_io->NameServer() : nullptr;
  if (!names || id == kNoResource) return nullptr;
  // The index is a position among the sounds, so an ID of another type must be turned away before
  // it can select an unrelated slot.
  const ResourceGroup* group = names->GetGroup(GroupOf(id));
  if (!group || group->typeKey != kTypeKey) return nullptr;
  const int index = names->IdToIndex(id);
  return index >= 0 && index < SlotCount() ? &m_slots[index] : nullptr;
}

CZR_Sound* CZR_SoundServer::GetBuffer(ResourceID id, bool want3D, std::int32_t copies) {
  if (!GlobalSoundEnabled) return nullptr;
  SoundSlot* slot = SlotOf(id);
  if (!slot) return nullptr;
  if (!slot->sound) Load(*slot, id, want3D, copies);
  return FreeSound(*slot);
}

CZR_Sound* CZR_SoundServer::FreeSound(SoundSlot& slot) {
  // A sound without duplicates is returned even while it plays or is reserved.
  if (!slot.next) return slot.sound.get();
  for (SoundSlot* node = &slot; node; node = node->next.get()) {
    CZR_Sound* sound = node->sound.get();
    if (sound && sound->Buffer() && !sound->m_bReserved && !sound->IsPlaying()) return sound;
  }
  return slot.sound.get();
}

void CZR_SoundServer::Load(SoundSlot& slot, ResourceID id, bool want3D, std::int32_t copies) {
  auto sound = std::make_unique<CZR_Sound>(0, m_screen);
  // Decoding comes before the slot is touched: if it throws, the slot stays empty and the next
  // request tries again.
  Decode(*sound, id, want3D);
  slot.sound = std::move(sound);
  slot.server = this;
  SoundSlot* last = &slot;
  // With copies at 3 the chain gets three duplicates behind the head, four sounds in all; at 1 or
  // below it gets none.
  for (std::int32_t made = 0; copies > 1 && made < copies; ++made) {
    auto node = std::make_unique<SoundSlot>();
    node->sound = std::make_unique<CZR_Sound>(0, m_screen);
    node->sound->Duplicate(*slot.sound);
    node->server = this;
    last->next = std::move(node);
    last = last->next.get();
  }
}

void CZR_SoundServer::Decode(CZR_Sound& sound, ResourceID id, bool want3D) {
  std::FILE* stream = m_io->OpenRead(id);
  if (!stream) ZR_THROW_FATAL(kUnopenedStream, nullptr, true, false, false);
  std::vector<std::uint8_t> block = ReadStreamBytes(stream, m_io->GetFileSize(id));
  if (!m_io->IsArchiveStream(stream)) std::fclose(stream);
  const char* name = m_io->NameServer()->NameOf(id);
  try {
    SoundMemorySource source{block.data(), static_cast<std::uint32_t>(block.size()), 0};
    // A failure code is just logged, and Load still stores the sound, so later requests do not
    // decode it again.
    if (sound.CreateFromOgg(source, want3D) != DS_OK && GlobalLog) {
      GlobalLog->Write(FormatString("Error create Sound Buffer: %s; ID=%d\n", name ? name : "", id));
    }
  } catch (const CZR_Exeption&) {
    ZR_THROW_FATAL(FormatString("Exception create Sound Buffer: %s; ID=%d\n", name ? name : "", id).c_str(),
                   kInterfaceFileMessage, true, false, false);
  } catch (const std::exception&) {
    ZR_THROW_FATAL(FormatString("Exception create Sound Buffer: %s; ID=%d\n", name ? name : "", id).c_str(),
                   kInterfaceFileMessage, true, false, false);
  }
}

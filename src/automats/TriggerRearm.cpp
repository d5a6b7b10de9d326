// The trigger actions that make a trigger repeat: the plain re-arm, and the bad prize that
// drops from an object each time the trigger's conditions are met.
#include <algorithm>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_NameServer.h"
#include "automats/PrizeDrop.h"
#include "automats/Prize_Automat.h"
#include "automats/TriggerActions.h"
#include "platform/crt/crt.h"

namespace {

constexpr char kBadPrizeGroup[] = "Ob_Prizes";
constexpr std::uint16_t kBadPrizeChoices = 4;
constexpr std::uint16_t kObjectSoundGroup = 80;
constexpr std::uint16_t kBadPrizeDropped = 7;

// One of the first four templates of the bad prizes' group, each as likely; an archive with
// fewer draws among those it has, and one without the group or its entries has none.
ResourceID DrawBadPrize(const CZR_NameServer& names) {
  const int index = names.GroupByName(kBadPrizeGroup);
  const ResourceGroup* group = index >= 0 ? names.GetGroup(static_cast<std::uint16_t>(index)) : nullptr;
  const std::uint16_t count = group ? std::min(group->entries.Count(), kBadPrizeChoices) : 0;
  const int draw = crt::rand();
  if (count == 0) return kNoResource;
  const ResourceEntry* entry = group->entries.ValueAt(static_cast<std::uint16_t>(draw % count));
  return entry ? names.IdByName(entry->name.c_str()) : kNoResource;
}

}  // namespace

void Aut_Trg_Reload(CZR_TriggerServer&, float, CZR_Trigger& trigger, CZR_EventAction&, TriggerParam*) {
  RearmTrigger(trigger);
}

// Re-armed only by a drop: a trigger whose prize cannot be made finishes.
void Aut_Trg_DropBadPrize(CZR_TriggerServer& server, float, CZR_Trigger& trigger, CZR_EventAction& action,
                          TriggerParam* params) {
  action.m_done = true;
  CZR_GameObject* source = TriggerArgs{action, params}.Object(0);
  CZR_GameMainFrame* frame = server.Frame();
  if (!source || !source->m_active || !frame || !frame->m_pNameServer || !frame->m_pGameObjectServer) return;
  const ResourceID templateId = DrawBadPrize(*frame->m_pNameServer);
  CZR_GameObject* prize =
      templateId != kNoResource ? frame->m_pGameObjectServer->CreateObject(templateId, nullptr, nullptr) : nullptr;
  if (!prize) return;
  LogPrizeLine("CP", *frame, templateId);
  StartPrizeAt(prize, *source);
  if (frame->m_pMediaManager) {
    frame->m_pMediaManager->Play(source->Block()->templateId, MakeResourceID(kObjectSoundGroup, kBadPrizeDropped),
                                 source, nullptr);
  }
  RearmTrigger(trigger);
}

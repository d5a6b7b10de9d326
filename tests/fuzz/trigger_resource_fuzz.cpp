// Fuzzes triggers: the input is a trigger resource, and also the two event actions its
// elements may name (0x10000 over the whole input, 0x10001 over its second half). The
// trigger is loaded, bound against an object, two named variables and handler names, run
// for a few frames with handlers that finish, wait and re-arm, and released.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_TriggerServer.h"

namespace {

void Finish(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam*) { action.m_done = true; }
void Wait(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam*) {}
void Rearm(CZR_TriggerServer&, float, CZR_Trigger& trigger, CZR_EventAction&, TriggerParam*) {
  for (auto* list : {&trigger.m_conditions, &trigger.m_actions}) {
    for (TriggerElement& element : *list) {
      if (element.action) element.action->m_done = false;
    }
  }
  trigger.m_conditionsMet = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  const auto whole = static_cast<std::uint32_t>(size);
  CZR_NameServer names;
  names.AddGroup("Triggers", nullptr, "\\")->typeKey = kTriggerTypeKey;
  names.AddEntry("Trg_Fuzz.trg", 0, 0, whole);
  names.AddGroup("EventActions", nullptr, "\\")->typeKey = 29;
  names.AddEntry("Ev_Whole.eva", 1, 0, whole);
  names.AddEntry("Ev_Half.eva", 1, whole / 2, whole - whole / 2);
  names.AddGroup("Names", nullptr, "\\")->typeKey = kTriggerActionNameTypeKey;
  names.AddEntry("Aut_Ev_Time", 2, 0, 0);
  names.AddEntry("Aut_Destroy_Ob", 2, 0, 0);
  names.AddEntry("Aut_Trg_Reload", 2, 0, 0);
  names.AddGroup("Variables", nullptr, "\\")->typeKey = kNamedVariableTypeKey;
  names.AddEntry("V_One", 3, 0, 0);
  names.AddEntry("V_Two", 3, 0, 0);
  names.BuildIndex();
  CZR_GameMainFrame frame;
  CZR_IOManager io(archive, &names, &frame);
  frame.m_pNameServer = &names;
  frame.m_pIOManager = &io;
  frame.m_ppVariableReferences.assign(2, nullptr);
  CZR_SceneLayer layer(&frame);
  frame.m_SceneLayers.push_back(&layer);
  auto* object = new CZR_GameObject(nullptr, nullptr, &frame);
  object->Block()->objectId = 1;
  layer.Opaque().Add(object);
  {
    CZR_ResourceServer resources(&frame, nullptr, 1049);
    frame.m_pResourceServer = &resources;
    TriggerActionTable actions{};
    actions[0] = Finish;
    actions[1] = Wait;
    actions[14] = Rearm;
    CZR_TriggerServer triggers(&frame, actions);
    try {
      if (CZR_Trigger* trigger = triggers.LoadTrigger(MakeResourceID(0, 0))) {
        for (int step = 0; step < 4; ++step) trigger->Update(16.0f);
      }
    } catch (const CZR_Exeption&) {
    }
    triggers.ReleaseTriggers();
  }
  frame.m_SceneLayers.clear();
  std::fclose(archive);
  return 0;
}

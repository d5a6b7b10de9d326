// Fuzzes triggers: the input is a trigger resource, and also the two event actions its
// elements may name (0x10000 over the whole input, 0x10001 over its second half). The
// trigger is loaded, bound against an object, two named variables and handler names, run
// for a few frames with handlers that finish, wait and re-arm, and released.
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_TriggerServer.h"
#include "Kernel/ZR_VariableTable.h"
#include "MemoryArchive.h"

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
  MemoryArchive archive(data, size);
  const std::uint32_t whole = archive.Size();
  archive.Group("Triggers", kTriggerTypeKey);
  archive.Entry("Trg_Fuzz.trg", 0, whole);
  archive.Group("EventActions", 29);
  archive.Entry("Ev_Whole.eva", 0, whole);
  archive.Entry("Ev_Half.eva", whole / 2, whole - whole / 2);
  archive.Group("Names", kTriggerActionNameTypeKey);
  for (const char* name : {"Aut_Ev_Time", "Aut_Destroy_Ob", "Aut_Trg_Reload"}) archive.Entry(name, 0, 0);
  archive.Group("Variables", kVariableNameTypeKey);
  archive.Entry("V_One", 0, 0);
  archive.Entry("V_Two", 0, 0);
  if (!archive.Open()) return 0;
  CZR_GameMainFrame& frame = archive.frame;
  frame.m_VariableReferences.assign(2, NamedVariable{});
  CZR_SceneLayer layer(&frame);
  frame.m_SceneLayers.push_back(&layer);
  auto* object = new CZR_GameObject(nullptr, nullptr, &frame);
  object->Block()->objectId = 1;
  layer.Opaque().Add(object);
  TriggerActionTable actions{};
  actions[0] = Finish;
  actions[1] = Wait;
  actions[14] = Rearm;
  {
    CZR_TriggerServer triggers(&frame, actions);
    try {
      if (CZR_Trigger* trigger = triggers.LoadTrigger(MakeResourceID(0, 0))) {
        for (int step = 0; step < 4; ++step) trigger->Update(16.0f);
      }
    } catch (const CZR_Exeption&) {
    }
  }
  frame.m_SceneLayers.clear();
  return 0;
}

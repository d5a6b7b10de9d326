/*
 * Moves a prop along its path and steps its sprite frames, both by the same ms.
 */
#include "automats/Simple_Automat.h"

#include "Kernel/ZR_Path.h"

Simple_Automat::Simple_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Simple_Automat::OnFollowPath;
}

void Simple_Automat::InitObject(CZR_GameObject* object) {
  SimpleData* data = PrepareData<SimpleData>(object);
  *data = SimpleData();
  Bind(object, data);
}

void Simple_Automat::OnFollowPath(CZR_GameObject* object, float ms) {
  // When Follow returns false the path state goes back to its defaults; an object without a path
  // skips both.
  if (object->m_pPath && !CZR_Path::Follow(object->m_pPath, object, ms)) object->m_pathState = PathState{};
  if (auto* data = dynamic_cast<SimpleData*>(object->m_pAutomatData)) AdvanceSpriteFrame(object, &data->frameClock, ms);
}

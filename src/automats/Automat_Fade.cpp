/*
 * Moves the alpha of the object's material down or up, depending on the state. Clearing comes to
 * an end of its own, with a save at its beginning and the help offer just before the object is
 * deactivated; darkening only adds.
 */
#include "automats/Automat_Fade.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "automats/LevelHelp.h"

Automat_Fade::Automat_Fade(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Automat_Fade::OnFadeOut;
  m_Handlers[1] = &Automat_Fade::OnFadeIn;
}

void Automat_Fade::InitObject(CZR_GameObject* object) {
  FadeData* data = PrepareData<FadeData>(object);
  *data = FadeData();
  Bind(object, data);
}

void Automat_Fade::OnFadeOut(CZR_GameObject* object, float ms) {
  FadeData* data = FadeDataOf(object);
  if (!data || !object->m_pAutomat) return;
  CZR_GameMainFrame* frame = object->m_pAutomat->Owner();
  // Without a profile the flag stays set, so a later call tries again.
  if (frame && frame->m_pProfile && data->saveOnce) {
    data->saveOnce = false;
    frame->SaveGame();
  }
  // A fade without a material has nothing to show: it counts as clear.
  if (object->m_pMaterial) {
    float& opacity = object->m_pMaterial->material.Diffuse.a;
    opacity -= ms * kClearingRate;
    // From an alpha of 1.0 the clearing takes about 100 ms.
    if (opacity >= 0.0f) return;
  }
  if (frame) OfferHelpOfCurrentLevel(*frame);
  object->DeactivateTree();
}

void Automat_Fade::OnFadeIn(CZR_GameObject* object, float ms) {
  const FadeData* data = FadeDataOf(object);
  if (data && object->m_pMaterial) object->m_pMaterial->material.Diffuse.a += ms * data->rate;
}

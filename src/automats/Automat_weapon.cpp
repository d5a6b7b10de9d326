/*
 * Fades a weapon model and its attached parts in and out through their materials' alpha, and turns
 * the first part as the barrel in between. InitObject puts the model in the fade-in state and
 * StartObject clears the parts' alpha. OnFadeIn passes on to OnSpin by itself, while the fade-out
 * state is set from outside these handlers. The model's own alpha decides when either fade is
 * over.
 */
#include "automats/Automat_weapon.h"

#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GraphRecords.h"

namespace {

constexpr float kFadeInRate = 0.005f;
constexpr float kFadeOutRate = 0.01f;
constexpr float kSpinDecay = 0.000003f;

WeaponModelData& Data(CZR_GameObject* object) { return *static_cast<WeaponModelData*>(object->m_pAutomatData); }

// The alpha of the model's material, or null when it has none.
float* Alpha(CZR_GameObject* object) {
  return object && object->m_pMaterial ? &object->m_pMaterial->material.Diffuse.a : nullptr;
}

template <typename Change>
void ForEachPart(CZR_GameObject* object, Change&& change) {
  change(object);
  for (const ChildSlot& slot : object->m_children) {
    if (slot.child) change(slot.child);
  }
}

}  // namespace

Automat_weapon::Automat_weapon(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kWeaponModelSpinning] = &Automat_weapon::OnSpin;
  m_Handlers[kWeaponModelFadingIn] = &Automat_weapon::OnFadeIn;
  m_Handlers[kWeaponModelFadingOut] = &Automat_weapon::OnFadeOut;
}

void Automat_weapon::InitObject(CZR_GameObject* object) {
  WeaponModelData* data = PrepareData<WeaponModelData>(object);
  *data = WeaponModelData();
  Bind(object, data);
  object->m_state = kWeaponModelFadingIn;
  if (float* alpha = Alpha(object)) *alpha = 0.0f;
}

void Automat_weapon::StartObject(CZR_GameObject* object) {
  for (const ChildSlot& slot : object->m_children) {
    if (float* alpha = Alpha(slot.child)) *alpha = 0.0f;
  }
}

void Automat_weapon::OnFadeIn(CZR_GameObject* object, float ms) {
  const float* model = Alpha(object);
  // Worked out before the loop changes the model's alpha. Frames of 16 ms add 0.08, so the
  // thirteenth would reach 1.04 and sets the parts to exactly 1 instead; a model without a
  // material counts as opaque at once.
  const bool opaque = !model || *model + ms * kFadeInRate >= 1.0f;
  ForEachPart(object, [ms, opaque](CZR_GameObject* part) {
    if (float* alpha = Alpha(part)) *alpha = opaque ? 1.0f : *alpha + ms * kFadeInRate;
  });
  if (opaque) object->m_state = kWeaponModelSpinning;
}

void Automat_weapon::OnSpin(CZR_GameObject* object, float ms) {
  if (object->m_children.empty() || !object->m_children[0].child) return;
  WeaponModelData& data = Data(object);
  // A spin of 0.006 radians per ms runs down in 2000 ms, having turned the barrel about 6 radians.
  data.spinSpeed -= ms * kSpinDecay;
  if (data.spinSpeed < 0.0f) data.spinSpeed = 0.0f;
  data.spinAngle += ms * data.spinSpeed;
  object->m_children[0].child->Block()->angles[2] = data.spinAngle;
}

void Automat_weapon::OnFadeOut(CZR_GameObject* object, float ms) {
  ForEachPart(object, [ms](CZR_GameObject* part) {
    if (float* alpha = Alpha(part)) *alpha -= ms * kFadeOutRate;
  });
  const float* model = Alpha(object);
  // Goes on until the alpha is below 0, about 100 ms from full; a model without a material goes at
  // the first call.
  if (model && *model >= 0.0f) return;
  object->m_visible = false;
  object->m_active = false;
  object->m_inUse = false;
  for (const ChildSlot& slot : object->m_children) {
    if (slot.child) slot.child->DeactivateTree();
  }
}

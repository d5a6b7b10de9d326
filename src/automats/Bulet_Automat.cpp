/*
 * Prepares projectiles, gives them a body and dispatches their steps. InitObject binds a cleared
 * record and lets the template choose kind, trail and first state; StartObject then creates the
 * sphere body on the object's own world matrix. Fade-in hands over to flight, and flight passes
 * the step to the rule of the record's kind. Fade-out ends the projectile by destroying the body,
 * clearing the record's pointer to it and deactivating the object.
 */
#include "automats/Bulet_Automat.h"

#include <cstring>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"
#include "automats/BulletData.h"
#include "automats/BulletRules.h"
#include "automats/CountedTrail.h"
#include "physics/PhysRotation.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

std::uint32_t BulletTrailCounter = 0;
std::uint32_t CannonTrailCounter = 0;
std::uint32_t RocketTrailCounter = 0;
std::uint32_t BigRocketTrailCounter = 0;

namespace {

constexpr float kFadeInRate = 0.003f;
constexpr float kFadeOutRate = 0.01f;

// The cast is unchecked, so the object must already carry the record that InitObject binds.
BulletData& Data(CZR_GameObject* object) { return *static_cast<BulletData*>(object->m_pAutomatData); }

void SetAlpha(CZR_GameObject* object, float alpha) {
  if (object->m_pMaterial) object->m_pMaterial->material.Diffuse.a = alpha;
}

// The trail of the effect, named by the effect and its counter, with its emitters off.
void CreateTrail(CZR_GameObject* object, BulletData& data, const char* effect, std::uint32_t& counter) {
  data.trail = CreateCountedTrail(object->m_pFrame, effect, "Effects", counter, data.trailName);
  if (data.trail) SwitchTrail(data.trail, false);
}

// The kind, the look and the trail that the template gives.
void SetUpByTemplate(CZR_GameObject* object, BulletData& data) {
  const ResourceID id = object->Block()->templateId;
  // The first two templates keep the cleared record's plain kind and differ here by trail alone. A
  // template that matches no branch also flies as plain, but without a trail.
  if (id == WellKnownIds.Ob_Bulet) {
    CreateTrail(object, data, "SFX_FireBulet.pts", BulletTrailCounter);
  } else if (id == WellKnownIds.Ob_CannonBulet) {
    CreateTrail(object, data, "SFX_FireNuclei.pts", CannonTrailCounter);
  } else if (id == WellKnownIds.Ob_WeaponRocket || id == WellKnownIds.Ob_WeaponSmartRocket) {
    data.kind = id == WellKnownIds.Ob_WeaponRocket ? kBulletRocket : kBulletSmartRocket;
    SetAlpha(object, 0.0f);
    object->m_state = kBulletFadingIn;
    CreateTrail(object, data, "SFX_FireRocket.pts", RocketTrailCounter);
  } else if (id == WellKnownIds.Ob_WeaponBalistick) {
    data.kind = kBulletBigRocket;
    SetAlpha(object, 0.0f);
    object->m_state = kBulletFadingIn;
    CreateTrail(object, data, "SFX_FireNucleo.pts", BigRocketTrailCounter);
  }
}

}  // namespace

Bulet_Automat::Bulet_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kBulletFlying] = &Bulet_Automat::OnFlight;
  m_Handlers[kBulletFadingIn] = &Bulet_Automat::OnFadeIn;
  m_Handlers[kBulletFadingOut] = &Bulet_Automat::OnFadeOut;
}

void Bulet_Automat::InitObject(CZR_GameObject* object) {
  BulletData* data = PrepareData<BulletData>(object);
  *data = BulletData();
  Bind(object, data);
  // This must follow the reset of the record, which would otherwise wipe the kind and trail chosen
  // here.
  SetUpByTemplate(object, *data);
}

void Bulet_Automat::StartObject(CZR_GameObject* object) {
  CZR_GameMainFrame* frame = object->m_pFrame;
  BulletData& data = Data(object);
  // Cleared before the early return, so MarkPlasmaShot has to be called after StartObject; called
  // earlier, its slow flag would be lost.
  data.slow = false;
  if (!frame || !frame->m_pWorld) return;
  const float* angles = object->Block()->angles;
  // The start rotation is written into the world matrix before the body is created with a pointer
  // to that same matrix.
  EulerToMatrix(object->m_world, angles[0], angles[1], angles[2]);
  PhysBodyDesc desc;
  const float* position = object->Block()->position;
  desc.position.Set(position[0], position[1], position[2], 1.0f);
  desc.mass = 0.001f;
  desc.inertia = 0.001f;
  desc.pOwner = object;
  desc.flags = PHYS_TRACKED;
  desc.sleepTime = 0.5f;
  desc.angularRest = 0.1f;
  desc.positionRest = 0.5f;
  std::strcpy(desc.name, "Bullet");
  desc.group = -1;
  desc.pMatrix = &object->m_world;
  // The template's first box size serves as the diameter: a size of 2 gives a radius of 1. Without
  // a template the radius is 0.
  const float size = object->m_pTemplate ? object->m_pTemplate->m_header.boxSize[0] : 0.0f;
  CPhysSphere* body = frame->m_pWorld->CreateSphere(size * 0.5f, &desc);
  body->SetMaterial(frame->m_Materials[kMaterialBullet]);
  body->m_pIntegrator = &CPhysBody::IntegrateNone;
  body->m_static = 0;
  body->m_asleep = 0;
  data.body = body;
  object->Block()->flags |= OBJF_BODY_MATRIX;
}

void Bulet_Automat::OnFadeIn(CZR_GameObject* object, float ms) {
  SwitchTrail(Data(object).trail, false);
  if (!object->m_pMaterial) {
    object->m_state = kBulletFlying;
    return;
  }
  float& alpha = object->m_pMaterial->material.Diffuse.a;
  // Alpha climbs from 0 to 1 in about 333 ms. With 16 ms steps it gains 0.048 each time, reaches
  // 1.008 on the 21st and is then set to exactly 1.
  alpha += ms * kFadeInRate;
  if (alpha < 1.0f) return;
  alpha = 1.0f;
  object->m_state = kBulletFlying;
}

void Bulet_Automat::OnFadeOut(CZR_GameObject* object, float ms) {
  BulletData& data = Data(object);
  // The negative start value makes an object without a material end on its first fade-out step.
  // With one, alpha 1 at 16 ms a step loses 0.16 each time and turns negative on the seventh.
  float alpha = -1.0f;
  if (object->m_pMaterial) {
    object->m_pMaterial->material.Diffuse.a -= ms * kFadeOutRate;
    alpha = object->m_pMaterial->material.Diffuse.a;
  }
  SwitchTrail(data.trail, false);
  if (alpha >= 0.0f) return;
  if (data.body) data.body->Destroy();
  data.body = nullptr;
  object->DeactivateTree();
}

void Bulet_Automat::OnFlight(CZR_GameObject* object, float ms) {
  BulletData& data = Data(object);
  // The copy comes before the flight rule because that rule may destroy the body and clear the
  // pointer. The block therefore holds the position from before this step's move.
  if (data.body) {
    const CVector4& at = *data.body->m_pPosition;
    float* position = object->Block()->position;
    position[0] = at.x;
    position[1] = at.y;
    position[2] = at.z;
  }
  switch (data.kind) {
    case kBulletRocket: FlyRocket(object, data, ms); break;
    case kBulletSmartRocket: FlySmartRocket(object, data, ms); break;
    case kBulletBigRocket: FlyBigRocket(object, data, ms); break;
    default: FlyPlain(object, data, ms); break;
  }
}

// An object without a projectile record is left untouched. The direction's length matters, since
// plain flight multiplies it by the speed without normalizing it.
void MarkPlasmaShot(CZR_GameObject* bullet, const CVector4& direction) {
  if (BulletData* data = BulletDataOf(bullet)) {
    data->direction = direction;
    data->slow = true;
  }
}

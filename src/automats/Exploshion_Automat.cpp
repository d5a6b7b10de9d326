/*
 * Grows an explosion and its physics sphere together while the material fades, then removes both.
 * InitObject resets the record, StartObject flags the object and makes the sphere, and OnGrow runs
 * until the alpha is used up. The Enlarge functions and MakeExplosionWaterOnly alter the record,
 * so they must come after InitObject, which would wipe their changes.
 */
#include "automats/Exploshion_Automat.h"

#include <cstring>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_GraphRecords.h"
#include "automats/BrickData.h"
#include "physics/PhysRotation.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace {

constexpr float kMass = 0.1f;
constexpr float kInertia = 0.0001f;
constexpr float kFadeRate = 0.04f;

void ForgetBody(ExplosionData& data) {
  if (!data.body) return;
  data.body->Destroy();
  data.body = nullptr;
}

// The sphere keeps its radius in three forms, which must change together. The cast holds because
// StartObject stores only what CreateSphere returns.
void Resize(CPhysBody* body, float radius) {
  auto* sphere = static_cast<CPhysSphere*>(body);
  sphere->m_radius = radius;
  sphere->m_radiusSquared = radius * radius;
  sphere->m_boundingRadius = 2.0f * radius;
}

}  // namespace

Exploshion_Automat::Exploshion_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Exploshion_Automat::OnGrow;
}

// An explosion retired by someone else before it faded still has its sphere: it must not
// stay in the world, striking on its own, once the object serves a new explosion.
void Exploshion_Automat::InitObject(CZR_GameObject* object) {
  ExplosionData* data = PrepareData<ExplosionData>(object);
  // Must come before the record is overwritten, which would lose the only pointer kept here to the
  // old sphere.
  ForgetBody(*data);
  *data = ExplosionData();
  Bind(object, data);
}

void Exploshion_Automat::StartObject(CZR_GameObject* object) {
  ExplosionData* data = ExplosionDataOf(object);
  CZR_GameMainFrame* frame = object->m_pFrame;
  if (!data) return;
  GameObjectBlock& block = *object->Block();
  for (float& angle : block.angles) angle = 0.0f;
  EulerToMatrix(object->m_world, 0.0f, 0.0f, 0.0f);
  // OnExplosionContact takes the object for an explosion only with this flag. Without a world the
  // object still grows and fades, but has no sphere to strike with.
  block.flags |= OBJF_EXPLOSION;
  if (!frame || !frame->m_pWorld) return;
  PhysBodyDesc desc;
  desc.position.Set(block.position[0], block.position[1], block.position[2], 1.0f);
  desc.mass = kMass;
  desc.inertia = kInertia;
  desc.flags = 0;
  desc.sleepTime = 0.5f;
  desc.angularRest = 0.1f;
  desc.positionRest = 0.5f;
  std::strcpy(desc.name, "Exploshion");
  desc.group = -1;
  desc.pOwner = object;
  desc.pMatrix = &object->m_world;
  CPhysSphere* body = frame->m_pWorld->CreateSphere(2.0f * object->m_scale[0], &desc);
  body->SetMaterial(frame->m_Materials[kMaterialExplosion]);
  body->m_pIntegrator = &CPhysBody::IntegrateNone;
  body->m_static = 0;
  body->m_asleep = 0;
  data->body = body;
}

void Exploshion_Automat::OnGrow(CZR_GameObject* object, float ms) {
  ExplosionData* data = ExplosionDataOf(object);
  if (!data) return;
  const float limit = 2.0f * data->radius;
  for (float& scale : object->m_scale) {
    // Each axis stops at the limit by itself; one that starts beyond it is not shrunk. By default
    // the limit is 12, reached from 0 in 400 ms at 0.03 per ms.
    if (scale < limit) {
      scale += ms * data->growth;
      if (scale > limit) scale = limit;
    }
  }
  if (data->body) Resize(data->body, object->m_scale[0]);
  // Without a material nothing would ever fade it: it goes at once.
  float alpha = 0.0f;
  if (object->m_pMaterial) {
    float& diffuse = object->m_pMaterial->material.Diffuse.a;
    // With the defaults this takes 0.0012 per ms, so an alpha of 1 lasts about 833 ms.
    diffuse -= data->fadeFactor * data->growth * ms * kFadeRate;
    alpha = diffuse;
  }
  if (alpha > 0.0f) return;
  ForgetBody(*data);
  object->DeactivateTree();
}

void EnlargeExplosion(CZR_GameObject* explosion, float radius) {
  ExplosionData* data = ExplosionDataOf(explosion);
  if (!data) return;
  data->radius = radius;
  // Growth also drives the fade, so the explosion lasts half as long: about 417 ms from alpha 1. A
  // second call would double it again.
  data->growth *= 2.0f;
}

void EnlargeSlowFadingExplosion(CZR_GameObject* explosion, float radius) {
  ExplosionData* data = ExplosionDataOf(explosion);
  if (!data) return;
  data->radius = radius;
  data->fadeFactor *= 0.5f;
}

void MakeExplosionWaterOnly(CZR_GameObject* explosion) {
  // Only objects flagged as bricks are spared by this mark; a creature takes its hits either way.
  if (ExplosionData* data = ExplosionDataOf(explosion)) data->waterOnly = true;
}

/*
 * Drops a meteor from above the field after a delay and blows it up close to the ground. It waits
 * hidden with its trail off; OnWait then launches a physics body tied to the object's world
 * matrix, and OnFall moves the trail along and watches the height. EndMeteorOnContact is the
 * earlier end, by a hit. Both ends deactivate the object, destroy the body and switch the trail
 * off. A null body means that nothing is left to blow up.
 */
#include "automats/Automat_Meteor.h"

#include <cstring>

#include "Kernel/ZR_CameraShake.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/AllyTargets.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"
#include "automats/CountedTrail.h"
#include "automats/Exploshion_Automat.h"
#include "automats/StartedObject.h"
#include "physics/PhysBox.h"
#include "physics/PhysRotation.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

std::uint32_t MeteorTrailCounter = 0;

namespace {

constexpr float kBlastRadius = 13.0f;
constexpr float kGroundHeight = 20.0f;
constexpr float kStartHeight = 160.0f;
constexpr float kFallSpeed = -20.0f;
constexpr float kShakeMs = 500.0f;
constexpr float kShake = 1.0f;
constexpr std::uint16_t kMeteorEvents = 80;
constexpr std::uint16_t kAppearEvent = 6;
constexpr std::uint16_t kImpactEvent = 2;

void SwitchTrail(const MeteorData& data, bool on) {
  if (data.trail) data.trail->EnableEmission(on);
}

void CreateTrail(CZR_GameObject* meteor, MeteorData& data) {
  data.trail = CreateCountedTrail(meteor->m_pFrame, "SFX_Sprite_030.pts", "Effects", MeteorTrailCounter, data.trailName);
  SwitchTrail(data, false);
}

// From 0 to 3.13 radians, about half a turn.
float RandomAngle() { return static_cast<float>(crt::rand() % 314) * 0.01f; }
// A whole number from -5 to 4.
float RandomSpin() { return static_cast<float>(crt::rand() % 10 - 5); }

// The box body the meteor falls with, from a random point above the field.
void Launch(CZR_GameObject* meteor, MeteorData& data) {
  CZR_GameMainFrame* frame = meteor->m_pFrame;
  // One fraction serves all three coordinates: x lies between 20 and 159.99, z between 20 and
  // 119.99, and the height between 160 and 160.99.
  const float f = static_cast<float>(crt::rand() % 100) * 0.01f;
  const float x = static_cast<float>(crt::rand() % 140 + 20) + f;
  const float z = static_cast<float>(crt::rand() % 100 + 20) + f;
  const float* angles = meteor->Block()->angles;
  EulerToMatrix(meteor->m_world, angles[0], angles[1], angles[2]);
  if (!frame || !frame->m_pWorld) return;
  PhysBodyDesc desc;
  desc.position.Set(x, kStartHeight + f, z, 1.0f);
  desc.velocity.Set(0.0f, kFallSpeed, 0.0f, 0.0f);
  // Drawn in separate statements because C++ leaves the order of evaluating arguments open; inside
  // the call below, the axes could swap their random numbers between builds.
  const float spinX = RandomSpin();
  const float spinY = RandomSpin();
  const float spinZ = RandomSpin();
  desc.angularVelocity.Set(spinX, spinY, spinZ, 0.0f);
  desc.mass = 10.0f;
  desc.inertia = 1000.0f;
  desc.pOwner = meteor;
  desc.flags = PHYS_GRAVITY;
  desc.sleepTime = 0.5f;
  desc.angularRest = 0.1f;
  desc.positionRest = 0.5f;
  desc.group = -1;
  std::strcpy(desc.name, "Meteor");
  // The body shares the object's own matrix, which is where OnFall reads the height and the
  // trail's place.
  desc.pMatrix = &meteor->m_world;
  CPhysBox* body = frame->m_pWorld->CreateBox(10.0f, 20.0f, 10.0f, &desc);
  body->m_group = kMeteorGroup;
  body->SetMaterial(frame->m_Materials[kMaterialMeteor]);
  body->m_static = 0;
  body->m_asleep = 0;
  data.body = body;
  meteor->Block()->flags |= OBJF_BODY_MATRIX;
}

void DestroyBody(MeteorData& data) {
  if (data.body) data.body->Destroy();
  // Cleared so that the checks for a body in OnFall and EndMeteorOnContact see that it is gone.
  data.body = nullptr;
}

}  // namespace

Automat_Meteor::Automat_Meteor(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kMeteorWaiting] = &Automat_Meteor::OnWait;
  m_Handlers[kMeteorFalling] = &Automat_Meteor::OnFall;
}

void Automat_Meteor::InitObject(CZR_GameObject* object) {
  MeteorData* data = PrepareData<MeteorData>(object);
  *data = MeteorData();
  Bind(object, data);
  object->m_state = kMeteorWaiting;
}

void Automat_Meteor::StartObject(CZR_GameObject* object) {
  MeteorData* data = MeteorDataOf(object);
  if (!data) return;
  GameObjectBlock& block = *object->Block();
  object->m_world.Row(3).Set(block.position[0], block.position[1], block.position[2], 1.0f);
  object->m_visible = false;
  for (float& angle : block.angles) angle = RandomAngle();
  CreateTrail(object, *data);
}

void Automat_Meteor::OnWait(CZR_GameObject* object, float ms) {
  MeteorData* data = MeteorDataOf(object);
  if (!data) return;
  data->waitClock += ms;
  // Nothing has been launched in this state, so there is neither a body to destroy nor a running
  // trail to stop.
  if (!PaddleInNormalPlay()) {
    object->DeactivateTree();
    return;
  }
  if (!(data->waitClock > data->delay)) return;
  if (!object->m_visible) PlayEvent(object, WellKnownIds.Ob_Meteor, kMeteorEvents, kAppearEvent, &object->m_soundChannel);
  object->m_visible = true;
  object->m_state = kMeteorFalling;
  SwitchTrail(*data, true);
  Launch(object, *data);
}

void Automat_Meteor::OnFall(CZR_GameObject* object, float) {
  MeteorData* data = MeteorDataOf(object);
  if (!data) return;
  const CVector4& at = object->m_world.Row(3);
  if (data->trail) data->trail->SetPosition(at.x, at.y, at.z);
  if (!(at.y < kGroundHeight)) return;
  if (data->body) {
    const CVector4& body = *data->body->m_pPosition;
    // Copied out, because the position belongs to the body that is destroyed below.
    const float point[3] = {body.x, body.y, body.z};
    if (CZR_GameObject* flare = BlowUpMeteor(object->m_pFrame, point)) {
      // Played on the flare, as the meteor itself is about to be deactivated.
      PlayEvent(flare, WellKnownIds.Ob_Meteor, kMeteorEvents, kImpactEvent);
    }
    ShakeCamera(object->m_pFrame, kShakeMs, kShake);
    DestroyBody(*data);
  }
  object->DeactivateTree();
  SwitchTrail(*data, false);
}

// Returns the flare, not the blast, so the caller can attach a sound event to it; it may be null.
// The two are created independently, and only the blast is enlarged.
CZR_GameObject* BlowUpMeteor(CZR_GameMainFrame* frame, const float at[3]) {
  if (CZR_GameObject* blast = CreateStarted(frame, WellKnownIds.Ob_ExploshionOfBrick, at)) {
    EnlargeExplosion(blast, kBlastRadius);
  }
  return CreateStarted(frame, WellKnownIds.Ob_ExploshionFlare, at);
}

// The body check makes a second contact of the same meteor do nothing, so it explodes once. Unlike
// the impact in OnFall, this end neither shakes the camera nor plays the impact event. The point
// is taken before DestroyBody, which ends the body it comes from.
void EndMeteorOnContact(CZR_GameObject* meteor, MeteorData& data) {
  if (!data.body) return;
  meteor->DeactivateTree();
  const CVector4& body = *data.body->m_pPosition;
  const float point[3] = {body.x, body.y, body.z};
  BlowUpMeteor(meteor->m_pFrame, point);
  DestroyBody(data);
  SwitchTrail(data, false);
}

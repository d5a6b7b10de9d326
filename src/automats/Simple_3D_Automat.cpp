/*
 * Runs the creatures as a state machine over one CreatureData record each. InitObject clears and
 * binds the record; StartObject must follow, since it fills in the kind, the points, the shadow
 * and the physics body that the handlers work with. An active walker waits for its clock to reach
 * nextDrop, goes through the dropping state and comes back, while an active flyer is handed to
 * creature_rules::Fly. A hit noticed in the active, dropping or roaming state removes the body and
 * leads to the dying state, where Sink does the rest.
 */
#include "automats/Simple_3D_Automat.h"

#include <cstring>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BrickBody.h"
#include "automats/BrickData.h"
#include "automats/CreatureData.h"
#include "automats/GameWorld.h"
#include "automats/ShadowObject.h"
#include "physics/PhysBox.h"
#include "physics/PhysRotation.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kAnimationRate = 2.0f;
constexpr std::uint16_t kDropsPerVisit = 30;
constexpr float kFlyerTurnRate = 0.0003f;
constexpr float kAnimationRestart = 0.1f;
constexpr float kDropAt = 1200.0f;
constexpr float kResumeAt = 2400.0f;
constexpr float kSideStep = 200.0f;

// The ID is a pointer to member, so KindOf reads WellKnownIds at each lookup and not the value it
// had when the table was built.
struct KindEntry {
  ResourceID WellKnownIdTable::*id;
  CreatureKind kind;
  const char* bodyName;
  std::int32_t points;
};
const KindEntry kKinds[] = {
    {&WellKnownIdTable::Ob_En_THINKER, kCreatureWalker, "THINKER", CreatureScoreTable[0]},
    {&WellKnownIdTable::Ob_En_armourer, kCreatureWalker, "armourer", CreatureScoreTable[1]},
    {&WellKnownIdTable::Ob_En_Magian, kCreatureFlyer, "Magian", CreatureScoreTable[2]},
    {&WellKnownIdTable::Ob_En_Pterodaktyl, kCreatureFlyer, "Pterodaktyl", CreatureScoreTable[3]},
};

const KindEntry* KindOf(ResourceID templateId) {
  // Without this test an entry whose own ID is kNoResource would match an object that has no
  // template.
  if (templateId == kNoResource) return nullptr;
  for (const KindEntry& entry : kKinds) {
    if (WellKnownIds.*entry.id == templateId) return &entry;
  }
  return nullptr;
}

// The cast is unchecked: the object must already carry the CreatureData that InitObject bound.
CreatureData& Data(CZR_GameObject* object) { return *static_cast<CreatureData*>(object->m_pAutomatData); }

bool Struck(const CreatureData& data) { return data.hit || data.pendingHits != 0; }

void StopBody(CreatureData& data) {
  if (data.body) data.body->m_velocity.Set(0.0f, 0.0f, 0.0f, data.body->m_velocity.w);
}

PhysBodyDesc BodyDesc(CZR_GameObject* creature, const char* name) {
  PhysBodyDesc desc;
  const float* position = creature->Block()->position;
  desc.position.Set(position[0], position[1], position[2], 1.0f);
  // These three rest settings stay in the description for a flyer; StartWalker replaces them with
  // the play field's values.
  desc.sleepTime = 0.5f;
  desc.angularRest = 0.1f;
  desc.positionRest = 0.5f;
  desc.group = -1;
  std::strncpy(desc.name, name, sizeof desc.name - 1);
  desc.pOwner = creature;
  // The description holds the address of the creature's own matrix, so the creature must not go
  // away while that address is in use.
  desc.pMatrix = &creature->m_world;
  return desc;
}

void StartWalker(CZR_GameObject* creature, CreatureData& data, PhysBodyDesc desc) {
  CZR_GameMainFrame& frame = *creature->m_pFrame;
  GameObjectBlock* block = creature->Block();
  block->flags |= OBJF_BODY_MATRIX;
  EulerToMatrix(creature->m_world, block->angles[0], block->angles[1], block->angles[2]);
  const float* size = creature->m_pTemplate->m_header.boxSize;
  const float* field = frame.m_PlayFieldParams;
  desc.flags = PHYS_GRAVITY | PHYS_CAN_SLEEP;
  // Mass and inertia grow in proportion to the volume of the template's box, each with its own
  // play field factor.
  desc.mass = BrickVolume(size) * field[kPlayFieldMassFactor];
  desc.inertia = BrickVolume(size) * field[kPlayFieldInertiaFactor];
  desc.sleepTime = field[kPlayFieldSleepTime];
  desc.angularRest = field[kPlayFieldAngularRest];
  desc.positionRest = field[kPlayFieldPositionRest];
  CPhysBox* body = frame.m_pWorld->CreateBox(size[0], size[1], size[2], &desc);
  body->SetMaterial(frame.m_Materials[kMaterialEnemy]);
  body->m_pForceCallback = &OnCreatureForce;
  data.body = body;
  data.nextDrop = creature_rules::NextDropDelay();
}

// The flyer follows its world matrix; one placed inside the field is moved out sideways
// first, so that it always flies in.
void StartFlyer(CZR_GameObject* creature, CreatureData& data, PhysBodyDesc desc) {
  CZR_GameMainFrame& frame = *creature->m_pFrame;
  GameObjectBlock* block = creature->Block();
  if (frame.FlayEnemyList) frame.FlayEnemyList->Add(creature);
  data.turnRate = kFlyerTurnRate;
  data.nextDrop = creature_rules::NextDropDelay();
  EulerToMatrix(creature->m_world, block->angles[0], block->angles[1], block->angles[2]);
  // With no flags the flyer has neither the gravity nor the sleeping that a walker's body gets.
  desc.mass = 0.0f;
  desc.inertia = 0.0f;
  desc.flags = 0;
  // Half of the first box extent alone sizes the sphere: an extent of 16 gives 8, whatever the
  // other two are.
  CPhysSphere* body = frame.m_pWorld->CreateSphere(creature->m_pTemplate->m_header.boxSize[0] * 0.5f, &desc);
  body->SetMaterial(frame.m_Materials[kMaterialEnemy]);
  body->m_pIntegrator = &CPhysBody::IntegrateNone;
  body->m_static = 0;
  body->m_asleep = 0;
  data.body = body;
  creature->m_world = data.modelMatrix.Multiply(creature->m_world);
  CVector4& at = creature->m_world.Row(3);
  // Only x changes: a flyer at x 80 goes to 200 or -200, both outside 0..160, and keeps its y and
  // z. The new x is copied to the parameter block so that block and matrix agree.
  if (creature_rules::StrictlyInsideField(at)) {
    at.x = crt::rand() % 2 == 0 ? kSideStep : -kSideStep;
    block->position[0] = at.x;
  }
  data.inPlay = true;
  // This comes after the side step because the direction to the waypoint depends on where the
  // flyer starts.
  creature_rules::ChooseFieldWaypoint(creature, data, 30);
  data.patrolling = false;
}

// A quarter turn about y: the pterodactyl's mesh faces along z.
CMatrix4 ModelMatrixOf(ResourceID templateId) {
  if (templateId != WellKnownIds.Ob_En_Pterodaktyl) return CMatrix4::Identity();
  // Read as row vectors, the model's z axis turns to -x and its x axis to z, while y stays.
  return CMatrix4::FromRows({0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1});
}

// Used by the dropping and roaming states. OnActive has its own sequence, because it also hands on
// the shadow and plays the death sound.
void BeginDying(CZR_GameObject* creature, CreatureData& data) {
  creature->m_state = kCreatureDying;
  KillCreatureBody(creature, data);
}

}  // namespace

Simple_3D_Automat::Simple_3D_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kCreatureActive] = &Simple_3D_Automat::OnActive;
  m_Handlers[2] = &Simple_3D_Automat::OnState2;
  m_Handlers[kCreatureDropping] = &Simple_3D_Automat::OnDropPrize;
  m_Handlers[kCreatureDying] = &Simple_3D_Automat::OnSink;
  m_Handlers[7] = &Simple_3D_Automat::OnState7;
  m_Handlers[kCreatureRoaming] = &Simple_3D_Automat::OnRoam;
}

void Simple_3D_Automat::InitObject(CZR_GameObject* object) {
  CreatureData* data = PrepareData<CreatureData>(object);
  *data = CreatureData();
  Bind(object, data);
  // A negative channel counts as silent. It is reset before the voice is played, so a reused
  // object does not carry over the channel of its last use.
  object->m_soundChannel = -1;
  creature_rules::PlayVoiceUnlessSounding(object);
  data->animRate = kAnimationRate;
}

void Simple_3D_Automat::StartObject(CZR_GameObject* object) {
  CreatureData& data = Data(object);
  CZR_GameMainFrame* frame = object->m_pFrame;
  object->Block()->flags |= OBJF_CRUSHABLE | OBJF_MATRIX_SET;
  data.dropsLeft = kDropsPerVisit;
  if (frame) data.shadow = CreateShadowObject(*frame);
  if (data.shadow) data.shadow->m_world = CMatrix4::Identity();
  // Both fields name the same object, or are both null when no shadow could be made.
  data.blob = data.shadow;
  const KindEntry* kind = KindOf(object->Block()->templateId);
  // A creature that stops here has its shadow and flags but no body, and its kind and points stay
  // at the record's defaults.
  if (!kind || !frame || !frame->m_pWorld || !object->m_pTemplate) return;
  data.kind = kind->kind;
  data.points = kind->points;
  // Set before the body is started, since StartFlyer multiplies this matrix into the world matrix.
  data.modelMatrix = ModelMatrixOf(object->Block()->templateId);
  const PhysBodyDesc desc = BodyDesc(object, kind->bodyName);
  if (data.kind == kCreatureWalker) {
    StartWalker(object, data, desc);
  } else {
    StartFlyer(object, data, desc);
  }
}

void Simple_3D_Automat::OnActive(CZR_GameObject* object, float ms) {
  CreatureData& data = Data(object);
  creature_rules::AdvanceAnimation(data, ms);
  if (data.pendingHits != 0) data.hit = true;
  if (data.hit) {
    // The shadow of anything but a flyer is switched on and joins ListLastObShadow when its
    // creature is killed here.
    if (data.kind != kCreatureFlyer && data.shadow) {
      data.shadow->m_active = true;
      CZR_GameMainFrame* frame = object->m_pFrame;
      if (frame && frame->ListLastObShadow) frame->ListLastObShadow->Add(data.shadow);
    }
    object->m_state = kCreatureDying;
    // A sound still holding the channel is not cut off; the death sound is then left out.
    if (object->m_soundChannel < 0) creature_rules::PlayDeathSound(object);
    KillCreatureBody(object, data);
    return;
  }
  if (data.kind == kCreatureFlyer && data.body) {
    creature_rules::Fly(object, data, ms);
    return;
  }
  if (data.kind != kCreatureWalker) return;
  data.clock += ms;
  // With nextDrop at 5000 and frames of 16 ms, the drop begins in the 313th frame, at 5008. The
  // test for zero drops comes before the decrement, so the count cannot wrap round.
  if (data.clock < data.nextDrop || data.dropsLeft == 0) return;
  --data.dropsLeft;
  object->m_state = kCreatureDropping;
  creature_rules::PlayVoiceUnlessSounding(object);
  data.AnimClock() = kAnimationRestart;
  data.dropped = false;
}

// An empty handler neither advances the animation nor looks for hits, so a creature in this state
// stays as it is until something else changes m_state.
void Simple_3D_Automat::OnState2(CZR_GameObject*, float) {}
void Simple_3D_Automat::OnState7(CZR_GameObject*, float) {}

void Simple_3D_Automat::OnDropPrize(CZR_GameObject* object, float ms) {
  CreatureData& data = Data(object);
  creature_rules::AdvanceAnimation(data, ms);
  if (Struck(data)) {
    BeginDying(object, data);
    return;
  }
  if (!data.body) return;
  StopBody(data);
  // The animation clock times the drop. From 0.1, at a rate of 2 per ms, it passes 1200 after
  // about 600 ms and 2400 after about 1200 ms. The dropped flag keeps the frames in between from
  // making a second prize.
  if (data.AnimClock() > kDropAt && !data.dropped) creature_rules::DropPrize(object, data);
  if (!(data.AnimClock() > kResumeAt)) return;
  object->m_state = kCreatureActive;
  creature_rules::PlayVoiceUnlessSounding(object);
  data.AnimClock() = kAnimationRestart;
  // The wait for the next drop counts from the end of this one, not from its start.
  data.clock = 0.0f;
  data.nextDrop = creature_rules::NextDropDelay();
}

void Simple_3D_Automat::OnRoam(CZR_GameObject* object, float ms) {
  CreatureData& data = Data(object);
  creature_rules::AdvanceAnimation(data, ms);
  if (Struck(data)) {
    creature_rules::PlayVoiceUnlessSounding(object);
    BeginDying(object, data);
    return;
  }
  StopBody(data);
  // The clock and nextDrop that time a walker's drops serve here as the length of the wait
  // outside.
  data.clock += ms;
  if (data.clock < data.nextDrop) return;
  data.inPlay = true;
  creature_rules::ChooseFieldWaypoint(object, data, 30);
  data.patrolling = false;
  object->m_state = kCreatureActive;
  creature_rules::PlayVoiceUnlessSounding(object);
  data.dropsLeft = kDropsPerVisit;
}

// Hits are no longer tested: the creature is dying already, and its body was removed on the way
// into this state.
void Simple_3D_Automat::OnSink(CZR_GameObject* object, float ms) {
  CreatureData& data = Data(object);
  creature_rules::AdvanceAnimation(data, ms);
  creature_rules::Sink(object, data, ms);
}

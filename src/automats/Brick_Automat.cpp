// The set-up of every brick: a cleared record at creation, then, once the object stands at
// its place, its kind, its body and everything its kind needs. The steps run in a fixed
// order because later ones override what earlier ones set (a path brick is no longer
// static, a member of a motion group always ends with the material "Order").
#include "automats/Brick_Automat.h"

#include <cstring>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ResourceServer.h"
#include "automats/BrickBody.h"
#include "automats/BrickData.h"
#include "automats/BrickEffect.h"
#include "automats/BrickKinds.h"
#include "automats/BrickMachinery.h"
#include "automats/ShadowObject.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace {

// Bricks placed outside this box leave play in their first frame.
constexpr float kPlayBoxMin[3] = {-20.0f, -70.0f, -20.0f};
constexpr float kPlayBoxMax[3] = {180.0f, 500.0f, 180.0f};
// Own textures of more frames than this are animated.
constexpr std::uint16_t kAnimatedFrames = 3;

// A clock started at a random point of the texture's cycle, so that animated bricks do not
// run in step; 0 for a texture without frames, which has no cycle.
float RandomTextureClock(const TextureRecord& texture) {
  const unsigned cycle = static_cast<unsigned>(texture.frameCount) * 1000u;
  return cycle ? static_cast<float>(static_cast<unsigned>(crt::rand()) % cycle) : 0.0f;
}

const char* NameOf(const CZR_GameMainFrame& frame, ResourceID id) {
  return frame.m_pNameServer ? frame.m_pNameServer->NameOf(id) : nullptr;
}

// The own texture's ID as the sprites take it: 0, as in a block no level filled, is none.
ResourceID OwnTextureId(const CZR_GameObject& object) {
  const ResourceID id = object.Block()->textureId;
  return id == 0 ? kNoResource : id;
}

// The object's own texture (the level's record overrides the template's); null for none.
TextureRecord* OwnTexture(const CZR_GameObject& object) {
  const ResourceID id = OwnTextureId(object);
  CZR_ResourceServer* resources = object.m_pFrame->m_pResourceServer;
  if (id == kNoResource || !resources || !resources->GraphServer()) return nullptr;
  return resources->GraphServer()->GetTexture(id);
}

BrickIdentity IdentityOf(const CZR_GameObject& object) {
  const CZR_GameMainFrame& frame = *object.m_pFrame;
  const GameObjectBlock& block = *object.Block();
  const StateRecord* first = object.m_pTemplate->State(0);
  BrickIdentity identity;
  identity.templateId = block.templateId;
  identity.templateName = NameOf(frame, block.templateId);
  identity.stateTextureName = first ? NameOf(frame, first->textureId) : nullptr;
  identity.ownTextureName = NameOf(frame, OwnTextureId(object));
  identity.flags = block.flags;
  return identity;
}

bool OutsidePlayBox(const float position[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    if (position[axis] < kPlayBoxMin[axis] || position[axis] > kPlayBoxMax[axis]) return true;
  }
  return false;
}

CZR_GameObject* CreateShadow(CZR_GameMainFrame& frame) {
  CZR_GameObject* shadow = CreateShadowObject(frame);
  if (shadow) shadow->m_world = CMatrix4::Identity();
  return shadow;
}

void StartAnimatedTexture(CZR_GameObject& object, BrickData& data) {
  const TextureRecord* texture = OwnTexture(object);
  if (!texture || texture->frameCount <= kAnimatedFrames) return;
  data.animatedTexture = true;
  data.textureClock = RandomTextureClock(*texture);
  object.m_frameIndex = static_cast<std::int32_t>(data.textureClock * 0.001f);
}

// A body moved from outside the physics: neither static nor asleep, out of the static
// lists a static start entered it in.
void MakeMovable(CPhysBody& body) {
  body.m_static = 0;
  body.m_asleep = 0;
  body.UnlinkStaticCells();
}

void MoveFromOutside(CPhysBody& body, std::int32_t orderMaterial) {
  body.SetMaterial(orderMaterial);
  body.m_pIntegrator = &CPhysBody::IntegrateNone;
  MakeMovable(body);
  body.m_flags &= ~(PHYS_GRAVITY | PHYS_CAN_SLEEP);
}

void SetName(CPhysBody& body, const char* name) {
  std::strncpy(body.m_name, name, kPhysBodyNameMaxLength);
  body.m_name[kPhysBodyNameMaxLength] = '\0';
}

void SetUpBarrier(CZR_GameObject& object, CPhysBody& body, const BrickKind& kind) {
  if (!kind.barrier) return;
  object.Block()->flags |= OBJF_DISABLED;
  body.MakeStatic();
  body.m_grounded = 1;
  body.m_flags &= ~PHYS_CAN_SLEEP;
  SetName(body, "BrickDisabled");
}

void SetUpUndestroyable(CZR_GameObject& object, BrickData& data, CPhysBody& body, const BrickKind& kind) {
  if (!kind.undestroyable) return;
  CZR_GameMainFrame& frame = *object.m_pFrame;
  GameObjectBlock& block = *object.Block();
  if (block.motionGroup == kNoGroup && !object.m_pPath) body.MakeStatic();
  body.m_flags &= ~PHYS_CAN_SLEEP;
  body.m_pIntegrator = &CPhysBody::IntegrateNone;
  body.SetMaterial(frame.m_Materials[kMaterialUnDestroy]);
  body.m_grounded = 0;
  data.undestroyable = true;
  if (kind.glass) {
    block.flags |= OBJF_MACHINERY | OBJF_GLASS;
    data.glass = true;
  }
  if (!object.m_children.empty() && object.m_children[0].present && object.m_children[0].child) {
    CZR_GameObject* child = object.m_children[0].child;
    child->Block()->flags |= OBJF_MATRIX_SET;
    child->m_world = object.m_world;
  }
  if (kind.doorSide != 0) {
    block.flags |= OBJF_MACHINERY;
    SetDoorGeometry(data, kind.doorSide, *body.m_pMatrix);
  }
}

void SetUpMachineBody(CPhysBody& body, BrickData& data, const BrickKind& kind, std::int32_t undestroyMaterial) {
  body.m_flags &= ~(PHYS_GRAVITY | PHYS_CAN_SLEEP);
  body.m_pIntegrator = &CPhysBody::IntegrateNone;
  MakeMovable(body);
  body.SetMaterial(undestroyMaterial);
  if (kind.machine == MachineKind::kBore) {
    body.m_pIntegrator = &CPhysBody::IntegrateLinearFall;
  } else {
    body.SetMass(0.0f, 0.0f);
  }
  body.m_grounded = 0;
  data.undestroyable = true;
}

// The group's frame: the brick's offset from the group's centre over the group's rows, and
// its orientation relative to the group's.
void JoinMotionGroup(CZR_GameObject& object, BrickData& data, CPhysBody& body) {
  const std::uint16_t index = object.Block()->motionGroup;
  CZR_Level* level = object.m_pFrame->m_pLevel;
  if (index == kNoGroup || !level || index >= level->MotionGroups().m_nCount) return;
  CZR_MotionGroup* group = level->MotionGroups().m_ppItems[index];
  MoveFromOutside(body, object.m_pFrame->m_Materials[kMaterialOrder]);
  data.motionGroup = group;
  const float* centre = group->m_block.position;
  const float* position = object.Block()->position;
  const CVector4 d{position[0] - centre[0], position[1] - centre[1], position[2] - centre[2], 0.0f};
  const CMatrix4& g = group->m_block.rotation;
  data.groupOffset = {d.Dot(g.Row(0)), d.Dot(g.Row(1)), d.Dot(g.Row(2)), 1.0f};
  data.groupOrientation = object.m_world.Multiply(g.InverseRotation());
}

// A brick whose template gives no body is left out of play: every later step needs one.
void Reject(CZR_GameObject& object) {
  if (GlobalLog) {
    const char* name = NameOf(*object.m_pFrame, object.Block()->templateId);
    GlobalLog->Write("Brick without a body: ");
    GlobalLog->Write(name ? name : "?");
    GlobalLog->Write("\n");
  }
  object.DeactivateTree();
}

}  // namespace

Brick_Automat::Brick_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Brick_Automat::OnActive;
  m_Handlers[2] = &Brick_Automat::OnDoorSwing;
  m_Handlers[3] = &Brick_Automat::OnTravel;
}

void Brick_Automat::InitObject(CZR_GameObject* object) {
  BrickData* data = PrepareData<BrickData>(object);
  *data = BrickData();
  Bind(object, data);
  data->animationSpeed = 2.0f + static_cast<float>(crt::rand() % 50) * 0.01f;
  data->animationTime = static_cast<float>(crt::rand() % 200);
  const CZR_ObjectTemplate* objectTemplate = object->m_pTemplate;
  if (objectTemplate && objectTemplate->m_pTextures[0]) {
    data->textureClock = RandomTextureClock(*objectTemplate->m_pTextures[0]);
  }
}

void Brick_Automat::StartObject(CZR_GameObject* object) {
  BrickData* data = BrickDataOf(object);
  CZR_GameMainFrame& frame = *object->m_pFrame;
  if (!data || !object->m_pTemplate || !frame.m_pWorld || !HasBrickBody(*object->m_pTemplate)) {
    Reject(*object);
    return;
  }
  GameObjectBlock& block = *object->Block();
  const BrickKind kind = ClassifyBrick(IdentityOf(*object));

  if (object->m_pMaterial) data->savedMaterial = object->m_pMaterial->material;
  if (OutsidePlayBox(block.position)) data->outOfPlay = true;
  object->m_soundChannel = -1;
  data->shadow = CreateShadow(frame);
  data->blob = data->shadow;
  AttachBrickEffect(frame, *data, block.effectId);
  StartAnimatedTexture(*object, *data);

  EulerToMatrix(object->m_world, block.angles[0], block.angles[1], block.angles[2]);
  CPhysBody* body = CreateBrickBody(*frame.m_pWorld, *object->m_pTemplate, frame.m_PlayFieldParams, block.position,
                                    object, &object->m_world);
  data->body = body;
  body->SetMaterial(frame.m_Materials[kMaterialStone]);
  body->m_pIntegrator = &CPhysBody::IntegrateSettling;
  data->pendingHits = 0;

  SetUpBarrier(*object, *body, kind);
  SetUpUndestroyable(*object, *data, *body, kind);
  data->explosive = kind.explosive;
  data->water = kind.water;
  if (object->m_pPath && !(block.flags & OBJF_CRUSHER)) MoveFromOutside(*body, frame.m_Materials[kMaterialOrder]);
  data->unique = kind.unique;
  if (kind.plant) block.flags |= OBJF_PLANT;

  if (kind.machine != MachineKind::kNone) {
    SetUpMachine(*object, *data, kind);
    SetUpMachineBody(*body, *data, kind, frame.m_Materials[kMaterialUnDestroy]);
  } else {
    block.flags |= OBJF_BODY_MATRIX | OBJF_BRICK;
    data->hitPoints = HitPointsFromTextureName(NameOf(frame, OwnTextureId(*object)));
  }
  if (kind.container) {
    body->m_pIntegrator = &CPhysBody::IntegrateLinearFall;
    MakeMovable(*body);
    body->m_flags &= ~PHYS_CAN_SLEEP;
    data->container = true;
  }
  JoinMotionGroup(*object, *data, *body);
}

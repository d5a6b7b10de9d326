// The level's records made into game objects.
#include <cstring>

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_LevelMotion.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_Path.h"
#include "Kernel/ZR_PathServer.h"
#include "Kernel/ZR_ResourceServer.h"

namespace {

// CreateObjects calls this last for each record, so an object's automat starts with its path,
// texture and group memberships already set.
void StartThroughAutomat(CZR_GameObject* object) {
  if (object->m_pAutomat) object->m_pAutomat->StartObject(object);
}

void LogLine(const char* text) {
  if (GlobalLog) GlobalLog->Write(text);
}

}  // namespace

// Map pieces and decals start on their path where the path's own origin puts them; an
// object does so only when its path asks for that, and otherwise starts at its path's first
// node, offset to its own position.
CZR_GameObject* CZR_Level::CreateFromRecord(GameObjectBlock& record, RecordKind kind) {
  // The record's template decides what is made; null tells CreateObjects to pass over this record
  // and go on with the next.
  CZR_GameObject* object = m_pFrame->m_pGameObjectServer->CreateObject(record.templateId, &m_grid, nullptr);
  if (!object) return nullptr;
  GameObjectBlock& block = *object->Block();
  // The whole block is overwritten by the record, so whatever CreateObject had put there is lost.
  // The render mode must come from the template, which is why it is set after the copy and not
  // before.
  std::memcpy(static_cast<void*>(&block), &record, sizeof block);
  if (object->m_pTemplate) block.renderMode = object->m_pTemplate->m_header.renderKind;
  object->m_inUse = true;
  // A record placed hidden still becomes a full object that joins its groups and is started; it is
  // only neither visible nor active.
  const bool hidden = (block.flags & kObjectPlacedHidden) != 0;
  object->m_visible = !hidden;
  object->m_active = !hidden;
  CZR_PathServer* paths = m_pFrame->m_pResourceServer ? m_pFrame->m_pResourceServer->PathServer() : nullptr;
  if (record.pathId != kNoResource && paths) {
    object->m_pPath = paths->GetPath(record.pathId);
    if (CZR_Path* path = object->m_pPath) {
      // With pathStart 40, a decal starts at chord distance 40 and is anchored at the path's
      // origin. An object whose path has m_useOrigin 0 starts at distance 0 and is anchored at its
      // own position, taken in the path's plane.
      const bool pathOrigin = kind == RecordKind::kPlaced || path->m_useOrigin != 0;
      object->m_pathState = PathState{};
      object->m_pathState.chordDistance = pathOrigin ? record.pathStart : 0.0f;
      PointInPathPlane(path->m_plane, pathOrigin ? path->m_origin : block.position, object->m_pathAnchor);
    }
  }
  return object;
}

// The record's texture replaces the template's on the object and on its children.
void CZR_Level::GiveRecordTexture(CZR_GameObject& object, ResourceID textureId) {
  CZR_GraphServer* graphs = m_pFrame->m_pResourceServer ? m_pFrame->m_pResourceServer->GraphServer() : nullptr;
  if (!graphs) return;
  // The texture is looked up once, and the object and its present children share that one record.
  TextureRecord* texture = graphs->GetTexture(textureId);
  object.SetTextureOverride(texture);
  for (const ChildSlot& slot : object.m_children) {
    if (slot.present && slot.child) slot.child->SetTextureOverride(texture);
  }
}

// Map pieces are made first, then decals, then objects. Only records of the last kind take a
// texture, a motion group or a compound group.
void CZR_Level::CreateObjects() {
  LogLine("Load Map\n");
  for (std::uint16_t i = 0; i < m_mapRecords.Count(); ++i) {
    if (CZR_GameObject* object = CreateFromRecord(**m_mapRecords.At(i), RecordKind::kPlaced)) {
      StartThroughAutomat(object);
    }
  }
  LogLine("Load Decaly\n");
  for (std::uint16_t i = 0; i < m_decalRecords.Count(); ++i) {
    if (CZR_GameObject* object = CreateFromRecord(**m_decalRecords.At(i), RecordKind::kPlaced)) {
      StartThroughAutomat(object);
    }
  }
  LogLine("Load Object\n");
  for (std::uint16_t i = 0; i < m_objectRecords.Count(); ++i) {
    GameObjectBlock& record = **m_objectRecords.At(i);
    CZR_GameObject* object = CreateFromRecord(record, RecordKind::kObject);
    if (!object) continue;
    if (record.textureId != kNoResource) GiveRecordTexture(*object, record.textureId);
    // ReadFile has checked both indexes against the group counts.
    if (record.motionGroup != kNoGroup && record.motionGroup < m_motionGroups.m_nCount) {
      CPtrArray<CZR_GameObject>& members = *m_motionGroups.m_ppItems[record.motionGroup]->m_pObjects;
      // A full member list takes no more: the object is still made and started, but it is not a
      // member of the motion group.
      if (members.m_nCount < kPtrArrayMaxCount) members.Add(object);
    }
    if (record.compoundGroup != kNoGroup && record.compoundGroup < m_compoundLists.m_nCount) {
      JoinCompound(record.compoundGroup, object);
    }
    StartThroughAutomat(object);
  }
}

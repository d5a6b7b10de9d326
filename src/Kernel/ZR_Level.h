// The level object: everything one level file holds (the header with its camera, the cell
// grid, the map, decal and object records, the tables of forms, triggers and two kept
// values, the motion groups and the prize table), read once by ReadFile.
// It owns the records and the compound lists, never the game objects they come to hold.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_CellGrid.h"
#include "Kernel/ZR_GameObjectBlock.h"
#include "Kernel/ZR_LevelFile.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_PagedArray.h"
#include "Kernel/ZR_PtrArray.h"

class CZR_BinaryServer;
class CZR_GameMainFrame;
class CZR_GameObject;
class CZR_ResourceServer;

class CZR_Level {
 public:
  explicit CZR_Level(CZR_GameMainFrame* frame);
  virtual ~CZR_Level();
  CZR_Level(const CZR_Level&) = delete;
  CZR_Level& operator=(const CZR_Level&) = delete;

  // Reads the level file from the resource server's block stream, in the order of the file.
  // A short file, a block larger than its room or a compound or motion-group index that
  // names no group throws the kernel's fatal exception. An object's motion-group index in a
  // level without motion groups becomes 0xFFFF.
  void ReadFile(CZR_ResourceServer* resources);

  // The level's first build step for its motion groups: a group that names a path takes it
  // from the path server (none without one), its origin in the path's plane from its own
  // position, one step of 0.01 ms, and a cleared place on the path.
  void PrepareMotionGroups();

  // Makes the objects of the map, decal and object records in the level's grid, logging
  // "Load Map", "Load Decaly" and "Load Object": each record is laid over its new object,
  // which takes its path (an object record also its texture, replacing the template's on
  // the object and its children), joins its motion and compound groups and starts through
  // its template's automat. A template that makes no object skips its record.
  void CreateObjects();

  // Builds the scene from what ReadFile read, in this order: the camera (the intro's on an
  // intro level), the motion groups, the objects, their compound bodies and motion groups'
  // collision groups (the frame's BuildLevelBodies), the triggers, the forms, the level's
  // start sound (not for level 36:1, owner key GlobalCurrentLevelId, the level's ID); on a
  // level that is not of kind 1 the frame's captions, an "Ob_Fade.god" and the shadow plane
  // "Ob_ShadowBrickPlane.god" at (80, 0, 80) with pitch 1.57; last the frame's dynamic
  // textures made again, so that render targets added meanwhile get their surfaces.
  void Load();

  LevelHeader& Header() { return *m_pHeader; }
  CZR_CellGrid& Grid() { return m_grid; }
  CZR_PagedArray<GameObjectBlock*>& MapRecords() { return m_mapRecords; }
  CZR_PagedArray<GameObjectBlock*>& DecalRecords() { return m_decalRecords; }
  CZR_PagedArray<GameObjectBlock*>& ObjectRecords() { return m_objectRecords; }
  // One entry per compound group; a group no object has joined has no list yet (null).
  CPtrArray<CPtrArray<CZR_GameObject>>& CompoundLists() { return m_compoundLists; }
  CPtrArray<CZR_MotionGroup>& MotionGroups() { return m_motionGroups; }
  CPtrArray<LevelPrizeEntry>& PrizeTable() { return m_prizeTable; }
  const std::vector<std::int32_t>& FormTable() const { return m_formTable; }
  const std::vector<std::int32_t>& TriggerTable() const { return m_triggerTable; }
  const std::vector<std::int32_t>& ThirdTable() const { return m_thirdTable; }
  const std::vector<std::int32_t>& FourthTable() const { return m_fourthTable; }
  CZR_GameMainFrame* Frame() const { return m_pFrame; }

  // Live splinters and bubbles, which the behaviours count to cap their spawns.
  std::uint16_t m_nSplinters = 0;
  std::uint16_t m_nBubbles = 0;

 private:
  void ReadRecords(CZR_BinaryServer& stream, CZR_PagedArray<GameObjectBlock*>& table);
  static void ReadValues(CZR_BinaryServer& stream, std::vector<std::int32_t>& table);
  void ReadMotionGroups(CZR_BinaryServer& stream);
  void ReadPrizes(CZR_BinaryServer& stream);
  void CheckGroupIndexes();
  // Adds the object to the group's list, made at the first object; the group is in the table.
  void JoinCompound(std::uint16_t group, CZR_GameObject* object);
  enum class RecordKind { kPlaced, kObject };
  CZR_GameObject* CreateFromRecord(GameObjectBlock& record, RecordKind kind);
  void GiveRecordTexture(CZR_GameObject& object, ResourceID textureId);
  void LoadTriggers();
  void OpenForms();
  void PlayStartSound();
  void CreateGameOverlays();

  std::unique_ptr<LevelHeader> m_pHeader;
  CZR_PagedArray<GameObjectBlock*> m_mapRecords;
  CZR_PagedArray<GameObjectBlock*> m_decalRecords;
  CZR_PagedArray<GameObjectBlock*> m_objectRecords;
  CPtrArray<CPtrArray<CZR_GameObject>> m_compoundLists{10, 10};
  CPtrArray<CZR_MotionGroup> m_motionGroups{10, 10};
  CPtrArray<LevelPrizeEntry> m_prizeTable{10, 10};
  std::vector<std::int32_t> m_triggerTable;
  std::vector<std::int32_t> m_thirdTable;
  std::vector<std::int32_t> m_fourthTable;
  std::vector<std::int32_t> m_formTable;
  CZR_CellGrid m_grid;
  CZR_GameMainFrame* m_pFrame;
};

// The collision group of the next motion group: a process-wide count from 8000000 that is
// never reset, so no two motion groups of a run, in one level or across levels, share one
// and a group's own objects never collide with each other.
extern std::uint32_t GlobalCollisionGroupCounter;
std::uint32_t TakeMotionCollisionGroup();

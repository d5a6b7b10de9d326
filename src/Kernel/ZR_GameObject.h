// The one class of every thing in the play field: a sprite with a 3D placement under a
// parent, a world matrix, the template it was made from, the automat that drives it with
// its state and data, an update and a render callback, the scene layer that holds it,
// attached children, weapon slots, spawn timers and its own copies of the template's meshes
// and material. Objects are made only by the game-object server and are retired and reused,
// never deleted while a level runs; their layer deletes them at a level switch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_GameObjectBlock.h"
#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_PathState.h"
#include "Kernel/ZR_SoundOwner.h"
#include "Kernel/ZR_Sprite.h"
#include "Kernel/ZR_TemplateRecords.h"
#include "platform/d3d8/d3d8.h"

class CFiniteAutomat;
class CZR_CellGrid;
class CZR_GameMainFrame;
class CZR_GameObject;
class CZR_ObjectTemplate;
class CZR_Path;
class CZR_SceneLayer;
class CZR_Weapon;
struct AutomatData;
struct MaterialRecord;
struct MeshContainer;
struct MeshFrame;
struct MeshRecord;
struct TextureRecord;

// One attached child. A child in a layer is the layer's; one that belongs to no layer is
// the parent's own, which the parent deletes (it never looks at the others, which their
// layer may have deleted already).
struct ChildSlot {
  bool respawnRequested = false;
  bool present = false;
  CZR_GameObject* child = nullptr;
  bool owned = false;
};

// One mounted weapon; the two times belong to the weapon code.
struct WeaponSlot {
  std::uint32_t lastShotTime = 0;  // system clock, milliseconds
  std::uint32_t cooldown = 0;
  CZR_Weapon* weapon = nullptr;
  std::uint32_t reserved = 0;
};

// The clock of one spawn record, in whole milliseconds.
struct SpawnTimer {
  std::int32_t elapsed = 0;
  std::int32_t interval = 0;
};

enum class SpawnList { kA, kB };

class CZR_GameObject : public CZR_Sprite, public CZR_SoundOwner {
 public:
  using UpdateCallback = void (CZR_GameObject::*)(float ms);
  using RenderCallback = void (CZR_GameObject::*)();

  // A kind-4 block with no template, path, object, prize or effect, switched on, in no
  // group; no callbacks: the server sets them.
  CZR_GameObject(CZR_GameObject* parent, CZR_CellGrid* grid, CZR_GameMainFrame* frame);
  // Frees the data block, the slots and the copies and releases the object's own quad.
  // Children that belong to no layer are the object's own and are deleted with it.
  ~CZR_GameObject() override;

  // The template's scale x (y), truncated, stored in the block; the block's field.
  std::int32_t* GetWidth() override;
  std::int32_t* GetHeight() override;
  // Writes the 188-byte block to the resource server's block stream.
  void Save(CZR_ResourceServer* resources) override;
  // The frame count of the current state's record; a per-object 0 for a state without one.
  std::int32_t* GetFrames() override;
  // The default drawing of the object by its render mode: flat, mesh (plain or skinned),
  // screen overlay or planar; the saved transforms are put back afterwards.
  virtual void Render();

  // What the sound manager follows of the object its sounds belong to.
  std::int32_t SoundOwnerTemplateId() const override;
  void SoundOwnerPosition(float out[3]) const override;
  void SoundOwnerWorldPosition(float out[3]) const override { GetWorldPosition(out); }
  bool SoundOwnerActive() const override { return m_active; }
  std::int32_t SoundOwnerState() const override { return m_state; }
  std::int32_t& SoundChannel() override { return m_soundChannel; }

  // The default update callback: the automat's per-frame step, when there is an automat.
  void RunAutomat(float ms);
  // The default render callback: the virtual Render.
  void RenderThroughVirtual();
  // The object's update and render callbacks, when set.
  void CallUpdate(float ms);
  void CallRender();

  // Draw callbacks that behaviours install in place of the default one. Each draws with the
  // object's world matrix as it stands; the overlays put back the view and projection they
  // changed, none of them the world transform.
  // The state-0 quad in the 800 x 600 screen space, blended.
  void RenderOverlay();
  // The letters of a caption (CaptionData) with the caption font's texture, on screen.
  void RenderCaption();
  // The state's mesh lit in a 400 x 300 screen space; prizes shown on the HUD.
  void RenderIcon();
  // The state's mesh in the scene, while the object is visible.
  void RenderPrize();
  // The state's mesh stretched along its x (1.5) and y (8) axes, blended.
  void RenderLightning();
  // The shadow plane (ShadowPlaneData): every second call redraws the 128 x 128 shadow
  // target with a blob per brick and creature body and per extra shadow object; every
  // call draws the plane with the target.
  void RenderShadowPass();

  // The skinned-mesh walk. UpdateFrames sets each frame's combined matrix (local x parent x
  // extra) from the frame down; DrawFrames draws each frame's containers under its
  // combined matrix, adding their faces to the counter; DrawMeshContainer draws one
  // container's bone combinations with the device's vertex blending, DrawRigidContainer a
  // container without bones, subset by subset, under the world matrix given. A negative
  // result is a device failure and stops the walk.
  HRESULT UpdateFrames(MeshFrame* frame, const CMatrix4& parent);
  HRESULT DrawFrames(MeshFrame* frame, std::uint32_t* faces);
  HRESULT DrawMeshContainer(MeshContainer* container);
  HRESULT DrawRigidContainer(MeshContainer* container, const CMatrix4& world);

  // Scale · pivot · rotation · translation, or without the scale, times the parent's
  // matrix; a parent's scale never reaches its children.
  void UpdateWorldMatrix(CMatrix4& out, bool withoutScale) const;
  // The block position turned by the parent's angles plus the parent's own such position.
  void RotatedWorldPosition(float out[3]) const;

  // Creation steps (see CZR_GameObjectServer::CreateObject).
  void BindWeapons();
  void InitSpawnTimers();
  // False when a child that has a template could not be created.
  bool CreateChildren();

  // Runs one record's emitter of the list, when the object has a template and timers.
  void UpdateSpawnList(SpawnList list, float ms, std::size_t index);
  // Emits the record's burst once the timer's elapsed time reaches its interval, then
  // advances the elapsed time by the frame time in whole milliseconds.
  void UpdateEmitter(const SpawnRecord& record, SpawnTimer& timer, float ms);

  // Retires the object and every present child, recursively: not visible, active or in use.
  void DeactivateTree();
  // Before an object that no layer holds is deleted: its children that a layer holds would
  // point to it, so each is cut from it and retired, for reuse.
  void RetireLayeredChildren();
  // True when the object and every ancestor are visible.
  bool IsShownInHierarchy() const;

  GameObjectBlock* Block() const { return static_cast<GameObjectBlock*>(m_pBlock); }
  // The parent when it is a game object, else null.
  CZR_GameObject* ParentObject() const;
  void SetParent(CZR_GameObject* parent) { m_pParent = parent; }
  // The current state's record of the template, or null.
  const StateRecord* CurrentStateRecord() const;

  CMatrix4 m_world{};
  // The sprite's m_frameIndex is the animation frame of the current state's texture.
  CZR_ObjectTemplate* m_pTemplate = nullptr;  // not owned
  AutomatData* m_pAutomatData = nullptr;      // owned
  CZR_CellGrid* m_pCellGrid;                  // not owned
  std::int32_t m_state = 0;
  bool m_inGrid = false;
  CFiniteAutomat* m_pAutomat = nullptr;  // not owned
  UpdateCallback m_updateCallback = nullptr;
  RenderCallback m_renderCallback = nullptr;
  CZR_SceneLayer* m_pLayer = nullptr;  // the layer whose list holds the object; not owned
  std::uint16_t m_listIndex = 0xFFFF;
  std::vector<ChildSlot> m_children;
  std::vector<WeaponSlot> m_weapons;
  std::vector<SpawnTimer> m_spawnTimersA;
  std::vector<SpawnTimer> m_spawnTimersB;
  CZR_GameMainFrame* m_pFrame;
  float m_scale[3] = {0.0f, 0.0f, 0.0f};
  float m_pivot[3] = {0.0f, 0.0f, 0.0f};
  // A copy of the template's material; its texture pointer is the graph server's.
  std::unique_ptr<MaterialRecord> m_pMaterial;
  // A quad of the object's own (caption letters); its buffers are the object's.
  MeshRecord* m_pQuad = nullptr;
  // Copies of the template's meshes per state; their buffers stay the mesh server's.
  std::unique_ptr<MeshRecord> m_pMeshes[kAutomatStateCount];
  CZR_Path* m_pPath = nullptr;  // not owned
  void* m_pReserved = nullptr;
  std::int32_t m_soundChannel = -1;
  float m_gridPosition[3] = {0.0f, 0.0f, 0.0f};
  PathState m_pathState;
  float m_pathAnchor[2] = {0.0f, 0.0f};

 private:
  IDirect3DDevice8* Device() const;
  // The template's texture and the object's mesh copy of a state; null for a state outside
  // 0 to 11 or one without them.
  TextureRecord* StateTexture() const;
  MeshRecord* StateMesh(std::int32_t state) const;
  // Advances the object's skinned animation by the frame time and walks the hierarchy
  // from the object's world matrix.
  void DrawSkinnedMesh(const MeshRecord& mesh);
  // The icon and prize drawing under the camera set: the state's frame of its texture, lit,
  // with depth, the state's mesh skinned or as an indexed list.
  void DrawPrize(D3DCULL cull);
  // RenderShadowPass: the blobs drawn into the shadow target.
  void DrawShadowBlobs(const MeshRecord& blobQuad);

  // The record's burst: count objects placed around the emitter.
  void EmitBurst(const SpawnRecord& record);
  void PlaceEmitted(CZR_GameObject* child, const SpawnRecord& record);
  // A child slot's object made again: the parent's own child that the slot holds is
  // re-initialised in place, any other comes from the server.
  CZR_GameObject* ChildFor(const ChildSlot& slot, ResourceID templateId);
  void DeleteOwnChildren();

  std::int32_t m_noFrames = 0;
};

// The point turned as game objects turn positions by angles (pitch, yaw, roll): about x by
// pitch, then about y by the negative yaw, then about z by roll.
void RotateByAngles(const float in[3], const float angles[3], float out[3]);

// Counts the shadow planes' draws, all planes together: the draw that brings it to 2
// redraws its plane's target and starts the count again.
extern std::uint16_t GlobalShadowPassCounter;

// Releases the vertex buffer, then the index buffer, of a quad that owns its buffers, and
// deletes it; nothing for null.
void ReleaseOwnedQuad(MeshRecord* quad);

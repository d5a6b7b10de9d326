// The load-by-ID server of object templates (type key 7) and the maker of every game
// object: templates load on first use and stay for the run; objects come from a template,
// reusing a retired object of the same template from the template's scene layer when there
// is one. The server binds each object's automat with InitObject; whoever places the object
// starts it with StartObject.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_ResourceID.h"

class CZR_CellGrid;
class CZR_GameMainFrame;
class CZR_GameObject;
class CZR_NameServer;
class CZR_ObjectTemplate;
class CZR_SceneLayer;

class CZR_GameObjectServer {
 public:
  // One empty slot per template entry.
  CZR_GameObjectServer(CZR_GameMainFrame* frame, CZR_NameServer* names);
  // Deletes every loaded template.
  virtual ~CZR_GameObjectServer();
  CZR_GameObjectServer(const CZR_GameObjectServer&) = delete;
  CZR_GameObjectServer& operator=(const CZR_GameObjectServer&) = delete;

  // The template of the ID, loading it on first use (with its state textures when asked
  // then); null for an ID that names no template. An unreadable or empty resource is fatal.
  CZR_ObjectTemplate* GetTemplate(ResourceID id, bool loadTextures);

  // An object of the template under the parent, in use, visible and active, its automat
  // bound: a retired one of the template's layer re-initialised at the origin, else a new
  // one added to the layer's opaque or transparent list. Null for -1, for an ID that names
  // no template, when a child of a new object cannot be made and when the layer's list is
  // full (nothing would ever update, draw or delete the object). An object of a template
  // without a layer belongs to no layer: its creator owns it.
  CZR_GameObject* CreateObject(ResourceID id, CZR_CellGrid* grid, CZR_GameObject* parent);

  // Whether the template's objects go into a list of its scene layer, which updates, draws
  // and deletes them; loads the template. False for -1, for an ID that names no template,
  // for a template without a layer and for the cursor's.
  bool KeepsObjectsInALayer(ResourceID id);

  // Re-initialises a retired object of its own template under the parent, as CreateObject
  // does when it reuses one.
  void ReuseObject(CZR_GameObject* object, CZR_GameObject* parent);

  std::uint32_t TemplateCount() const { return m_templateCount; }

 private:
  CZR_SceneLayer* LayerOf(const CZR_ObjectTemplate& objectTemplate) const;
  CZR_GameObject* NewObject(ResourceID id, CZR_ObjectTemplate* objectTemplate, CZR_CellGrid* grid,
                            CZR_GameObject* parent);
  // Puts a new object in the list its template chooses and records the layer; false when
  // the full list refuses it.
  bool Place(CZR_GameObject* object, CZR_SceneLayer* layer, bool transparent) const;
  void BindAutomat(CZR_GameObject* object) const;
  // Makes the object's children. A chain of nested children longer than the number of
  // templates must come back to a template it already passed: such a file is fatal.
  bool CreateChildren(CZR_GameObject* object);

  CZR_NameServer* m_pNameServer;
  std::uint32_t m_templateCount;
  CZR_GameMainFrame* m_pFrame;
  std::vector<std::unique_ptr<CZR_ObjectTemplate>> m_slots;  // by dense index
  std::uint32_t m_childDepth = 0;
  // The mouse cursor's template, whose object the main frame updates and draws itself.
  ResourceID m_cursorTemplateId;
};

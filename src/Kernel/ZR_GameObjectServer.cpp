/*
 * Makes game objects from templates and hands retired ones out again. CreateObject fetches the
 * template, loading it on first use, then asks the template's layer for a reusable object and
 * builds a new one only when there is none. Both ways run the same steps in the same order: in-use
 * flags, template copies, automat, weapons, spawn timers, children. Creating children can come
 * back into this server, and a shared depth counter stops templates that contain themselves.
 */
#include "Kernel/ZR_GameObjectServer.h"

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_TypedIndex.h"

namespace {

// The text means "attempt to read from a file that is not open for reading".
constexpr char kReadUnopened[] = "Попытка чтения из неоткрытого для чтения файла";
constexpr char kCursorTemplate[] = "Ob_cursor_mouse.god";

// Closes the template's stream when its load ends, also by an exception; the shared archive
// stream stays open.
class TemplateRead {
 public:
  explicit TemplateRead(CZR_ResourceServer* resources) : m_resources(resources) {}
  ~TemplateRead() { m_resources->CloseReadFile(); }
  TemplateRead(const TemplateRead&) = delete;
  TemplateRead& operator=(const TemplateRead&) = delete;

 private:
  CZR_ResourceServer* m_resources;
};

// The object's own copies of the template's meshes and material, and its size and render
// mode from the header.
void CopyFromTemplate(CZR_GameObject& object, const CZR_ObjectTemplate& objectTemplate) {
  for (int s = 0; s < kAutomatStateCount; ++s) {
    // A state without a mesh is skipped, not cleared. Existing records are overwritten in place,
    // which returns a reused object's copies to the template's values without a new allocation.
    // The assignment copies buffer pointers, not the buffers.
    if (!objectTemplate.m_pMeshes[s]) continue;
    if (!object.m_pMeshes[s]) object.m_pMeshes[s] = std::make_unique<MeshRecord>();
    *object.m_pMeshes[s] = *objectTemplate.m_pMeshes[s];
  }
  if (objectTemplate.m_pMaterial) {
    if (!object.m_pMaterial) object.m_pMaterial = std::make_unique<MaterialRecord>();
    *object.m_pMaterial = *objectTemplate.m_pMaterial;
  }
  const TemplateHeader& header = objectTemplate.m_header;
  for (int axis = 0; axis < 3; ++axis) {
    object.m_scale[axis] = header.scale[axis];
    object.m_pivot[axis] = header.pivot[axis];
  }
  object.Block()->renderMode = header.renderKind;
}

// Only the angles are cleared here. The position of a new object is already zero from its
// constructor, and ReuseObject clears that of an old one.
void PutInUse(CZR_GameObject& object, CZR_GameObject* parent) {
  object.m_visible = true;
  object.m_active = true;
  object.m_inUse = true;
  object.SetParent(parent);
  for (float& angle : object.Block()->angles) angle = 0.0f;
}

}  // namespace

// The slots are sized from m_templateCount, so that member must be declared before m_slots.
// Without a name server the count is 0 and CreateObject returns null for every id.
CZR_GameObjectServer::CZR_GameObjectServer(CZR_GameMainFrame* frame, CZR_NameServer* names)
    : m_pNameServer(names),
      m_templateCount(names ? static_cast<std::uint32_t>(names->CountOfType(kObjectTemplateTypeKey)) : 0),
      m_pFrame(frame),
      m_slots(m_templateCount),
      m_cursorTemplateId(names ? names->IdByName(kCursorTemplate) : kNoResource) {}

CZR_GameObjectServer::~CZR_GameObjectServer() = default;

// Returns null for an id that is no template, but throws when the file cannot be opened or is
// empty. loadTextures matters only for the first request: a template already in its slot is
// returned as it was loaded.
CZR_ObjectTemplate* CZR_GameObjectServer::GetTemplate(ResourceID id, bool loadTextures) {
  const int index = m_pNameServer ? IndexOfType(*m_pNameServer, id, kObjectTemplateTypeKey) : -1;
  if (index < 0 || static_cast<std::size_t>(index) >= m_slots.size()) return nullptr;
  std::unique_ptr<CZR_ObjectTemplate>& slot = m_slots[static_cast<std::size_t>(index)];
  if (slot) return slot.get();
  CZR_ResourceServer* resources = m_pFrame ? m_pFrame->m_pResourceServer : nullptr;
  if (!resources || !resources->OpenStream(id)) ZR_THROW_FATAL(kReadUnopened, nullptr, true, false, false);
  // Declared once the open has succeeded, so the close matches a stream opened by this call and
  // also runs on the zero-size error below.
  TemplateRead read(resources);
  if (resources->IOManager()->GetFileSize(id) == 0) {
    ZR_THROW_FATAL(FormatString("File Size is Zero ID_Object=%d\n", id).c_str(), nullptr, true, false, false);
  }
  auto loaded = std::make_unique<CZR_ObjectTemplate>();
  loaded->Load(resources, loadTextures);
  // The slot is filled only after Load has returned. If Load throws, the slot stays empty and the
  // next request tries again.
  slot = std::move(loaded);
  return slot.get();
}

CZR_SceneLayer* CZR_GameObjectServer::LayerOf(const CZR_ObjectTemplate& objectTemplate) const {
  const ResourceID layerId = objectTemplate.m_header.layerId;
  if (layerId == kNoResource || !m_pFrame) return nullptr;
  // The entry part of the layer id is the position in the frame's layer list; a position beyond
  // its end gives no layer.
  const std::size_t index = EntryOf(layerId);
  return index < m_pFrame->m_SceneLayers.size() ? m_pFrame->m_SceneLayers[index] : nullptr;
}

CZR_GameObject* CZR_GameObjectServer::CreateObject(ResourceID id, CZR_CellGrid* grid, CZR_GameObject* parent) {
  if (m_templateCount == 0 || id == kNoResource) return nullptr;
  CZR_ObjectTemplate* objectTemplate = GetTemplate(id, true);
  if (!objectTemplate) return nullptr;
  if (CZR_SceneLayer* layer = LayerOf(*objectTemplate)) {
    // A reused object keeps the cell grid it was made with, since grid is passed on only to
    // NewObject.
    if (CZR_GameObject* candidate = layer->FindReusable(id)) {
      ReuseObject(candidate, parent);
      return candidate;
    }
  }
  return NewObject(id, objectTemplate, grid, parent);
}

bool CZR_GameObjectServer::KeepsObjectsInALayer(ResourceID id) {
  // The cursor counts as not kept even when its template names a layer, because neither list of
  // that layer holds it. For other ids the question may load the template, with the errors
  // GetTemplate can throw.
  if (m_templateCount == 0 || id == kNoResource || id == m_cursorTemplateId) return false;
  const CZR_ObjectTemplate* objectTemplate = GetTemplate(id, true);
  return objectTemplate && LayerOf(*objectTemplate);
}

void CZR_GameObjectServer::ReuseObject(CZR_GameObject* object, CZR_GameObject* parent) {
  if (!object->m_pTemplate) return;
  GameObjectBlock* block = object->Block();
  // Block fields not reset here or by a later step, such as the flags and the object id, carry
  // over from the object's previous use.
  for (float& coordinate : block->position) coordinate = 0.0f;
  object->m_frameIndex = 0;
  object->m_soundChannel = -1;
  block->compoundGroup = kNoGroup;
  block->motionGroup = kNoGroup;
  PutInUse(*object, parent);
  // The copies come first, as for a new object: the automat's InitObject may change them.
  CopyFromTemplate(*object, *object->m_pTemplate);
  BindAutomat(object);
  object->BindWeapons();
  object->InitSpawnTimers();
  CreateChildren(object);
}

CZR_GameObject* CZR_GameObjectServer::NewObject(ResourceID id, CZR_ObjectTemplate* objectTemplate,
                                                CZR_CellGrid* grid, CZR_GameObject* parent) {
  // Held by a unique_ptr so that an exception or early return in the steps below deletes the
  // half-built object.
  auto object = std::make_unique<CZR_GameObject>(nullptr, grid, m_pFrame);
  object->Block()->templateId = id;
  object->m_pTemplate = objectTemplate;
  PutInUse(*object, parent);
  CopyFromTemplate(*object, *objectTemplate);
  // Set before the automat is bound, so that InitObject can install its own drawing in place of
  // this one. The update callback is set afterwards and therefore replaces any that InitObject
  // chose.
  object->m_renderCallback = &CZR_GameObject::RenderThroughVirtual;
  BindAutomat(object.get());
  object->m_updateCallback = &CZR_GameObject::RunAutomat;
  object->BindWeapons();
  object->InitSpawnTimers();
  // A new object that is not kept goes with its layerless children; those in layers are
  // retired, for reuse.
  if (!CreateChildren(object.get())) {
    object->RetireLayeredChildren();
    return nullptr;
  }
  CZR_SceneLayer* layer = LayerOf(*objectTemplate);
  if (layer && id != m_cursorTemplateId) {
    if (!Place(object.get(), layer, (objectTemplate->m_header.flags & kTemplateTransparent) != 0)) {
      object->RetireLayeredChildren();
      return nullptr;
    }
  } else if (layer) {
    // The cursor belongs to its layer but to neither list: the main frame drives it.
    object->m_pLayer = layer;
  }
  object->m_listIndex = layer ? static_cast<std::uint16_t>(layer->Opaque().m_nCount - 1) : 0xFFFF;
  // The layer's list may already point to the object, so nothing between Place and this release
  // may throw, or the unique_ptr would delete an object still listed.
  return object.release();
}

bool CZR_GameObjectServer::Place(CZR_GameObject* object, CZR_SceneLayer* layer, bool transparent) const {
  CPtrArray<CZR_GameObject>& list = transparent ? layer->Transparent() : layer->Opaque();
  const std::uint16_t before = list.m_nCount;
  list.Add(object);
  // Add reports nothing used here, so an unchanged count is the sign of a refused object: 5
  // staying 5 fails, 5 becoming 6 succeeds. The layer is recorded only on success, so a refused
  // object never claims one.
  if (list.m_nCount == before) return false;
  object->m_pLayer = layer;
  return true;
}

bool CZR_GameObjectServer::CreateChildren(CZR_GameObject* object) {
  // A chain of nested objects longer than the number of templates must repeat one of them. With 3
  // templates, depths 0, 1 and 2 pass, and the fourth nested call finds 3 and throws.
  if (m_childDepth >= m_templateCount) {
    const char* name = m_pNameServer->NameOf(object->Block()->templateId);
    ZR_THROW_FATAL(FormatString("Template %s contains itself through its children", name ? name : "").c_str(),
                   nullptr, true, false, false);
  }
  ++m_childDepth;
  // Lowers the depth on every exit, including an exception from a nested child. A count left
  // raised would make later, valid creations fail.
  struct Leave {
    std::uint32_t& depth;
    ~Leave() { --depth; }
  } leave{m_childDepth};
  return object->CreateChildren();
}

// The automat that the template names, when one is registered under that name.
void CZR_GameObjectServer::BindAutomat(CZR_GameObject* object) const {
  // Reads the template through the object, so m_pTemplate must be set before this call.
  const ResourceID automatId = object->m_pTemplate->m_header.automatId;
  if (automatId == kNoResource || !m_pFrame) return;
  if (CFiniteAutomat* automat = m_pFrame->GetAutomat(automatId)) automat->InitObject(object);
}

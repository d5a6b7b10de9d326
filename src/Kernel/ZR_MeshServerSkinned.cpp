// Skinned meshes: the .X data enumerated through the DirectX file interface into a frame
// hierarchy with mesh containers and animation nodes, every skinned mesh converted into a
// blended mesh and its bones bound to the frames of their names.
#include <cstring>
#include <memory>
#include <new>

#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_HeldInterface.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MeshFrame.h"
#include "Kernel/ZR_MeshServer.h"

namespace {

// AnimationKey key types and the values each key of them holds.
constexpr uint32_t kRotationKeys = 0;
constexpr uint32_t kScaleKeys = 1;
constexpr uint32_t kPositionKeys = 2;
// Key type 3 has no case in LoadKeys, which refuses it like any other unknown type.
constexpr uint32_t kMatrixKeys = 4;

// What a bone whose frame is missing moves with: nothing.
CMatrix4 g_unboundBone = CMatrix4::Identity();

void Log(const std::string& text) {
  if (GlobalLog) GlobalLog->Write(text);
}

// The whole resource, or nothing when it cannot be opened, is empty or cannot be read.
std::vector<uint8_t> ReadResource(CZR_IOManager* io, ResourceID id) {
  std::FILE* stream = io->OpenRead(id);
  if (!stream) return {};
  std::vector<uint8_t> data(io->GetFileSize(id));
  // A short read is treated like a missing resource: the caller gets no bytes rather than a
  // truncated file.
  if (!data.empty() && std::fread(data.data(), 1, data.size(), stream) != data.size()) data.clear();
  // A stream the manager reports as the archive's is left open; any other was opened for this read
  // and is closed here.
  if (!io->IsArchiveStream(stream)) std::fclose(stream);
  return data;
}

bool IsType(IDirectXFileData* object, const GUID& type) {
  // An object whose type cannot be asked counts as being of no type, so LoadFrames passes over it
  // instead of failing.
  const GUID* found = nullptr;
  return SUCCEEDED(object->GetType(&found)) && found && *found == type;
}

// The object's name as an owned text, or null when it has none.
char* NameOf(IDirectXFileObject* object) {
  // The first call has no buffer and only asks for the length, the second fills the text. The
  // caller frees it with delete[]. Null also stands for a failed allocation, and a frame left
  // without a name can never be found by FindFrame.
  DWORD length = 0;
  if (FAILED(object->GetName(nullptr, &length)) || length == 0) return nullptr;
  char* name = new (std::nothrow) char[length];
  if (name && FAILED(object->GetName(name, &length))) {
    delete[] name;
    return nullptr;
  }
  return name;
}

// The next child data object, skipping references; false after the last.
bool NextData(IDirectXFileData* parent, HeldInterface<IDirectXFileData>* child) {
  while (true) {
    HeldInterface<IDirectXFileObject> next;
    if (FAILED(parent->GetNextObject(next.Out()))) return false;
    // A reference does not offer the data interface, so the query fails and the loop goes on to
    // the next object. LoadAnimation needs the references and therefore walks its children itself.
    if (SUCCEEDED(next->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(child->Out())))) return true;
  }
}

MeshFrame* NewNode(MeshFrame* parent, IDirectXFileObject* object) {
  auto* node = new (std::nothrow) MeshFrame();
  if (!node) return nullptr;
  node->animationNode = 1;
  node->name = NameOf(object);
  // From here the parent owns the node, so a caller that fails later need not free it: it goes
  // with the whole element.
  parent->AddChild(node);
  return node;
}

// Reads n keys of a kind from AnimationKey data after its type and count: each key a time,
// a value count that must be `values`, and the values.
template <typename Key, typename Fill>
HRESULT ReadKeys(const uint8_t* data, size_t size, uint32_t values, Key** keys, uint32_t* count, Fill fill) {
  // One block of each key kind per node: a second one would leak the first array, so it fails the
  // load.
  if (*keys) return E_INVALIDARG;
  uint32_t n;
  std::memcpy(&n, data + 4, 4);
  // Each key takes at least the 8 bytes of its time and value count, which bounds n before
  // anything is allocated: 48 bytes of data allow at most (48 - 8) / 8 = 5 keys. The subtraction
  // relies on LoadKeys having refused sizes below 8.
  if (n > (size - 8) / 8) return E_INVALIDARG;
  std::unique_ptr<Key[]> made(new (std::nothrow) Key[n]());
  if (!made) return E_OUTOFMEMORY;
  // The offset never passes size, so size - at cannot wrap. Two position keys take 8 + 2 × (8 +
  // 12) = 48 bytes: the offset starts at 8, stands at 28 after the first key and ends at 48.
  size_t at = 8;
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t head[2];
    if (size - at < sizeof head) return E_INVALIDARG;
    std::memcpy(head, data + at, sizeof head);
    at += sizeof head;
    if (head[1] != values || size - at < values * 4) return E_INVALIDARG;
    // Room for the largest kind, a matrix of 16 floats; a kind with more values would need a
    // larger array.
    float v[16];
    std::memcpy(v, data + at, values * 4);
    at += values * 4;
    made[k].time = head[0];
    fill(made[k], v);
  }
  *keys = made.release();
  *count = n;
  // The node received the array and its count only after every key was read, so a failure above
  // leaves it unchanged and the unique_ptr frees the partial array.
  return S_OK;
}

HRESULT LoadKeys(IDirectXFileData* object, MeshFrame* node) {
  DWORD size = 0;
  void* raw = nullptr;
  // The bytes stay the file object's, so the keys are copied out of them. The 8 bytes asked for
  // are the key type and the key count that ReadKeys takes next.
  if (FAILED(object->GetData(nullptr, &size, &raw)) || size < 8) return E_INVALIDARG;
  const auto* data = static_cast<const uint8_t*>(raw);
  uint32_t type;
  std::memcpy(&type, data, 4);
  switch (type) {
    case kRotationKeys:
      return ReadKeys(data, size, 4, &node->rotationKeys, &node->rotationKeyCount, [](RotationKey& key, const float* v) {
        // The data puts w first while RotationKey ends with it, so the values 1, 0, 0, 0 become x
        // = y = z = 0 and w = 1, no rotation.
        key.w = v[0];
        key.x = v[1];
        key.y = v[2];
        key.z = v[3];
      });
    case kScaleKeys:
      return ReadKeys(data, size, 3, &node->scaleKeys, &node->scaleKeyCount, [](ScaleKey& key, const float* v) {
        key.x = v[0];
        key.y = v[1];
        key.z = v[2];
      });
    case kPositionKeys:
      return ReadKeys(data, size, 3, &node->positionKeys, &node->positionKeyCount,
                      [](PositionKey& key, const float* v) {
                        key.x = v[0];
                        key.y = v[1];
                        key.z = v[2];
                      });
    case kMatrixKeys:
      return ReadKeys(data, size, 16, &node->matrixKeys, &node->matrixKeyCount, [](MatrixKey& key, const float* v) {
        // The 16 floats come row by row: v[12], v[13] and v[14] land in row 3, which holds the
        // translation.
        for (int r = 0; r < 4; ++r) key.matrix.Row(r) = CVector4{v[r * 4], v[r * 4 + 1], v[r * 4 + 2], v[r * 4 + 3]};
      });
    default:
      return E_INVALIDARG;
  }
}

}  // namespace

bool CZR_MeshServer::LoadSkinnedMesh(ResourceID id, uint32_t slot) {
  // Everything built so far goes with the element when the load fails.
  auto element = std::make_unique<MeshDrawElement>();
  // A nameless root that all top-level objects hang from, so a file with several top-level frames
  // or meshes still makes one tree.
  element->rootFrame = new MeshFrame();
  // Declared before the file objects, so it is destroyed after them: the enumeration reads from
  // these bytes in place.
  std::vector<uint8_t> data = ReadResource(m_io, id);
  if (data.empty()) return false;
  HeldInterface<IDirectXFile> file;
  HeldInterface<IDirectXFileEnumObject> objects;
  // The templates must be registered before the enumeration is created, or the file interface
  // would not know the frame, mesh and animation types.
  if (FAILED(DirectXFileCreate(file.Out())) ||
      FAILED(file->RegisterTemplates(const_cast<char*>(D3DRM_XTEMPLATES), D3DRM_XTEMPLATE_BYTES))) {
    return false;
  }
  DXFILELOADMEMORY memory{data.data(), static_cast<DWORD>(data.size())};
  if (FAILED(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, objects.Out()))) return false;
  IDirect3DDevice8* device = Device();
  while (true) {
    HeldInterface<IDirectXFileData> object;
    // The end of the data and a failed read both end the loop here; what was loaded until then is
    // used.
    if (FAILED(objects->GetNextDataObject(object.Out()))) break;
    if (FAILED(LoadFrames(object.Get(), element.get(), device, element->rootFrame))) return false;
  }
  // Bones are bound after the whole file is read, since a mesh may name frames that come later in
  // it.
  if (FAILED(BindBones(element->rootFrame, element.get()))) return false;
  // The slot is touched only after everything has succeeded. On false it stays empty, and GetMesh
  // raises the fatal exception.
  if (!m_slots[slot]) m_slots[slot] = new MeshRecord{};
  // Both fields point to the same element, a list of one. The record owns it from here on, through
  // drawElement alone.
  m_slots[slot]->drawElement = element.get();
  m_slots[slot]->elementList = element.release();
  return true;
}

// Dispatches on the object's type and recurses through nested frames. A mesh or a transform
// belongs to the frame it stands in, so both are applied to parent; a frame object makes a new
// child, which becomes the parent for its own contents. The first failure is passed up and ends
// the whole load.
HRESULT CZR_MeshServer::LoadFrames(IDirectXFileData* object, MeshDrawElement* element, IDirect3DDevice8* device,
                                   MeshFrame* parent) {
  if (IsType(object, TID_D3DRMMesh)) return LoadMesh(object, device, parent);
  if (IsType(object, TID_D3DRMFrameTransformMatrix)) {
    DWORD size = 0;
    void* data = nullptr;
    if (FAILED(object->GetData(nullptr, &size, &data)) || size < sizeof(CMatrix4)) return E_INVALIDARG;
    float values[16];
    std::memcpy(values, data, sizeof values);
    for (int r = 0; r < 4; ++r) {
      parent->localMatrix.Row(r) = CVector4{values[r * 4], values[r * 4 + 1], values[r * 4 + 2], values[r * 4 + 3]};
    }
    // Animation overwrites localMatrix; this copy keeps the translation for nodes that have no
    // position keys.
    parent->restMatrix = parent->localMatrix;
    return S_OK;
  }
  if (IsType(object, TID_D3DRMAnimationSet)) return LoadAnimationSet(parent, object, element, device);
  if (IsType(object, TID_D3DRMAnimation)) return LoadAnimation(parent, object, element, device);
  // Objects of other types are skipped without an error, so extra data in a file does not stop the
  // load.
  if (!IsType(object, TID_D3DRMFrame)) return S_OK;
  auto* frame = new (std::nothrow) MeshFrame();
  if (!frame) return E_OUTOFMEMORY;
  frame->name = NameOf(object);
  // Linked in before its children are read: an animation further inside can already find it by
  // name, and a failure below frees it with the tree.
  parent->AddChild(frame);
  while (true) {
    HeldInterface<IDirectXFileData> child;
    if (!NextData(object, &child)) return S_OK;
    const HRESULT result = LoadFrames(child.Get(), element, device, frame);
    if (FAILED(result)) return result;
  }
}

// The container stays in the unique_ptr until it is complete, so each early return releases
// whatever D3DX had put into it. Without bones the original mesh is kept for drawing; with bones
// the mesh is converted into a blended one and the bone matrices are left for BindBones to fill.
HRESULT CZR_MeshServer::LoadMesh(IDirectXFileData* object, IDirect3DDevice8* device, MeshFrame* frame) {
  std::unique_ptr<MeshContainer> container(new (std::nothrow) MeshContainer());
  if (!container) return E_OUTOFMEMORY;
  HeldInterface<ID3DXBuffer> adjacency;
  HeldInterface<ID3DXBuffer> materials;
  HRESULT result = D3DXLoadSkinMeshFromXof(object, D3DXMESH_MANAGED, device, adjacency.Out(), materials.Out(),
                                           reinterpret_cast<DWORD*>(&container->materialCount),
                                           &container->boneNames, &container->boneOffsets, &container->skinMesh);
  if (FAILED(result)) return result;
  const DWORD bones = container->skinMesh->GetNumBones();
  if (bones == 0) {
    // The original mesh comes with a reference of its own, so it outlives the skin mesh released
    // next. A null skinMesh is how BindBones recognises a container without bones.
    container->skinMesh->GetOriginalMesh(&container->mesh);
    container->skinMesh->Release();
    container->skinMesh = nullptr;
    container->attributeCount = container->materialCount;
  } else {
    // The pointers start as null and are set by BindBones once all frames exist.
    container->boneMatrices = new (std::nothrow) CMatrix4*[bones]();
    if (!container->boneMatrices) return E_OUTOFMEMORY;
    container->boneOffsetMatrices = static_cast<CMatrix4*>(container->boneOffsets->GetBufferPointer());
    const DWORD entries = adjacency->GetBufferSize() / sizeof(DWORD);
    container->adjacency = new (std::nothrow) uint32_t[entries + 1]();
    if (!container->adjacency) return E_OUTOFMEMORY;
    if (entries > 0) std::memcpy(container->adjacency, adjacency->GetBufferPointer(), entries * sizeof(DWORD));
    result = GenerateBlendedMesh(container.get());
    if (FAILED(result)) return result;
  }
  // The new container goes to the front, so a frame's containers are in the reverse order of
  // loading.
  container->next = frame->containers;
  frame->containers = container.release();
  return S_OK;
}

// Converts the skin mesh into one whose vertices carry blend weights, split into groups that each
// use one bone combination. The container's adjacency must be filled before, with three entries
// per face. What follows depends on the device: with two blend matrices the split point is
// searched, else the mesh is tuned for drawing.
HRESULT CZR_MeshServer::GenerateBlendedMesh(MeshContainer* container) {
  HeldInterface<ID3DXMesh> original;
  if (FAILED(container->skinMesh->GetOriginalMesh(original.Out()))) return E_FAIL;
  const size_t entries = size_t{original->GetNumFaces()} * 3;
  std::unique_ptr<DWORD[]> adjacencyIn(new (std::nothrow) DWORD[entries + 1]());
  std::unique_ptr<DWORD[]> adjacencyOut(new (std::nothrow) DWORD[entries + 1]());
  if (!adjacencyIn || !adjacencyOut) return E_OUTOFMEMORY;
  std::memcpy(adjacencyIn.get(), container->adjacency, entries * sizeof(DWORD));
  for (ID3DXMesh** mesh : {&container->mesh, &container->spareMeshes[0], &container->spareMeshes[1]}) {
    if (*mesh) (*mesh)->Release();
    *mesh = nullptr;
  }
  HRESULT result = container->skinMesh->ConvertToBlendedMesh(
      0, adjacencyIn.get(), adjacencyOut.get(), reinterpret_cast<DWORD*>(&container->attributeCount),
      &container->boneCombinations, nullptr, nullptr, &container->mesh);
  if (FAILED(result)) return result;
  const DWORD position = container->mesh->GetFVF() & D3DFVF_POSITION_MASK;
  // Each further weight adds 2 to the position bits, starting at 6 for D3DFVF_XYZB1. One weight
  // gives (6 - 4) / 2 + 1 = 2 matrices, three weights (10 - 4) / 2 + 1 = 4; the last weight is
  // implied by the others.
  container->matricesPerVertex = position == D3DFVF_XYZ ? 1 : (position - 4) / 2 + 1;

  HeldInterface<IDirect3DDevice8> device;
  D3DCAPS8 caps{};
  if (FAILED(container->mesh->GetDevice(device.Out())) || FAILED(device->GetDeviceCaps(&caps))) return E_FAIL;
  if (caps.MaxVertexBlendMatrices == 2) {
    const auto* combinations = static_cast<const D3DXBONECOMBINATION*>(container->boneCombinations->GetBufferPointer());
    // The count itself means that no combination needs more than two matrices.
    container->splitIndex = container->attributeCount;
    for (uint32_t i = 0; i < container->attributeCount; ++i) {
      uint32_t used = 0;
      for (uint32_t j = 0; j < container->matricesPerVertex; ++j) {
        // 0xFFFFFFFF marks an unused place. With three places, bones 4, 7 and an unused one count
        // 2 and pass; bones 4, 7 and 9 count 3 and set the split there.
        if (combinations[i].BoneId[j] != 0xFFFFFFFF) ++used;
      }
      if (used > 2) {
        container->splitIndex = i;
        break;
      }
    }
    return S_OK;
  }
  ID3DXMesh* better = nullptr;
  // Needs the adjacency of the converted mesh, not of the original. Both this step and the next
  // are optional: when one fails, the mesh at hand is kept.
  if (SUCCEEDED(container->mesh->Optimize(D3DXMESHOPT_VERTEXCACHE, adjacencyOut.get(), nullptr, nullptr, nullptr,
                                          &better))) {
    container->mesh->Release();
    container->mesh = better;
  }
  // Comes last, because a write-only mesh is not meant to be read again, as the optimisation has
  // to do.
  if (SUCCEEDED(container->mesh->CloneMeshFVF(container->mesh->GetOptions() | D3DXMESH_WRITEONLY,
                                              container->mesh->GetFVF(), device.Get(), &better))) {
    container->mesh->Release();
    container->mesh = better;
  }
  return S_OK;
}

HRESULT CZR_MeshServer::LoadAnimationSet(MeshFrame* parent, IDirectXFileData* object, MeshDrawElement* element,
                                         IDirect3DDevice8* device) {
  // The set's node only groups its animations in the tree; it has no keys and is not put on the
  // animation list.
  MeshFrame* set = NewNode(parent, object);
  if (!set) return E_OUTOFMEMORY;
  while (true) {
    HeldInterface<IDirectXFileData> child;
    if (!NextData(object, &child)) return S_OK;
    if (!IsType(child.Get(), TID_D3DRMAnimation)) continue;
    const HRESULT result = LoadAnimation(set, child.Get(), element, device);
    if (FAILED(result)) return result;
  }
}

HRESULT CZR_MeshServer::LoadAnimation(MeshFrame* parent, IDirectXFileData* object, MeshDrawElement* element,
                                      IDirect3DDevice8* device) {
  MeshFrame* node = NewNode(parent, object);
  if (!node) return E_OUTOFMEMORY;
  // The list only links the nodes for sampling; the tree owns them, so the list is not freed
  // separately.
  node->nextAnimation = element->animationList;
  element->animationList = node;
  while (true) {
    HeldInterface<IDirectXFileObject> next;
    if (FAILED(object->GetNextObject(next.Out()))) return S_OK;
    HeldInterface<IDirectXFileDataReference> reference;
    HeldInterface<IDirectXFileData> child;
    HRESULT result = S_OK;
    // The animated frame is given as a reference, keys as data objects, so both interfaces are
    // tried. An object that offers neither is skipped.
    if (SUCCEEDED(next->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(reference.Out())))) {
      HeldInterface<IDirectXFileData> target;
      result = reference->Resolve(target.Out());
      if (SUCCEEDED(result) && IsType(target.Get(), TID_D3DRMFrame)) {
        std::unique_ptr<char[]> name(NameOf(target.Get()));
        // The search covers what has been loaded so far, so the frame must come before its
        // animation in the file.
        MeshFrame* animated = name ? element->rootFrame->FindFrame(name.get()) : nullptr;
        // A target that has no name, is not in the tree or follows an earlier target fails the
        // load: a node writes into one frame.
        result = node->animatedFrame || !animated ? E_INVALIDARG : S_OK;
        node->animatedFrame = animated;
      }
    } else if (SUCCEEDED(next->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(child.Out())))) {
      if (IsType(child.Get(), TID_D3DRMFrame)) result = LoadFrames(child.Get(), element, device, node);
      if (IsType(child.Get(), TID_D3DRMAnimationKey)) result = LoadKeys(child.Get(), node);
    }
    if (FAILED(result)) return result;
  }
}

// Walks the tree from the given frame and gives every bone the address of its frame's combined
// matrix. As addresses are stored and not values, each new computation of the frames reaches the
// bones without binding again; they stay valid as long as the element keeps its frames.
HRESULT CZR_MeshServer::BindBones(MeshFrame* frame, MeshDrawElement* element) {
  for (MeshContainer* container = frame->containers; container; container = container->next) {
    if (!container->skinMesh) continue;
    auto* const* names = static_cast<char* const*>(container->boneNames->GetBufferPointer());
    for (DWORD bone = 0; bone < container->skinMesh->GetNumBones(); ++bone) {
      // The search starts at the root each time, as a bone may lie in another branch than its
      // mesh. Of several frames with one name the first found is taken.
      MeshFrame* found = element->rootFrame->FindFrame(names[bone]);
      if (!found) Log(FormatString("MSE: no frame for bone %s\n", names[bone]));
      // A missing frame is logged and does not fail the load: the shared identity matrix takes its
      // place, so the drawing code finds no null pointer.
      container->boneMatrices[bone] = found ? &found->combinedMatrix : &g_unboundBone;
    }
  }
  for (MeshFrame* child = frame->firstChild; child; child = child->sibling) {
    const HRESULT result = BindBones(child, element);
    if (FAILED(result)) return result;
  }
  return S_OK;
}

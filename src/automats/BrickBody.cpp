/*
 * Turns a brick template into a physics body. The template's box gives a volume, the play field's
 * factors turn that into mass and inertia, and the shape number picks a sphere, box or mesh. Mesh
 * shapes read their triangles back from the Direct3D buffers, and HasBrickBody uses the same
 * reader as CreateBrickBody, so both judge a mesh alike.
 */
#include "automats/BrickBody.h"

#include <cstring>

#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "physics/PhysBox.h"
#include "physics/PhysMesh.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace {

constexpr float kVolumeFactor = 0.0005f;
constexpr float kSphereSkin = 0.02f;

// The bytes of a locked buffer, unlocked when the copy is taken.
template <typename Buffer, typename Desc>
std::optional<std::vector<std::uint8_t>> BufferBytes(Buffer* buffer) {
  Desc desc{};
  BYTE* data = nullptr;
  // The description supplies the size to copy, since a lock of offset 0 and size 0 covers the
  // whole buffer without telling its length.
  if (!buffer || FAILED(buffer->GetDesc(&desc)) || FAILED(buffer->Lock(0, 0, &data, 0))) return std::nullopt;
  std::vector<std::uint8_t> bytes(data, data + desc.Size);
  buffer->Unlock();
  return bytes;
}

bool IsMeshShape(std::int32_t shape) { return shape == kBodyMesh || shape == kBodyMeshAlso; }

}  // namespace

// A 20 by 10 by 10 box gives 2000 * 0.0005 = 1, so its mass equals the play field's mass factor.
float BrickVolume(const float size[3]) { return size[0] * size[1] * size[2] * kVolumeFactor; }

std::optional<BrickMesh> ReadBrickMesh(const MeshRecord* mesh) {
  if (!mesh || mesh->stride < 3 * sizeof(float)) return std::nullopt;
  const auto vertexBytes = BufferBytes<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>(mesh->vertexBuffer);
  const auto indexBytes = BufferBytes<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>(mesh->indexBuffer);
  if (!vertexBytes || !indexBytes) return std::nullopt;
  const std::uint64_t vertexCount = mesh->vertexCount;
  const std::uint64_t indexCount = std::uint64_t{mesh->faceCount} * 3;
  // The counts are widened to 64 bits so that the products cannot wrap and slip past the check.
  // Indices take 2 bytes each: 12 faces need 36 indices, or 72 bytes.
  if (vertexCount * mesh->stride > vertexBytes->size() || indexCount * 2 > indexBytes->size()) return std::nullopt;
  BrickMesh out;
  out.vertices.resize(vertexCount);
  for (std::uint64_t v = 0; v < vertexCount; ++v) {
    float xyz[3];
    // Copies just the leading 12 bytes of each vertex and steps by the stride over whatever else
    // it holds.
    std::memcpy(xyz, vertexBytes->data() + v * mesh->stride, sizeof xyz);
    out.vertices[v] = {xyz[0], xyz[1], xyz[2], 0.0f};
  }
  out.indices.resize(indexCount);
  if (indexCount) std::memcpy(out.indices.data(), indexBytes->data(), indexCount * 2);
  // One index out of range rejects the whole mesh, so the physics code is not handed a triangle
  // with a missing corner.
  for (std::uint16_t index : out.indices) {
    if (index >= vertexCount) return std::nullopt;
  }
  return out;
}

bool HasBrickBody(const CZR_ObjectTemplate& objectTemplate) {
  const std::int32_t shape = objectTemplate.m_header.bodyShape;
  if (shape == kBodySphere || shape == kBodyBox || shape == kBodyBoxAlso) return true;
  // This copies and checks both buffers in full, and creating the body does so again, so it is
  // costly to call often.
  return IsMeshShape(shape) && ReadBrickMesh(objectTemplate.m_pExtraMesh).has_value();
}

CPhysBody* CreateBrickBody(CPhysWorld& world, const CZR_ObjectTemplate& objectTemplate,
                           const float (&playField)[kPlayFieldParamCount], const float position[3], void* owner,
                           CMatrix4* matrix) {
  const float* size = objectTemplate.m_header.boxSize;
  const float volume = BrickVolume(size);
  PhysBodyDesc desc;
  desc.position.Set(position[0], position[1], position[2], 1.0f);
  desc.mass = volume * playField[kPlayFieldMassFactor];
  desc.inertia = volume * playField[kPlayFieldInertiaFactor];
  desc.pOwner = owner;
  desc.flags = PHYS_GRAVITY | PHYS_CAN_SLEEP;
  desc.sleepTime = playField[kPlayFieldSleepTime];
  desc.angularRest = playField[kPlayFieldAngularRest];
  desc.positionRest = playField[kPlayFieldPositionRest];
  std::strncpy(desc.name, "brick", sizeof desc.name - 1);
  desc.group = -1;
  desc.pMatrix = matrix;
  switch (objectTemplate.m_header.bodyShape) {
    case kBodySphere:
      // Replaces the general inertia set above. Just the x size counts, as the diameter: a size of
      // 10 gives a radius of 5.02 with the skin.
      desc.inertia = volume * playField[kPlayFieldSphereInertiaFactor];
      return world.CreateSphere(size[0] * 0.5f + kSphereSkin, &desc);
    case kBodyBox:
    case kBodyBoxAlso:
      return world.CreateBox(size[0], size[1], size[2], &desc);
    case kBodyMesh:
    case kBodyMeshAlso: {
      const std::optional<BrickMesh> mesh = ReadBrickMesh(objectTemplate.m_pExtraMesh);
      if (!mesh) return nullptr;
      return world.CreateMesh(static_cast<std::uint32_t>(mesh->vertices.size()), mesh->vertices.data(),
                              static_cast<std::uint32_t>(mesh->indices.size() / 3), mesh->indices.data(), &desc);
    }
    default:
      return nullptr;
  }
}

// A brick's physics body, built from its template: the shape the template's body shape
// names, sized by the template's box, with the play field's mass and rest parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Kernel/ZR_Vector4.h"
#include "automats/GameWorld.h"

class CMatrix4;
class CPhysBody;
class CPhysWorld;
class CZR_ObjectTemplate;
struct MeshRecord;

inline constexpr std::int32_t kBodySphere = 1;
inline constexpr std::int32_t kBodyBox = 2;
inline constexpr std::int32_t kBodyBoxAlso = 4;
inline constexpr std::int32_t kBodyMesh = 8;
inline constexpr std::int32_t kBodyMeshAlso = 16;

// v = sx sy sz 0.0005, from which the body's mass (v times the mass factor) and inertia
// (v times the inertia factor, or the sphere inertia factor for a sphere) follow.
float BrickVolume(const float size[3]);

// The triangles of a mesh body: the x, y, z of each vertex and the 16-bit index triples.
struct BrickMesh {
  std::vector<CVector4> vertices;
  std::vector<std::uint16_t> indices;
};
// The mesh record's vertex and index buffers read back; none when the record lacks either
// buffer, its stride cannot hold a position, its counts overrun the buffers or an index
// names no vertex.
std::optional<BrickMesh> ReadBrickMesh(const MeshRecord* mesh);

// Whether the template's body shape is one a body can be made of: 1, 2 or 4, or 8 or 16
// with a readable extra mesh.
bool HasBrickBody(const CZR_ObjectTemplate& objectTemplate);

// The body of the template's shape at the position, added to the world, owned by the owner
// and driving the matrix (whose rotation it takes as its orientation); null when
// HasBrickBody is false. Gravity and sleep on, named "brick", in no group yet.
CPhysBody* CreateBrickBody(CPhysWorld& world, const CZR_ObjectTemplate& objectTemplate,
                           const float (&playField)[kPlayFieldParamCount], const float position[3], void* owner,
                           CMatrix4* matrix);

// Where a game object stands: its world matrix under its parent chain and its rotated world
// position, which spawning and firing start from.
#include <bit>
#include <cmath>

#include "Kernel/ZR_GameObject.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

D3DXMATRIX Scaling(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixScaling(&m, x, y, z);
  return m;
}

D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

// With D3DX's row vectors the left factor acts first, so a product reads in the order its steps
// are applied.
D3DXMATRIX operator*(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  D3DXMATRIX m;
  D3DXMatrixMultiply(&m, &a, &b);
  return m;
}

bool IsSpatial(std::int32_t renderMode) { return renderMode == kRenderFlat || renderMode == kRenderMesh; }

}  // namespace

// Turns by pitch about x, then yaw about y, then roll about z. D3DXMatrixRotationYawPitchRoll
// applies roll, pitch, yaw instead, so the two agree for a turn about one axis but not in general.
void RotateByAngles(const float in[3], const float angles[3], float out[3]) {
  const float pitch = angles[0];
  // Negated so that the formulas below turn the way D3DX's yaw does: a yaw of 90 degrees takes (0,
  // 0, 1) to (1, 0, 0).
  const float yaw = -angles[1];
  const float roll = angles[2];
  const float y1 = in[1] * std::cos(pitch) - in[2] * std::sin(pitch);
  const float z1 = in[1] * std::sin(pitch) + in[2] * std::cos(pitch);
  const float x1 = in[0] * std::cos(yaw) - z1 * std::sin(yaw);
  const float z2 = in[0] * std::sin(yaw) + z1 * std::cos(yaw);
  out[0] = x1 * std::cos(roll) - y1 * std::sin(roll);
  out[1] = x1 * std::sin(roll) + y1 * std::cos(roll);
  out[2] = z2;
}

void CZR_GameObject::UpdateWorldMatrix(CMatrix4& out, bool withoutScale) const {
  const GameObjectBlock& block = *Block();
  const float* position = block.position;
  const float* angles = block.angles;
  D3DXMATRIX scale;
  D3DXMATRIX pivot;
  D3DXMATRIX rotation;
  D3DXMATRIX translation;
  if (IsSpatial(block.renderMode)) {
    scale = Scaling(m_scale[0], m_scale[1], block.renderMode == kRenderMesh ? m_scale[2] : 1.0f);
    // The pivot is subtracted after scaling, so it counts in scaled units: with scale 2 and pivot
    // 5, local x = 3 goes to 6, then to 1.
    pivot = Translation(-m_pivot[0], -m_pivot[1], -m_pivot[2]);
    D3DXMatrixRotationYawPitchRoll(&rotation, angles[1], angles[0], angles[2]);
    translation = Translation(position[0], position[1], position[2]);
  } else {
    scale = Scaling(m_scale[0], m_scale[1], 1.0f);
    pivot = Translation(-m_pivot[0], -m_pivot[1], 0.0f);
    D3DXMatrixRotationZ(&rotation, angles[2]);
    translation = Translation(position[0], position[1], 0.0f);
  }
  D3DXMATRIX world = pivot * rotation * translation;
  if (!withoutScale) world = scale * world;
  if (const CZR_GameObject* parent = ParentObject()) {
    const std::uint32_t flags = parent->Block()->flags;
    D3DXMATRIX inherited;
    // The translation-only flag counts only together with the final flag; the child then follows
    // the parent's place but not its turn or scale.
    if ((flags & kObjectMatrixFinal) && (flags & kObjectPassTranslationOnly)) {
      const CVector4& row = parent->m_world.Row(3);
      inherited = Translation(row.x, row.y, row.z);
    } else if (flags & kObjectMatrixFinal) {
      inherited = std::bit_cast<D3DXMATRIX>(parent->m_world);
    } else {
      CMatrix4 computed;
      // Climbs until a final matrix or the root. The parent's scale is left out, so it does not
      // reach the child, and its m_world is not written.
      parent->UpdateWorldMatrix(computed, true);
      inherited = std::bit_cast<D3DXMATRIX>(computed);
    }
    world = world * inherited;
  }
  out = std::bit_cast<CMatrix4>(world);
}

// Turns the position by the direct parent's angles only, then adds the parent's own result; scale
// and pivot play no part. Under a parent at (10, 0, 0) rolled 90 degrees, (2, 0, 0) gives (10, 2,
// 0).
void CZR_GameObject::RotatedWorldPosition(float out[3]) const {
  const GameObjectBlock& block = *Block();
  const CZR_GameObject* parent = ParentObject();
  const float noAngles[3] = {0.0f, 0.0f, 0.0f};
  const float* angles = parent ? parent->Block()->angles : noAngles;
  const bool screen = block.renderMode == kRenderScreen;
  if (screen) {
    const float roll = angles[2];
    const float x = block.position[0];
    const float y = block.position[1];
    out[0] = x * std::cos(roll) - y * std::sin(roll);
    out[1] = x * std::sin(roll) + y * std::cos(roll);
    out[2] = 0.0f;
  } else {
    RotateByAngles(block.position, angles, out);
  }
  if (parent) {
    float above[3];
    parent->RotatedWorldPosition(above);
    for (int axis = 0; axis < 3; ++axis) out[axis] += above[axis];
  }
  // The parent's sum may have brought a depth back in.
  if (screen) out[2] = 0.0f;
}

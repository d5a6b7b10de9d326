// Key animation of skinned meshes: each animation node samples its keys at the element's
// time and writes the result into the local matrix of the frame it animates.
#include <cmath>

#include "Kernel/ZR_MeshFrame.h"

namespace {

// The keys around a time: the first key later than it and the one before, and how far the
// time lies between them.
struct Neighbours {
  uint32_t lower = 0;
  uint32_t upper = 0;
  float fraction = 0.0f;
};

template <typename Key>
Neighbours Around(const Key* keys, uint32_t count, float time) {
  float last = static_cast<float>(keys[count - 1].time);
  if (last < 0.001f) last = 0.001f;
  const float wrapped = std::fmod(time, last);
  Neighbours around;
  uint32_t upper = 0;
  while (upper < count && !(static_cast<float>(keys[upper].time) > wrapped)) ++upper;
  if (upper == count) return around;
  around.upper = upper;
  around.lower = upper > 0 ? upper - 1 : 0;
  const float lowerTime = static_cast<float>(keys[around.lower].time);
  const float upperTime = static_cast<float>(keys[around.upper].time);
  around.fraction = upperTime == lowerTime ? 0.0f : (wrapped - lowerTime) / (upperTime - lowerTime);
  return around;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Scale and position keys: x, y and z interpolated linearly between the neighbours.
template <typename Key>
D3DXVECTOR3 Interpolated(const Key* keys, uint32_t count, float time) {
  const Neighbours at = Around(keys, count, time);
  const Key& a = keys[at.lower];
  const Key& b = keys[at.upper];
  return {Lerp(a.x, b.x, at.fraction), Lerp(a.y, b.y, at.fraction), Lerp(a.z, b.z, at.fraction)};
}

CMatrix4 FromD3DX(const D3DXMATRIX& m) {
  const auto row = [&](int r) { return CVector4{m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]}; };
  return CMatrix4::FromRows(row(0), row(1), row(2), row(3));
}

void MultiplyBy(D3DXMATRIX* m, const D3DXMATRIX& by) { D3DXMatrixMultiply(m, m, &by); }

// The rotation keys turn the other way round than the matrix of the quaternion does.
D3DXQUATERNION Conjugated(const RotationKey& key) { return {-key.x, -key.y, -key.z, key.w}; }

}  // namespace

void AnimateFrameNode(MeshFrame* node, float time) {
  MeshFrame* frame = node->animatedFrame;
  // A node that names no frame has nothing to write into.
  if (!frame) return;
  if (node->matrixKeyCount > 0) {
    const Neighbours at = Around(node->matrixKeys, node->matrixKeyCount, time);
    frame->localMatrix = node->matrixKeys[at.fraction > 0.5f ? at.upper : at.lower].matrix;
    return;
  }
  if (node->scaleKeyCount == 0 && node->rotationKeyCount == 0 && node->positionKeyCount == 0) return;
  D3DXMATRIX m, step;
  D3DXMatrixIdentity(&m);
  if (node->scaleKeyCount > 0) {
    const D3DXVECTOR3 scale = Interpolated(node->scaleKeys, node->scaleKeyCount, time);
    MultiplyBy(&m, *D3DXMatrixScaling(&step, scale.x, scale.y, scale.z));
  }
  if (node->rotationKeyCount > 0) {
    const Neighbours at = Around(node->rotationKeys, node->rotationKeyCount, time);
    const D3DXQUATERNION a = Conjugated(node->rotationKeys[at.lower]);
    const D3DXQUATERNION b = Conjugated(node->rotationKeys[at.upper]);
    D3DXQUATERNION q;
    D3DXQuaternionSlerp(&q, &a, &b, at.fraction);
    MultiplyBy(&m, *D3DXMatrixRotationQuaternion(&step, &q));
  }
  if (node->positionKeyCount > 0) {
    const D3DXVECTOR3 position = Interpolated(node->positionKeys, node->positionKeyCount, time);
    MultiplyBy(&m, *D3DXMatrixTranslation(&step, position.x, position.y, position.z));
  } else {
    const CVector4& rest = frame->restMatrix.Row(3);
    MultiplyBy(&m, *D3DXMatrixTranslation(&step, rest.x, rest.y, rest.z));
  }
  frame->localMatrix = FromD3DX(m);
}

void AdvanceMeshAnimation(MeshDrawElement* elements, float step, float speed, float* accumulator) {
  *accumulator = *accumulator + step * speed;
  for (MeshDrawElement* element = elements; element; element = element->next) {
    element->currentTime = *accumulator > 1e15f ? 0.0f : *accumulator;
    for (MeshFrame* node = element->animationList; node; node = node->nextAnimation) {
      AnimateFrameNode(node, element->currentTime);
    }
  }
}

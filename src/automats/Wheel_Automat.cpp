/*
 * Rolls a wheel by adding to its own z angle at a rate taken from the parent's path speed. The
 * sign comes from projecting the parent's movement since the last frame onto the parent's x axis,
 * so the wheel's data must carry the previous position from call to call.
 */
#include "automats/Wheel_Automat.h"

#include "automats/BrickData.h"
#include "physics/PhysBody.h"

namespace {

// The parent's x axis: that of its physics body, else (a parent without one) that of its
// own world matrix.
CVector4 ParentAxis(CZR_GameObject* parent) {
  const BrickData* brick = BrickDataOf(parent);
  const CMatrix4* matrix = brick && brick->body && brick->body->m_pMatrix ? brick->body->m_pMatrix : &parent->m_world;
  return matrix->Row(0);
}

}  // namespace

Wheel_Automat::Wheel_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Wheel_Automat::OnRoll;
}

void Wheel_Automat::InitObject(CZR_GameObject* object) {
  WheelData* data = PrepareData<WheelData>(object);
  *data = WheelData();
  Bind(object, data);
}

void Wheel_Automat::OnRoll(CZR_GameObject* object, float ms) {
  WheelData* data = WheelDataOf(object);
  CZR_GameObject* parent = object->ParentObject();
  if (!data || !parent) return;
  const float* p = parent->Block()->position;
  const CVector4 moved{p[0] - data->lastParentPosition[0], p[1] - data->lastParentPosition[1],
                       p[2] - data->lastParentPosition[2], 0.0f};
  // Remembered even while the parent is off, so the first frame after switching on does not count
  // the whole distance moved meanwhile.
  for (int axis = 0; axis < 3; ++axis) data->lastParentPosition[axis] = p[axis];
  if (!parent->Block()->switchedOn) return;
  const float turn = ms * parent->Block()->pathSpeed * kTurnRate;
  const CVector4 x = ParentAxis(parent);
  const float forward = moved.x * x.x + moved.y * x.y + moved.z * x.z;
  // A parent standing still gives 0 and takes the backward sign.
  object->Block()->angles[2] += forward > 0.0f ? -turn : turn;
}

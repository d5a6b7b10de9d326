/*
 * Takes points and axes into one body's frame for the mesh tests and brings their kept records
 * back out as world contacts, rotating and shifting points but only rotating directions.
 */
#include "physics/PhysMeshFrame.h"

#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "physics/PhysWorld.h"

CVector4 IntoFrame(const CPhysBody& body, const CVector4& worldPoint) {
  return body.m_pMatrix->InverseTransformNormal(worldPoint - *body.m_pPosition);
}

CMatrix4 AxesInFrame(const CPhysBody& body, const CPhysBody& other) {
  const CMatrix4 axes = other.m_pMatrix->Multiply(body.m_pMatrix->InverseRotation());
  return CMatrix4::FromRows(axes.Row(0), axes.Row(1), axes.Row(2), {0.0f, 0.0f, 0.0f, 1.0f});
}

std::int32_t WriteDeepestTwo(CPhysWorld& world, const PhysDeepestTwo& kept, CPhysBody* frame,
                             CPhysBody* body1, CPhysBody* body2, PhysContact* out) {
  const CMatrix4& m = *frame->m_pMatrix;
  std::int32_t written = 0;
  auto write = [&](const PhysMeshRecord& r) {
    world.WriteContact(out[written++], m.TransformNormal(r.point) + *frame->m_pPosition,
                       m.TransformNormal(r.normal), r.depth, body1, body2);
  };
  if (kept.deepest.depth == 0.0f) return 0;
  write(kept.deepest);
  if (world.m_maxContactsPerTest == 1) return written;
  // FLT_MAX marks a second record that was never filled: a lone triangle of depth 0.2 sets only
  // the deepest, so one contact is written.
  if (kept.second.depth < FLT_MAX && kept.second.depth != 0.0f) write(kept.second);
  return written;
}

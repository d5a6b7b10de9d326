/*
 * Turns the level's eye and target into a rotation, with ViewAxis giving the third row and
 * PerpendicularBasis the other two. The object's own position plays no part, so objects in one
 * level share the same facing.
 */
#include "automats/DebrisFacing.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Level.h"

CVector4 ViewAxis(const CZR_GameMainFrame* frame) {
  if (!frame || !frame->m_pLevel) return {0.0f, 0.0f, 1.0f, 0.0f};
  const LevelHeader& header = frame->m_pLevel->Header();
  CVector4 axis{header.eye[0] - header.target[0], header.eye[1] - header.target[1], header.eye[2] - header.target[2],
                0.0f};
  axis.Normalize();
  // A camera whose eye stands on its target looks nowhere; along -z is as good as any.
  if (axis.Length() == 0.0f) axis.Set(0.0f, 0.0f, 1.0f, 0.0f);
  return axis;
}

void FaceCamera(const CZR_GameMainFrame* frame, CMatrix4& matrix) {
  const CVector4 d = ViewAxis(frame);
  CVector4 u{0.0f, 0.0f, 0.0f, 0.0f};
  CVector4 v{0.0f, 0.0f, 0.0f, 0.0f};
  PerpendicularBasis(d, u, v);
  // Whole rows are overwritten, so any scale or spin they held is lost.
  matrix.Row(0).Set(u.x, u.y, u.z, 0.0f);
  matrix.Row(1).Set(v.x, v.y, v.z, 0.0f);
  matrix.Row(2).Set(d.x, d.y, d.z, 0.0f);
  matrix.Row(3).w = 1.0f;
}

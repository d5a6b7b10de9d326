/*
 * Turns an object's world matrix to the camera, then scales its first two rows by 0.05, leaving
 * the third axis and the translation alone.
 */
#include "automats/Automat_Billboard.h"

#include "automats/DebrisFacing.h"

namespace {

constexpr float kSize = 0.05f;

}  // namespace

Automat_Billboard::Automat_Billboard(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Automat_Billboard::OnFaceCamera;
}

void Automat_Billboard::OnFaceCamera(CZR_GameObject* object, float) {
  CMatrix4& world = object->m_world;
  FaceCamera(object->m_pFrame, world);
  world.Row(0) *= kSize;
  world.Row(1) *= kSize;
}

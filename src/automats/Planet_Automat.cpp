/*
 * Turns an object by adding steps proportional to the elapsed time to its angles, the third one
 * backwards.
 */
#include "automats/Planet_Automat.h"

Planet_Automat::Planet_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Planet_Automat::OnSpin;
}

void Planet_Automat::OnSpin(CZR_GameObject* object, float ms) {
  float* angles = object->Block()->angles;
  angles[0] += ms * 0.0001f;
  angles[1] += ms * 0.00008f;
  angles[2] -= ms * 0.00015f;
}

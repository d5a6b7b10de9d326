/*
 * Turns the object by adding elapsed time times a fixed rate to its block's third angle, so the
 * speed does not depend on the frame rate.
 */
#include "automats/Container_Automat.h"

Container_Automat::Container_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Container_Automat::OnSpin;
}

void Container_Automat::OnSpin(CZR_GameObject* object, float ms) { object->Block()->angles[2] += ms * 0.0003f; }

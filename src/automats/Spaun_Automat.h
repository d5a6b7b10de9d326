// A spawn point that levels place: it is hidden and does nothing more.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"

class Spaun_Automat : public CFiniteAutomat {
 public:
  using CFiniteAutomat::CFiniteAutomat;

  void StartObject(CZR_GameObject* object) override { object->m_visible = false; }
};

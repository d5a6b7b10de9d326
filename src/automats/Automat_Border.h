// The field's border pieces: they have no behaviour of their own.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"

class Automat_Border : public CFiniteAutomat {
 public:
  using CFiniteAutomat::CFiniteAutomat;
};

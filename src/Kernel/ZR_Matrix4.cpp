/*
 * Works out the full 4x4 product and the transpose that undoes a rotation, each in a new matrix.
 */
#include "Kernel/ZR_Matrix4.h"

CMatrix4 CMatrix4::Multiply(const CMatrix4& n) const {
  CMatrix4 product;
  for (int r = 0; r < 4; ++r) {
    const CVector4& a = m_rows[r];
    for (int c = 0; c < 4; ++c) {
      product.m_rows[r].Component(c) = a.x * n.m_rows[0].Component(c) +
                                       a.y * n.m_rows[1].Component(c) +
                                       a.z * n.m_rows[2].Component(c) +
                                       a.w * n.m_rows[3].Component(c);
    }
  }
  return product;
}

CMatrix4 CMatrix4::InverseRotation() const {
  CMatrix4 r = Identity();
  for (int i = 0; i < 3; ++i) {
    // Old element [0][1] lands in [1][0]; row 3 stays the identity's, which drops the translation.
    for (int j = 0; j < 3; ++j) r.m_rows[i].Component(j) = m_rows[j].Component(i);
  }
  return r;
}

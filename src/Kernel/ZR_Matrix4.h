// The one matrix type of the system: sixteen 32-bit floats, row-major, each row a CVector4.
// Row vectors: a point p becomes p × M, the translation is row 3, and A × B applies A first.
// The layout is the device's 4x4 matrix layout, so a CMatrix4 is handed over unconverted.
#pragma once

#include <type_traits>

#include "Kernel/ZR_Vector4.h"

class CMatrix4 {
 public:
  // A default-made matrix holds whatever its storage held.
  CMatrix4() = default;

  static CMatrix4 FromRows(const CVector4& r0, const CVector4& r1, const CVector4& r2,
                           const CVector4& r3) {
    CMatrix4 m;
    m.m_rows[0] = r0;
    m.m_rows[1] = r1;
    m.m_rows[2] = r2;
    m.m_rows[3] = r3;
    return m;
  }
  static CMatrix4 Identity() {
    return FromRows({1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
                    {0.0f, 0.0f, 0.0f, 1.0f});
  }
  static CMatrix4& SetIdentity(CMatrix4& m) { return m = Identity(); }

  // Row 0 to 3; element [r][c] is Row(r).Component(c).
  CVector4& Row(int i) { return m_rows[i]; }
  const CVector4& Row(int i) const { return m_rows[i]; }

  // M × N over all four rows and columns. The product is returned as a new matrix, so it may
  // be stored over either operand.
  CMatrix4 Multiply(const CMatrix4& n) const;

  // The transposed rotation part with no translation: the inverse of an orthonormal rotation.
  CMatrix4 InverseRotation() const;

  // v × the upper 3x3 (translation ignored); w of the result is 1.
  CVector4 TransformNormal(const CVector4& v) const {
    return {v.x * m_rows[0].x + v.y * m_rows[1].x + v.z * m_rows[2].x,
            v.x * m_rows[0].y + v.y * m_rows[1].y + v.z * m_rows[2].y,
            v.x * m_rows[0].z + v.y * m_rows[1].z + v.z * m_rows[2].z, 1.0f};
  }
  // v × the transposed upper 3x3: component i is row i · v; w of the result is 1.
  CVector4 InverseTransformNormal(const CVector4& v) const {
    return {m_rows[0].Dot(v), m_rows[1].Dot(v), m_rows[2].Dot(v), 1.0f};
  }

  // Sets element [i][3] of all four rows to 0.
  void ClearW() {
    for (CVector4& row : m_rows) row.w = 0.0f;
  }

 private:
  CVector4 m_rows[4];
};

static_assert(sizeof(CMatrix4) == 16 * sizeof(float) && std::is_standard_layout_v<CMatrix4> &&
                  std::is_trivially_copyable_v<CMatrix4>,
              "CMatrix4 must keep the device's sixteen-float layout");

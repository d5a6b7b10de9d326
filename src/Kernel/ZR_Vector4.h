// The one vector type of the system: four 32-bit floats x, y, z, w. Every geometric operation
// works on x, y and z alone; w is carried along, and each operation states what it does with it.
// Results that are new vectors are returned by value; nothing here allocates or checks.
#pragma once

#include <cmath>

struct CVector4 {
  // No constructor: a default-made vector holds whatever its storage held, and a braced list
  // {x, y, z, w} sets all four.
  float x, y, z, w;

  void Set(float nx, float ny, float nz, float nw) {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
  }
  // w is left as it was.
  void Set3(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
  }
  // A direction: o's x, y, z with w = 0.
  void SetXYZ(const CVector4& o) { Set(o.x, o.y, o.z, 0.0f); }
  // All four floats, w included; the same as assignment.
  CVector4& Copy(const CVector4& o) { return *this = o; }
  void Zero() { Set(0.0f, 0.0f, 0.0f, 0.0f); }
  CVector4& ClearW() {
    w = 0.0f;
    return *this;
  }

  // Component 0 to 3 in storage order x, y, z, w.
  float& Component(int i) { return this->*kFields[i]; }
  float Component(int i) const { return this->*kFields[i]; }

  float Dot(const CVector4& o) const { return x * o.x + y * o.y + z * o.z; }
  float Length() const { return std::sqrt(Dot(*this)); }
  float Distance(const CVector4& o) const { return Subtract(o).Length(); }

  // Scales x, y, z to unit length in place and returns a copy of all four floats. A vector
  // whose length comes out exactly 0 is set to zero without dividing. w is not touched.
  CVector4 Normalize() {
    const float length = Length();
    if (length == 0.0f) {
      Set3(0.0f, 0.0f, 0.0f);
    } else {
      *this *= 1.0f / length;
    }
    return *this;
  }

  // Two-operand results take the left operand's w ...
  CVector4 Add(const CVector4& o) const { return {x + o.x, y + o.y, z + o.z, w}; }
  CVector4 Subtract(const CVector4& o) const { return {x - o.x, y - o.y, z - o.z, w}; }
  CVector4 Cross(const CVector4& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x, w};
  }
  CVector4 Scale(float s) const { return {s * x, s * y, s * z, w}; }
  // One reciprocal and three products; a zero divisor gives what float arithmetic gives.
  CVector4 DivideInto(float s) const { return Scale(1.0f / s); }
  CVector4 Negate() const { return {-x, -y, -z, w}; }
  // ... except the component-wise product, which takes the right operand's w.
  CVector4 MulComponents(const CVector4& o) const { return {x * o.x, y * o.y, z * o.z, o.w}; }

  CVector4 operator+(const CVector4& o) const { return Add(o); }
  CVector4 operator-(const CVector4& o) const { return Subtract(o); }
  CVector4 operator*(float s) const { return Scale(s); }
  CVector4 operator/(float s) const { return DivideInto(s); }
  CVector4 operator-() const { return Negate(); }

  // The in-place forms leave w as it was.
  CVector4& operator+=(const CVector4& o) {
    Set3(x + o.x, y + o.y, z + o.z);
    return *this;
  }
  CVector4& operator-=(const CVector4& o) {
    Set3(x - o.x, y - o.y, z - o.z);
    return *this;
  }
  CVector4& operator*=(float s) {
    Set3(x * s, y * s, z * s);
    return *this;
  }
  CVector4& operator/=(float s) { return *this *= 1.0f / s; }

  // Each of x, y, z below 0 is negated in place; w is left as it was.
  void AbsXYZ() {
    if (x < 0.0f) x = -x;
    if (y < 0.0f) y = -y;
    if (z < 0.0f) z = -z;
  }

  // Exact float equality of x, y and z (a NaN is unequal to everything); w is ignored.
  bool operator==(const CVector4& o) const { return x == o.x && y == o.y && z == o.z; }

 private:
  static constexpr float CVector4::*kFields[4] = {&CVector4::x, &CVector4::y, &CVector4::z,
                                                   &CVector4::w};
};

// out's x, y, z = a + t·(b − a) per component; out's w is left as it was. out may be a or b.
inline void Lerp(CVector4& out, const CVector4& a, const CVector4& b, float t) {
  out.Set3(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

// Two unit vectors u and v perpendicular to the unit normal n and to each other, with
// v = n × u. Only x, y and z of u and v are written. n may be u or v.
void PerpendicularBasis(const CVector4& n, CVector4& u, CVector4& v);

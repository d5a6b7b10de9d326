// A lit, textured cube under a right-handed camera, and blending on the CPU.
#include <cmath>

#include "platform/d3d8/device_fixture.h"

namespace d3d8_test {
namespace {

// The field order is the one kMeshFvf describes: position, normal, then one texture pair.
struct MeshVertex {
  float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

struct Vec3 {
  float x, y, z;
};

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The z axis points from the target back to the eye, so what lies ahead has negative view z. x is
// not normalised, so up must be of unit length and at right angles to the view direction, and eye
// must differ from at. From (0, 0, 5) toward the origin the axes stay as they are and the origin
// lands at view z -5.
D3DMATRIX LookAtRh(Vec3 eye, Vec3 at, Vec3 up) {
  Vec3 z = {eye.x - at.x, eye.y - at.y, eye.z - at.z};
  const float length = std::sqrt(Dot(z, z));
  z = {z.x / length, z.y / length, z.z / length};
  const Vec3 x = Cross(up, z);
  const Vec3 y = Cross(z, x);
  // Points are row vectors multiplied from the left, so the axes stand in the columns and the
  // translation in the last row.
  return {{{x.x, y.x, z.x, 0},
           {x.y, y.y, z.y, 0},
           {x.z, y.z, z.z, 0},
           {-Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1}}};
}

// w and h are the size of the view at the near plane. Clip w becomes -z, and after the division
// depth runs from 0 at z = -zn to 1 at z = -zf, so zn and zf must differ.
D3DMATRIX PerspectiveRh(float w, float h, float zn, float zf) {
  return {{{2 * zn / w, 0, 0, 0}, {0, 2 * zn / h, 0, 0}, {0, 0, zf / (zn - zf), -1}, {0, 0, zn * zf / (zn - zf), 0}}};
}

// Turns +z toward +x: at 30 degrees (0, 0, 1) becomes (0.5, 0, 0.866).
D3DMATRIX RotationY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}

// The pixel a point lands on through world x view x projection.
POINT ProjectToPixel(Vec3 p, const D3DMATRIX& m) {
  float clip[4];
  for (int c = 0; c < 4; ++c) clip[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
  // The division needs a point in front of the camera, where clip w is positive. y is flipped
  // because rows count downward. With this scene's matrices (0, 0, 1) has clip x 1.25 and clip w
  // 4.134, which gives pixel (520, 300).
  return {static_cast<LONG>((clip[0] / clip[3] + 1) * 0.5f * kWidth),
          static_cast<LONG>((1 - clip[1] / clip[3]) * 0.5f * kHeight)};
}

// With row vectors the result applies a first and then b. r starts at zero because the loop adds
// to it.
D3DMATRIX Product(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}

class SceneTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    view_ = LookAtRh({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    // 0.8 by 0.6 has the shape of the 800 x 600 target, so the cube is not stretched.
    projection_ = PerspectiveRh(0.8f, 0.6f, 1.0f, 100.0f);
    // 30 degrees in radians. The turn brings the -x face into view beside the +z face.
    world_ = RotationY(0.5235988f);
    device_->SetTransform(D3DTS_VIEW, &view_);
    device_->SetTransform(D3DTS_PROJECTION, &projection_);
    device_->SetTransform(D3DTS_WORLD, &world_);
  }

  // A cube of side 2 whose faces turn counter-clockwise seen from outside. The faces +z
  // and -x, the two the camera sees, sample a white texel, the other four a red one;
  // they come first, so a hidden face that is drawn lands on top of them.
  void BuildCube() {
    // n is the outward normal and equals a x b, which makes the corners turn counter-clockwise
    // from outside. A face that broke this would be culled the wrong way round. The u values 0.25
    // and 0.75 are the centres of the two texels.
    struct Face {
      Vec3 n, a, b;
      float u;
    };
    const Face faces[6] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0.25f},   {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.25f},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 0.75f}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.75f},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0.75f},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0.75f},
    };
    // Four vertices for each of six faces, not eight shared corners, because the normal and u
    // differ from face to face.
    ASSERT_EQ(device_->CreateVertexBuffer(24 * sizeof(MeshVertex), D3DUSAGE_WRITEONLY, kMeshFvf,
                                          D3DPOOL_MANAGED, &vertices_), D3D_OK);
    ASSERT_EQ(device_->CreateIndexBuffer(36 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_), D3D_OK);
    MeshVertex* v = nullptr;
    uint16_t* i = nullptr;
    ASSERT_EQ(vertices_->Lock(0, 0, reinterpret_cast<BYTE**>(&v), 0), D3D_OK);
    ASSERT_EQ(indices_->Lock(0, 0, reinterpret_cast<BYTE**>(&i), 0), D3D_OK);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int f = 0; f < 6; ++f) {
      const Face& face = faces[f];
      for (int c = 0; c < 4; ++c) {
        const float s = corners[c][0], t = corners[c][1];
        // A corner is n + s * a + t * b: the first one of the +z face is (-1, -1, 1).
        v[f * 4 + c] = {face.n.x + s * face.a.x + t * face.b.x, face.n.y + s * face.a.y + t * face.b.y,
                        face.n.z + s * face.a.z + t * face.b.z, face.n.x, face.n.y, face.n.z, face.u, 0.5f};
      }
      const uint16_t base = static_cast<uint16_t>(f * 4);
      // Two triangles share the diagonal from corner 0 to corner 2 and turn the same way. Face 1
      // gets indices 4, 5, 6 and 4, 6, 7.
      const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
      std::copy(quad, quad + 6, i + f * 6);
    }
    vertices_->Unlock();
    indices_->Unlock();

    ASSERT_EQ(device_->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture_->LockRect(0, &locked, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(locked.pBits)[0] = 0xFFFFFFFF;
    static_cast<uint32_t*>(locked.pBits)[1] = 0xFFFF0000;
    texture_->UnlockRect(0);
  }

  void LightFromMinusXTowardPlusX() {
    D3DLIGHT8 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 0};
    // Direction is the way the light travels, so (-1, 0, 0) reaches surfaces whose world normal
    // has a positive x.
    light.Direction = {-1, 0, 0};
    device_->SetLight(0, &light);
    device_->LightEnable(0, TRUE);
    D3DMATERIAL8 material = {};
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    device_->SetMaterial(&material);
    // 0x33 is 51 of 255, the 0.2 of ambient light that even a face turned away receives.
    device_->SetRenderState(D3DRS_AMBIENT, 0xFF333333);
  }

  // BuildCube must have run. Culling, depth test and lighting are left as the caller set them, and
  // clearing the depth buffer keeps one draw from hiding parts of the next.
  void DrawCube() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->SetTexture(0, texture_);
    device_->SetVertexShader(kMeshFvf);
    device_->SetStreamSource(0, vertices_, sizeof(MeshVertex));
    device_->SetIndices(indices_, 0);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 24, 0, 12), D3D_OK);
  }

  // The scene's objects go before the base class releases the device and checks that its count
  // reaches 0. The null checks cover a test that stopped before creating them.
  void TearDown() override {
    if (texture_) texture_->Release();
    if (vertices_) vertices_->Release();
    if (indices_) indices_->Release();
    DeviceTest::TearDown();
  }

  // Kept after SetUp so that the tests can work out where a point of the cube lands.
  D3DMATRIX view_, projection_, world_;
  IDirect3DTexture8* texture_ = nullptr;
  IDirect3DVertexBuffer8* vertices_ = nullptr;
  IDirect3DIndexBuffer8* indices_ = nullptr;
};

TEST_F(SceneTest, LitFaceIsBrighterAndHiddenFacesStayHidden) {
  BuildCube();
  LightFromMinusXTowardPlusX();
  const D3DMATRIX all = Product(Product(world_, view_), projection_);
  // The +z face faces the light at 60 degrees (0.2 ambient + 0.5), the -x face not at all.
  const POINT lit = ProjectToPixel({0, 0, 1}, all);
  const POINT unlit = ProjectToPixel({-1, 0, 0}, all);
  struct Case {
    const char* name;
    DWORD cull, depth;
    bool hiddenFacesShow;
  };
  const Case cases[] = {
      {"culling alone", D3DCULL_CW, D3DZB_FALSE, false},
      {"depth alone", D3DCULL_NONE, D3DZB_TRUE, false},
      {"neither", D3DCULL_NONE, D3DZB_FALSE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both states are set in each case, so that one hiding method at a time is tested and nothing
    // carries over from the case before.
    device_->SetRenderState(D3DRS_CULLMODE, c.cull);
    device_->SetRenderState(D3DRS_ZENABLE, c.depth);
    DrawCube();
    const D3DCOLOR litPixel = BackBufferPixel(lit.x, lit.y);
    const D3DCOLOR unlitPixel = BackBufferPixel(unlit.x, unlit.y);
    if (c.hiddenFacesShow) {
      // The hidden faces come later in the index buffer and cover the white ones. Their red texel
      // has no green, so the channel is 0 whatever the lighting.
      EXPECT_EQ(Channel(litPixel, 1), 0) << std::hex << litPixel;
      continue;
    }
    // 0.7 of 255 is 178.5, about 0xB3.
    EXPECT_TRUE(ColourNear(litPixel, 0xFFB3B3B3, 3));
    EXPECT_TRUE(ColourNear(unlitPixel, 0xFF333333, 3));
  }
}

// The default cull mode removes faces that turn counter-clockwise on screen.
TEST_F(SceneTest, DefaultCullModeRemovesCounterClockwiseFaces) {
  BuildCube();
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Without the depth test, culling alone decides which faces remain. The cull mode is left
  // untouched, so the white front faces go and the red ones behind them show.
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  DrawCube();
  const D3DMATRIX all = Product(Product(world_, view_), projection_);
  const POINT front = ProjectToPixel({0, 0, 1}, all);
  EXPECT_EQ(BackBufferPixel(front.x, front.y), 0xFFFF0000u);
}

// The weight sits between position and colour, as D3DFVF_XYZB1 | D3DFVF_DIFFUSE lays it out.
struct BlendVertex {
  float x, y, z, weight;
  D3DCOLOR color;
};

// Each vertex is weight x (p x world 0) + (1 - weight) x (p x world 1).
TEST_F(SceneTest, VertexBlendingMixesTwoWorldMatrices) {
  const D3DMATRIX identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  const D3DMATRIX quarter = {{{0.25f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  const D3DMATRIX scale = {{{0.1f, 0, 0, 0}, {0, 0.1f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  D3DMATRIX shift = identity;
  shift.m[3][0] = 4.0f;
  device_->SetTransform(D3DTS_VIEW, &quarter);
  device_->SetTransform(D3DTS_PROJECTION, &identity);
  device_->SetTransform(D3DTS_WORLDMATRIX(0), &scale);
  device_->SetTransform(D3DTS_WORLDMATRIX(1), &shift);
  // The scale must apply before the shift, giving 0.1 * x + 4. In the other order the shift would
  // shrink to 0.4 and the square would be centred near pixel 420.
  device_->MultiplyTransform(D3DTS_WORLDMATRIX(1), &scale);
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // One weight is stored per vertex and the second matrix gets the remainder, here 0.5 for both.
  device_->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  const BlendVertex square[4] = {{-1, -1, 0.5f, 0.5f, 0xFF00FF00}, {1, -1, 0.5f, 0.5f, 0xFF00FF00},
                                 {1, 1, 0.5f, 0.5f, 0xFF00FF00}, {-1, 1, 0.5f, 0.5f, 0xFF00FF00}};
  device_->SetVertexShader(D3DFVF_XYZB1 | D3DFVF_DIFFUSE);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, square, sizeof(BlendVertex)), D3D_OK);
  // Half of each: x from 1.9 to 2.1, a quarter of that on screen: pixels 590 to 610.
  EXPECT_EQ(BackBufferPixel(600, 300), 0xFF00FF00u);
  // Just left of the blended square, which begins at pixel 590. Pixel 400, checked next, is where
  // the first matrix alone would have put it.
  EXPECT_EQ(BackBufferPixel(585, 300), 0xFF000000u);
  EXPECT_EQ(BackBufferPixel(400, 300), 0xFF000000u);
}

}  // namespace
}  // namespace d3d8_test

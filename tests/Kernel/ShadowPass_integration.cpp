// The shadow plane: the 128 x 128 target redrawn on every second call with a blob under
// every brick and creature body of a real physics world and every extra shadow object, and
// the plane drawn with the target; looked at in the target's and the back buffer's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_GameObject.h"
#include "RenderFixture.h"
#include "automats/ZR_BodyOwners.h"
#include "physics/GameWorldSetup.h"

namespace {

using namespace render_fixture;

// The main frame's side the shadow pass reads: the world's bodies, the materials, the
// shadow option and the extra shadow list, over the session's names and automats.
struct ShadowFrame : CZR_GameMainFrame {
  // Without a world no owner is visited, so the pass would find no casters.
  void ForEachBodyOwner(const BodyOwnerVisitor& visit) const override {
    if (m_pWorld) VisitBodyOwners(*m_pWorld, visit);
  }
};

// Runs the shadow pass on a real device and a real physics world. SetUp wires the frame to both,
// Plane builds a plane with its own target, and Caster puts an object with a body into the world.
// A test then calls the plane's render callback, usually twice because only the second call
// redraws the target, and reads pixels, blob matrices or recorded device calls.
class ShadowPass : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    shadowFrame_.m_pDevice = device_;
    shadowFrame_.m_pNameServer = &session_->names;
    shadowFrame_.m_Automats = frame().m_Automats;
    shadowFrame_.m_pWorld = &world_;
    shadowFrame_.ListLastObShadow = &extra_;
    physics_test::CreateGameMaterials(world_);
    // Entry m holds the number m + 1, so the first material is 1 and no entry holds 0.
    for (std::size_t m = 0; m < kGameMaterialCount; ++m) shadowFrame_.m_Materials[m] = static_cast<std::int32_t>(m) + 1;
    // The counter is global and outlives a test. Starting at 0 makes the second call in each test
    // the one that redraws.
    GlobalShadowPassCounter = 0;
    // The pass expects to be called inside an open scene, so each test runs within one, and
    // TearDown closes it.
    device_->BeginScene();
  }
  void TearDown() override {
    device_->EndScene();
    // The planes go first because their data points at the targets released below.
    planes_.clear();
    for (const auto& target : targets_) {
      target->renderToSurface->Release();
      target->surface->Release();
      target->texture->Release();
    }
    RenderTest::TearDown();
  }

  // A shadow plane over the whole back buffer with a target of its own, cleared to the colour.
  CZR_GameObject* Plane(D3DCOLOR targetColour = 0) {
    // Held by pointer so that a target keeps its address when the vector grows; the plane's data
    // stores that address.
    targets_.push_back(std::make_unique<DynamicTexture>());
    DynamicTexture& target = *targets_.back();
    target.width = target.height = 128;
    EXPECT_EQ(device_->CreateTexture(128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &target.texture),
              D3D_OK);
    // GetSurfaceLevel adds a reference to the surface, which is why TearDown releases it
    // separately from the texture.
    target.texture->GetSurfaceLevel(0, &target.surface);
    EXPECT_EQ(D3DXCreateRenderToSurface(device_, 128, 128, D3DFMT_A8R8G8B8, FALSE, D3DFMT_UNKNOWN,
                                        &target.renderToSurface),
              D3D_OK);
    Fill(target, targetColour);

    planes_.push_back(std::make_unique<CZR_GameObject>(nullptr, nullptr, &shadowFrame_));
    CZR_GameObject* plane = planes_.back().get();
    const MeshRecord& quad = *frame().m_pResourceServer->MeshServer()->m_pDefaultQuad;
    plane->m_pMeshes[0] = std::make_unique<MeshRecord>(quad);
    plane->m_pMaterial = std::make_unique<MaterialRecord>(*Material("M_Bright.mat"));
    // The quad's 100 units over clip space's 2.
    plane->m_world = CMatrix4::FromRows({0.02f, 0, 0, 0}, {0, 0.02f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
    plane->m_renderCallback = &CZR_GameObject::RenderShadowPass;
    auto* data = new ShadowPlaneData();
    plane->m_pAutomatData = data;
    // A marker value: a redraw sets it to 0, so 3000 still being there shows that the target was
    // not redrawn.
    data->startWord = 3000.0f;
    data->target = &target;
    data->plane = plane;
    data->blob = Create("Ob_ShadowBrick.god");
    data->quad = new MeshRecord(quad);
    // The copied record shares the default quad's buffers, so it takes a reference of its own on
    // each.
    data->quad->vertexBuffer->AddRef();
    data->quad->indexBuffer->AddRef();
    return plane;
  }
  void Fill(const DynamicTexture& target, D3DCOLOR colour) {
    // The render-to-surface object opens a scene on the same device, and scenes cannot nest. The
    // device's scene is therefore closed around the fill and opened again afterwards.
    device_->EndScene();
    target.renderToSurface->BeginScene(target.surface, nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 0, 0);
    target.renderToSurface->EndScene();
    device_->BeginScene();
  }
  static ShadowPlaneData& Data(CZR_GameObject* plane) { return *static_cast<ShadowPlaneData*>(plane->m_pAutomatData); }
  // The target's colour at (x, y), alpha included.
  static std::uint32_t TargetPixel(CZR_GameObject* plane, int x, int y) {
    // The pixels are stored row by row, 128 to a row, so (24, 104) is element 104 * 128 + 24 =
    // 13336.
    return Pixels(Data(plane).target->surface)[static_cast<std::size_t>(y) * 128 + x];
  }

  // A shadow caster of the automat's template with a 10 x 4 x 20 box at (x, 0, z), turned
  // about y, with a body of the material and a blob of its own.
  CZR_GameObject* Caster(const char* automat, int material, float x, float z, float yaw = 0) {
    CZR_GameObject* caster = Create((std::string("Ob_") + automat + ".god").c_str());
    const float c = std::cos(yaw), s = std::sin(yaw);
    // At a quarter turn the cosine is about 0 and the sine about 1, so the box's long z side comes
    // to lie along world x.
    caster->m_world = CMatrix4::FromRows({c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {x, 0, z, 1});
    auto* data = dynamic_cast<BlobShadowData*>(caster->m_pAutomatData);
    EXPECT_NE(data, nullptr);
    data->blob = Create("Ob_ShadowBrick.god");
    // Lets a test tell a blob the pass has placed from one it has left alone.
    data->blob->m_world = kUntouched;
    PhysBodyDesc desc;
    // The owner is the pass's way from a body back to the object whose blob it places.
    desc.pOwner = caster;
    desc.material = material;
    world_.CreateBox(10, 4, 20, &desc);
    return caster;
  }
  static BlobShadowData& Blob(CZR_GameObject* caster) { return *dynamic_cast<BlobShadowData*>(caster->m_pAutomatData); }

  // No placed blob can look like this: BlobAt leaves zeros in most elements, far outside
  // MatrixNear's tolerance.
  static inline const CMatrix4 kUntouched = CMatrix4::FromRows({9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9});

  ShadowFrame shadowFrame_;
  CPhysWorld world_{GameWorldDesc()};
  CPtrArray<CZR_GameObject> extra_{1, 1};
  std::vector<std::unique_ptr<DynamicTexture>> targets_;
  std::vector<std::unique_ptr<CZR_GameObject>> planes_;
};

// Scale on the diagonal and position in the last row, as vectors are multiplied from the left.
CMatrix4 BlobAt(float x, float y, float scaleX, float scaleY) {
  return CMatrix4::FromRows({scaleX, 0, 0, 0}, {0, scaleY, 0, 0}, {0, 0, 1, 0}, {x, y, 0, 1});
}

::testing::AssertionResult MatrixNear(const CMatrix4& actual, const CMatrix4& expected) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      const float a = actual.Row(r).Component(c), e = expected.Row(r).Component(c);
      // The tolerance absorbs rounding, for instance from a quarter turn whose cosine is not
      // exactly 0.
      if (std::fabs(a - e) > 1e-5f) return ::testing::AssertionFailure() << "[" << r << "][" << c << "] " << a << " not " << e;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ShadowPass, WithoutARenderToSurfaceObjectShadowsSwitchOffWithOneLogLine) {
  CZR_GameObject* plane = Plane();
  // Kept aside and put back after the calls, since TearDown releases it through the target.
  ID3DXRenderToSurface* kept = Data(plane).target->renderToSurface;
  Data(plane).target->renderToSurface = nullptr;
  const CallLog log = Record(shadowFrame_, [&] {
    for (int call = 0; call < 3; ++call) plane->CallRender();
  });
  Data(plane).target->renderToSurface = kept;
  EXPECT_EQ(shadowFrame_.V_Check_Shadow, 0);
  EXPECT_TRUE(log.calls.empty());
  const std::string text = LogText();
  // Finding the line at the same place from both ends means it was logged once over the three
  // calls. The first call switched the option off and the later ones stopped at that.
  EXPECT_EQ(text.find("CheckShadow=false;\n"), text.rfind("CheckShadow=false;\n"));
  EXPECT_NE(text.find("CheckShadow=false;\n"), std::string::npos);
  EXPECT_EQ(GlobalShadowPassCounter, 0);
}

// The counter is shared by all planes. In each round first takes it to 1 and only draws itself,
// then second brings it to 2, redraws its target and resets it to 0. With two planes called in
// turn, the same one is therefore redrawn each time.
TEST_F(ShadowPass, EverySecondCallOfAnyPlaneRedrawsItsTargetAndEveryCallDrawsThePlane) {
  CZR_GameObject* first = Plane(0xFFFF0000u);
  CZR_GameObject* second = Plane(0xFF0000FFu);
  for (int round = 0; round < 2; ++round) {
    Clear(0xFF000000u);
    first->CallRender();
    EXPECT_EQ(TargetPixel(first, 64, 64), 0xFFFF0000u) << round;  // not redrawn
    EXPECT_EQ(Data(first).startWord, 3000.0f);
    EXPECT_TRUE(Near(Screenshot()(400, 300), kRed)) << round;
    second->CallRender();
    // The target began as opaque blue, so 0 with zero alpha can only come from the redraw's clear.
    EXPECT_EQ(TargetPixel(second, 64, 64), 0u) << round;  // redrawn: cleared, with no bodies
    EXPECT_EQ(Data(second).startWord, 0.0f);
    EXPECT_EQ(GlobalShadowPassCounter, 0);
  }
  shadowFrame_.V_Check_Shadow = 0;
  // With the option off not even the plane is drawn, so no device call is recorded.
  const CallLog off = Record(shadowFrame_, [&] { first->CallRender(); });
  EXPECT_TRUE(off.calls.empty());
}

TEST_F(ShadowPass, BlobsSitUnderBrickAndCreatureBodiesScaledToTheirFootprint) {
  using physics_test::kEnemy;
  using physics_test::kOrder;
  using physics_test::kStone;
  using physics_test::kUnDestroy;
  using physics_test::kWall;
  const float kQuarter = 1.5707963f;
  // A round blob takes the distance from the box's centre to its corner as its radius: the square
  // root of 125 is about 11.18, times 0.032 gives about 0.358 on both axes, whatever the turn.
  const float round = std::sqrt(5.0f * 5.0f + 10.0f * 10.0f) * 0.032f;
  int path = 0;
  // The expected scale is the half extent times 0.032, so 5 gives 0.16 and 10 gives 0.32, swapped
  // when the box is turned a quarter. The position is the distance from 80 times 0.8: x 40 gives
  // -32 and z 120 gives 32. A blob becomes round only when a flag goes with its byte, word or
  // path; "flags alone" and "byte alone" check each half by itself. Automat and material must also
  // fit each other, as the last three cases show.
  const struct {
    const char* name;
    const char* automat;
    int material;
    float x, z, yaw;
    std::uint32_t flags;
    std::int32_t shadowWord;
    std::uint8_t circular;
    bool onPath;
    std::optional<CMatrix4> blob;  // none: the blob is left as it was
  } cases[] = {
      {"brick", "Brick_Automat", kStone, 80, 80, 0, 0, 0, 0, false, BlobAt(0, 0, 0.16f, 0.32f)},
      {"turned order brick", "Brick_Automat", kOrder, 40, 120, kQuarter, 0, 0, 0, false, BlobAt(-32, 32, 0.32f, 0.16f)},
      {"round by its byte", "Brick_Automat", kUnDestroy, 80, 80, kQuarter, 0x10, 0, 1, false, BlobAt(0, 0, round, round)},
      {"round by its word", "Brick_Automat", kStone, 80, 80, 0, 0x20, 2, 0, false, BlobAt(0, 0, round, round)},
      {"round by its path", "Brick_Automat", kStone, 80, 80, 0, 0x30, 0, 0, true, BlobAt(0, 0, round, round)},
      {"flags alone", "Brick_Automat", kStone, 80, 80, 0, 0x30, 0, 0, false, BlobAt(0, 0, 0.16f, 0.32f)},
      {"byte alone", "Brick_Automat", kStone, 80, 80, 0, 0, 0, 1, false, BlobAt(0, 0, 0.16f, 0.32f)},
      {"creature", "Simple_3D_Automat", kEnemy, 80, 80, 0, 0, 0, 0, false, BlobAt(0, 0, 0.16f, 0.32f)},
      {"creature without shadow", "Simple_3D_Automat", kEnemy, 80, 80, 0, 0x30, 1, 0, false, std::nullopt},
      {"stone of another automat", "Automat_Other", kStone, 80, 80, 0, 0, 0, 0, false, std::nullopt},
      {"creature on stone", "Simple_3D_Automat", kStone, 80, 80, 0, 0, 0, 0, false, std::nullopt},
      {"brick on wall", "Brick_Automat", kWall, 80, 80, 0, 0, 0, 0, false, std::nullopt},
  };
  CZR_GameObject* plane = Plane();
  for (const auto& c : cases) {
    // Casters of earlier cases stay in the world and are redrawn too, so each case looks at its
    // own blob only.
    CZR_GameObject* caster = Caster(c.automat, c.material, c.x, c.z, c.yaw);
    caster->Block()->flags = c.flags;
    Blob(caster).shadowWord = c.shadowWord;
    Blob(caster).circularShadow = c.circular;
    // The address of a plain int stands in for a path: the pass needs only a pointer that is not
    // null. It is taken away again below so that nothing later treats the int as a path.
    if (c.onPath) caster->m_pPath = reinterpret_cast<CZR_Path*>(&path);
    plane->CallRender();
    // The first call leaves the counter odd and only this one places the blobs, which also leaves
    // it even for the next case.
    plane->CallRender();
    EXPECT_TRUE(MatrixNear(Blob(caster).blob->m_world, c.blob.value_or(kUntouched))) << c.name;
    caster->m_pPath = nullptr;
  }
}

TEST_F(ShadowPass, OwnersWithoutBlobDataOrBlobAndBodiesWithoutOwnerCastNothing) {
  CZR_GameObject* plane = Plane();
  Data(plane).blob = nullptr;  // the plane's own blob only lends its material and texture
  Caster("Brick_Automat", physics_test::kStone, 80, 80);
  Blob(Caster("Brick_Automat", physics_test::kStone, 80, 80)).blob = nullptr;
  CZR_GameObject* plain = Caster("Brick_Automat", physics_test::kStone, 80, 80);
  delete plain->m_pAutomatData;
  // Automat data of the base type makes the cast to BlobShadowData give null, unlike the caster
  // above, which has the data but no blob.
  plain->m_pAutomatData = new AutomatData();
  PhysBodyDesc unowned;
  unowned.material = physics_test::kStone;
  world_.CreateBox(1, 1, 1, &unowned);
  const CallLog log = Record(shadowFrame_, [&] {
    plane->CallRender();
    plane->CallRender();
  });
  // The one brick's blob, then the plane twice.
  EXPECT_EQ(log.Count(Call::kDraw, D3DPT_TRIANGLELIST), 1);
  EXPECT_EQ(log.Count(Call::kDraw, D3DPT_TRIANGLEFAN), 2);
}

TEST_F(ShadowPass, TheTargetShowsTheBlobsAndTheActiveExtraShadowObjects) {
  CZR_GameObject* plane = Plane();
  Caster("Brick_Automat", physics_test::kStone, 80, 80);
  CZR_GameObject* extraShadows[3];
  for (CZR_GameObject*& extra : extraShadows) {
    extra = Create("Ob_ShadowBrick.god");
    // One unit is one pixel here. The centre is (64, 64) and y points up, so (-40, -40) lands on x
    // 64 - 40 = 24 and y 64 + 40 = 104; 100 units times 0.1 make 10 pixels across.
    extra->m_world = BlobAt(-40, -40, 0.1f, 0.1f);  // 5 pixels each way of (24, 104)
    extra_.Add(extra);
  }
  extraShadows[0]->m_active = false;
  extraShadows[2]->m_active = false;
  extra_.Add(nullptr);
  Clear(0xFF0000FFu);
  plane->CallRender();
  plane->CallRender();
  EXPECT_EQ(TargetPixel(plane, 64, 64), 0xFFFFFFFFu);
  // The blob is 100 * 0.32 = 32 pixels high. Row 50 is 14 above the centre and inside it, row 45
  // is 19 above and outside.
  EXPECT_EQ(TargetPixel(plane, 64, 50), 0xFFFFFFFFu);  // 16 pixels up and down
  EXPECT_EQ(TargetPixel(plane, 64, 45), 0u);
  EXPECT_EQ(TargetPixel(plane, 60, 64), 0xFFFFFFFFu);  // 8 pixels left and right
  EXPECT_EQ(TargetPixel(plane, 50, 64), 0u);
  EXPECT_EQ(TargetPixel(plane, 24, 104), 0xFFFFFFFFu);
  EXPECT_EQ(TargetPixel(plane, 10, 10), 0u);
  // The redraw also prunes the list: the two inactive objects and the null entry are gone, and the
  // active one has moved to the front.
  ASSERT_EQ(extra_.m_nCount, 1);
  EXPECT_EQ(extra_.m_ppItems[0], extraShadows[1]);
  // The plane shows the target over what was drawn before it.
  const Shot shot = Screenshot();
  EXPECT_TRUE(Near(shot(400, 300), kWhite));
  // The target is stretched over 800 x 600: 24 / 128 * 800 = 150 and 104 / 128 * 600 = 487.5.
  EXPECT_TRUE(Near(shot(150, 488), kWhite));  // target (24, 104)
  // Here the target has zero alpha, so the blue drawn earlier shows through.
  EXPECT_TRUE(Near(shot(100, 100), kBlue));
}

TEST_F(ShadowPass, ATargetThatCannotBeDrawnIntoLeavesTheSceneGoing) {
  CZR_GameObject* plane = Plane(0xFFFF0000u);
  IDirect3DSurface8* surface = Data(plane).target->surface;
  // With no surface the target's own scene cannot begin, so the old red must survive the redraw.
  Data(plane).target->surface = nullptr;
  plane->CallRender();
  plane->CallRender();
  Data(plane).target->surface = surface;
  EXPECT_EQ(TargetPixel(plane, 64, 64), 0xFFFF0000u);
  // EndScene succeeds only inside an open scene. The BeginScene after it restores the state
  // TearDown expects.
  EXPECT_EQ(device_->EndScene(), D3D_OK);  // the pass began the device's scene again
  EXPECT_EQ(device_->BeginScene(), D3D_OK);
}

}  // namespace

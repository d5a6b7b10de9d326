// The default drawing of game objects, looked at in the back buffer and, where pixels
// cannot tell, in the states the device was given.
#include <gtest/gtest.h>

#include <bit>

#include "Kernel/ZR_GameObject.h"
#include "RenderFixture.h"

namespace {

using namespace render_fixture;

// Drives Render, the default path, where no callback is chosen by the test; as each Draw replaces
// recorded_, the states read afterwards belong to the latest drawing.
class ObjectRender : public RenderTest {
 protected:
  // The object drawn on a cleared back buffer, the device's calls recorded.
  Shot Draw(CZR_GameObject* object, D3DCOLOR background = kBlack) {
    Clear(0xFF000000u | background);
    recorded_ = Record([&] { object->Render(); });
    return Screenshot();
  }
  // The values the render state or stage state was set to in the last drawing.
  std::vector<DWORD> States(D3DRENDERSTATETYPE state) const { return recorded_.RenderStates(state); }
  // Both return each value set, in order: a list of one also proves the state was set only once,
  // and an empty list that it was left alone.
  std::vector<DWORD> Stage(D3DTEXTURESTAGESTATETYPE type) const { return recorded_.StageStates(type); }

  CallLog recorded_;
};

// A screen object 100 x 100 pixels at (100, 50): its centre 100 pixels right of the
// screen's centre and 50 above it.
CZR_GameObject* PlaceOnScreen(CZR_GameObject* object) {
  object->Block()->position[0] = 100;
  object->Block()->position[1] = 50;
  return object;
}

TEST_F(ObjectRender, ScreenObjectsDrawInPixelsAroundTheScreenCentreAndPutTheCameraBack) {
  CZR_GameObject* object = PlaceOnScreen(Create("Ob_Screen.god"));
  // Three different translations, none of them what drawing in pixels would need, so a matrix that
  // is not put back shows up in the comparisons below.
  const D3DMATRIX view = Translation(1, 2, 3), projection = Translation(0.1f, 0.2f, 0.3f),
                  world = Translation(7, 8, 9);
  device_->SetTransform(D3DTS_VIEW, &view);
  device_->SetTransform(D3DTS_PROJECTION, &projection);
  device_->SetTransform(D3DTS_WORLD, &world);
  const Shot shot = Draw(object);
  EXPECT_TRUE(Near(shot(500, 250), kRed));
  EXPECT_TRUE(Near(shot(455, 205), kRed));
  EXPECT_TRUE(Near(shot(545, 295), kRed));
  EXPECT_TRUE(Near(shot(500, 350), kBlack));  // y grows upwards
  EXPECT_TRUE(Near(shot(300, 250), kBlack));
  EXPECT_TRUE(SameMatrix(Transform(D3DTS_VIEW), view));
  EXPECT_TRUE(SameMatrix(Transform(D3DTS_PROJECTION), projection));
  EXPECT_TRUE(SameMatrix(Transform(D3DTS_WORLD), world));
  EXPECT_EQ(States(D3DRS_ZENABLE), std::vector<DWORD>{D3DZB_FALSE});
  EXPECT_EQ(States(D3DRS_CULLMODE), std::vector<DWORD>{D3DCULL_NONE});
}

TEST_F(ObjectRender, OwnersOfTheMatrixKeepItExceptOnScreen) {
  const struct {
    std::int32_t mode;
    std::uint32_t flags;
    // Whether Render replaces m_world: either flag keeps the matrix in the other modes, while
    // screen mode rebuilds it in spite of them.
    bool rebuilt;
  } cases[] = {
      {kRenderFlat, 0, true},
      {kRenderFlat, kObjectOwnMatrix, false},
      {kRenderMesh, kObjectMatrixFinal, false},
      {5, kObjectOwnMatrix | kObjectMatrixFinal, false},
      {kRenderScreen, kObjectOwnMatrix, true},
      {kRenderScreen, kObjectMatrixFinal, true},
  };
  for (const auto& c : cases) {
    CZR_GameObject* object = Create("Ob_Screen.god");
    object->Block()->renderMode = c.mode;
    object->Block()->flags = c.flags;
    object->Block()->position[0] = 10;
    const CMatrix4 kept = CMatrix4::FromRows({2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {3, 4, 5, 1});
    object->m_world = kept;
    CMatrix4 rebuilt;
    object->UpdateWorldMatrix(rebuilt, false);
    Draw(object);
    EXPECT_TRUE(SameMatrix(object->m_world, c.rebuilt ? rebuilt : kept)) << c.mode << " " << c.flags;
    // A retired object may be handed out again by the next Create, so each pass sets mode, flags,
    // position and matrix anew.
    object->DeactivateTree();
  }
}

TEST_F(ObjectRender, MeshesAreLitByTheScenesLightsWithDepthAndTheTemplatesCulling) {
  CZR_GameObject* cube = Create("Ob_Cube.god");
  // The camera looks straight along -z, so (2, 1) on the cube's front appears at the screen
  // centre, pixel (400, 300).
  LookAt({2, 1, 8}, {2, 1, 0});
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 1, 1, 1};
  light.Direction = {0, 0, -1};  // onto the cube's front
  device_->SetLight(0, &light);
  device_->LightEnable(0, TRUE);
  EXPECT_TRUE(Near(Draw(cube)(400, 300), kWhite));
  EXPECT_EQ(States(D3DRS_ZENABLE), std::vector<DWORD>{D3DZB_TRUE});
  EXPECT_EQ(States(D3DRS_ZWRITEENABLE), std::vector<DWORD>{TRUE});
  EXPECT_EQ(States(D3DRS_SPECULARENABLE), std::vector<DWORD>{TRUE});
  EXPECT_EQ(States(D3DRS_CULLMODE), std::vector<DWORD>{D3DCULL_NONE});

  light.Direction = {0, -1, 0};  // from above: the front is edge-on
  // The device keeps its own copy of a light, so the new direction counts only after another
  // SetLight. The front's normal is at a right angle to it, the cosine is 0 and no diffuse light
  // arrives.
  device_->SetLight(0, &light);
  // The flag goes into the template after the object was made: culling is read from there at each
  // drawing.
  cube->m_pTemplate->m_header.flags |= kTemplateCullClockwise;
  EXPECT_TRUE(Near(Draw(cube)(400, 300), kBlack));
  EXPECT_EQ(States(D3DRS_CULLMODE), std::vector<DWORD>{D3DCULL_CW});
}

TEST_F(ObjectRender, MaterialAlphaBelowOneOrATextureWithAlphaBlends) {
  // The cases can tell the two reasons for blending apart only if exactly one of these textures
  // has alpha.
  ASSERT_NE(Texture("T_Glass.tex")->flags & kTextureHasAlpha, 0u);
  ASSERT_EQ(Texture("T_Frames.tex")->flags & kTextureHasAlpha, 0u);
  const struct {
    const char* name;
    float materialAlpha;
    const char* texture;  // in place of the state's red
    // At alpha 0.5 red over blue gives half of each, 0x800080; white at half alpha would give 0x80
    // in red and green and full blue, 0x8080FF.
    D3DCOLOR expected;    // over blue
    DWORD blendAtLast;
  } cases[] = {
      {"opaque", 1.0f, nullptr, kRed, FALSE},
      {"material alpha 0.5", 0.5f, nullptr, 0x800080, TRUE},
      {"texture with alpha", 1.0f, "T_Glass.tex", 0x8080FF, TRUE},
  };
  for (const auto& c : cases) {
    CZR_GameObject* object = PlaceOnScreen(Create("Ob_Screen.god"));
    object->m_pMaterial->material.Diffuse.a = c.materialAlpha;
    if (c.texture) object->SetTextureOverride(Texture(c.texture));
    EXPECT_TRUE(Near(Draw(object, kBlue)(500, 250), c.expected)) << c.name;
    EXPECT_EQ(recorded_.LastRenderState(D3DRS_ALPHABLENDENABLE), c.blendAtLast) << c.name;
    if (c.blendAtLast) {
      EXPECT_EQ(recorded_.LastRenderState(D3DRS_SRCBLEND), DWORD{D3DBLEND_SRCALPHA});
      EXPECT_EQ(recorded_.LastRenderState(D3DRS_DESTBLEND), DWORD{D3DBLEND_INVSRCALPHA});
    }
    object->DeactivateTree();
  }
}

// States 0 and 1 have red and blue textures, state 2 a record without texture and state 3
// no record at all.
TEST_F(ObjectRender, ATextureOverrideWinsInEveryStateUntilCleared) {
  CZR_GameObject* object = PlaceOnScreen(Create("Ob_Screen.god"));
  object->SetTextureOverride(Texture("T_Yellow.tex"));
  for (int state = 0; state < 4; ++state) {
    object->m_state = state;
    EXPECT_TRUE(Near(Draw(object)(500, 250), kYellow)) << state;
  }
  // Clearing brings back each state's own texture; states 2 and 3 have none and show the plain
  // white of the material.
  object->SetTextureOverride(nullptr);
  const D3DCOLOR own[] = {kRed, kBlue, kWhite, kWhite};
  for (int state = 0; state < 4; ++state) {
    object->m_state = state;
    EXPECT_TRUE(Near(Draw(object)(500, 250), own[state])) << state;
  }
}

TEST_F(ObjectRender, AFrameTheTextureDoesNotHaveDrawsUntextured) {
  CZR_GameObject* object = PlaceOnScreen(Create("Ob_Screen.god"));
  // Frames 0 and 1 exist; 2 is the first past the end, and -1 and 1000000 check that the index is
  // bounded on both sides before it is used.
  const struct {
    std::int32_t frame;
    D3DCOLOR expected;
  } cases[] = {{0, kRed}, {1, kGreen}, {2, kWhite}, {-1, kWhite}, {1000000, kWhite}};
  for (const auto& c : cases) {
    object->m_frameIndex = c.frame;
    EXPECT_TRUE(Near(Draw(object)(500, 250), c.expected)) << c.frame;
  }
}

TEST_F(ObjectRender, StateTemplateAndTextureFlagsChooseFilteringAndAlphaTest) {
  CZR_GameObject* object = Create("Ob_Screen.god");
  // A reference into the template's record: changing the flags takes effect at the next Draw
  // without a new object.
  StateRecord& state = *object->m_pTemplate->m_pStates[0];

  Draw(object);
  EXPECT_EQ(Stage(D3DTSS_MINFILTER), std::vector<DWORD>{D3DTEXF_POINT});
  EXPECT_EQ(Stage(D3DTSS_MAGFILTER), std::vector<DWORD>{D3DTEXF_POINT});
  EXPECT_TRUE(States(D3DRS_ALPHATESTENABLE).empty());
  EXPECT_TRUE(Stage(D3DTSS_MIPFILTER).empty());
  EXPECT_EQ(Stage(D3DTSS_COLOROP), std::vector<DWORD>{D3DTOP_MODULATE});
  EXPECT_EQ(Stage(D3DTSS_ALPHAOP), std::vector<DWORD>{D3DTOP_MODULATE});

  state.flags = kStateLinearFilter;
  Draw(object);
  EXPECT_EQ(Stage(D3DTSS_MINFILTER), std::vector<DWORD>{D3DTEXF_LINEAR});
  EXPECT_EQ(Stage(D3DTSS_MAGFILTER), std::vector<DWORD>{D3DTEXF_LINEAR});
  EXPECT_EQ(States(D3DRS_ALPHATESTENABLE), std::vector<DWORD>{FALSE});

  object->m_pTemplate->m_header.flags = kTemplateAlphaTest;
  Texture("T_Frames.tex")->flags |= kTextureTwoMipLevels;
  Draw(object);
  // The state still has the linear filter flag, which switches the test off first; the template's
  // flag then switches it on, and the order decides that it ends up on.
  EXPECT_EQ(States(D3DRS_ALPHATESTENABLE), (std::vector<DWORD>{FALSE, TRUE}));
  // 0x77 is 119, so with the comparison below a pixel of alpha 119 is drawn and one of 118 is not.
  EXPECT_EQ(States(D3DRS_ALPHAREF), std::vector<DWORD>{0x77});
  EXPECT_EQ(States(D3DRS_ALPHAFUNC), std::vector<DWORD>{D3DCMP_GREATEREQUAL});
  EXPECT_EQ(Stage(D3DTSS_MIPFILTER), std::vector<DWORD>{D3DTEXF_POINT});
}

}  // namespace

// The draw callbacks behaviours install: overlay, caption, icon, prize and lightning,
// looked at in the back buffer and in the states the device was given.
#include <gtest/gtest.h>

#include <bit>

#include "Kernel/ZR_GameObject.h"
#include "RenderFixture.h"

namespace {

using namespace render_fixture;

// Each Draw replaces recorded_, so the checks on states and calls speak of the latest drawing
// alone and must come before the next one.
class DrawCallbacks : public RenderTest {
 protected:
  // The callback run on a cleared back buffer, the device's calls recorded.
  Shot Draw(CZR_GameObject* object, CZR_GameObject::RenderCallback callback) {
    // Clearing happens outside Record, so the log holds nothing but the callback's own calls; the
    // hidden prize's check for an empty log depends on that.
    Clear(0xFF000000u);
    object->m_renderCallback = callback;
    recorded_ = Record([&] { object->CallRender(); });
    return Screenshot();
  }
  // Looks at the plane z = 0 from the front, 10 pixels a unit around the screen centre.
  void TenPixelsAUnit() {
    D3DXMATRIX projection, identity;
    // 80 x 60 units over 800 x 600 pixels put the point (x, y) at pixel (400 + 10x, 300 - 10y);
    // for example (2, 1) lands on (420, 290).
    D3DXMatrixOrthoRH(&projection, 80, 60, -100, 100);
    D3DXMatrixIdentity(&identity);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetTransform(D3DTS_VIEW, &identity);
  }
  // The states every callback of the object kind sets, as (state, value) pairs.
  void ExpectStates(const std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>>& states) const {
    // Render states are compared by their last value, the stage states below by the whole list of
    // values set, so setting a filter or operation twice would fail even with the same value.
    for (const auto& [state, value] : states) EXPECT_EQ(recorded_.LastRenderState(state), value) << state;
    EXPECT_EQ(recorded_.StageStates(D3DTSS_MINFILTER), std::vector<DWORD>{D3DTEXF_LINEAR});
    EXPECT_EQ(recorded_.StageStates(D3DTSS_MAGFILTER), std::vector<DWORD>{D3DTEXF_LINEAR});
    EXPECT_EQ(recorded_.StageStates(D3DTSS_COLOROP), std::vector<DWORD>{D3DTOP_MODULATE});
    EXPECT_EQ(recorded_.StageStates(D3DTSS_ALPHAOP), std::vector<DWORD>{D3DTOP_MODULATE});
  }

  CallLog recorded_;
};

CMatrix4 Placed(float scale, float x, float y) {
  return CMatrix4::FromRows({scale, 0, 0, 0}, {0, scale, 0, 0}, {0, 0, scale, 0}, {x, y, 0, 1});
}

TEST_F(DrawCallbacks, TheOverlayDrawsItsStatesFrameOnScreenWithTheMatrixAsItStands) {
  CZR_GameObject* face = Create("Ob_Face.god");
  // One unit is one pixel from the screen centre with y upwards, so the centre of the quad falls
  // on (400 - 200, 300 - 100) = (200, 200).
  face->m_world = Placed(1, -200, 100);
  const D3DMATRIX view = Translation(1, 2, 3), projection = Translation(0.5f, 0, 0);
  device_->SetTransform(D3DTS_VIEW, &view);
  device_->SetTransform(D3DTS_PROJECTION, &projection);
  for (const auto& [state, colour] : {std::pair{0, kRed}, std::pair{1, kGreen}}) {
    face->m_state = state;
    const Shot shot = Draw(face, &CZR_GameObject::RenderOverlay);
    EXPECT_TRUE(Near(shot(200, 200), colour)) << state;
    EXPECT_TRUE(Near(shot(400, 300), kBlack));  // not where a rebuilt matrix would put it
  }
  ExpectStates({{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_SPECULARENABLE, FALSE},
                {D3DRS_ZENABLE, D3DZB_FALSE}, {D3DRS_ZWRITEENABLE, FALSE}});
  face->m_pTemplate->m_pTextures[1] = Texture("T_Blue.tex");  // one frame: state 1 has none
  EXPECT_TRUE(Near(Draw(face, &CZR_GameObject::RenderOverlay)(200, 200), kWhite));
  // The callback has to leave the camera matrices as they were, but the object's world matrix
  // stays set on the device.
  EXPECT_TRUE(SameMatrix(Transform(D3DTS_VIEW), view));
  EXPECT_TRUE(SameMatrix(Transform(D3DTS_PROJECTION), projection));
  EXPECT_TRUE(SameMatrix(Transform(D3DTS_WORLD), face->m_world));
}

TEST_F(DrawCallbacks, ACaptionDrawsEachLetterQuadWithTheFontsFrame) {
  CZR_Sprite font(nullptr);
  font.Block()->resourceId = session_->names.IdByName("T_Frames.tex");
  font.Block()->frames = 2;
  font.BindTexture(frame().m_pResourceServer);
  ASSERT_NE(font.Texture(), nullptr);

  CZR_GameObject caption(nullptr, nullptr, &frame());
  // The caption deletes this data with itself; the font is only pointed to and, declared earlier,
  // outlives the caption.
  auto* data = new CaptionData();
  caption.m_pAutomatData = data;
  data->font = &font;
  data->letters = std::make_unique<CPtrArray<CZR_GameObject>>(1, 1);
  // The index is set on the caption and not on the letters, yet both quads come out in frame 1,
  // green.
  caption.m_frameIndex = 1;
  const MeshRecord& quad = *frame().m_pResourceServer->MeshServer()->m_pDefaultQuad;
  std::vector<std::unique_ptr<CZR_GameObject>> letters;
  for (float x : {-100.0f, 100.0f, 0.0f}) {
    letters.push_back(std::make_unique<CZR_GameObject>(nullptr, nullptr, &frame()));
    CZR_GameObject& letter = *letters.back();
    letter.m_world = Placed(0.5f, x, 0);
    letter.m_pMaterial = std::make_unique<MaterialRecord>(*Material("M_Bright.mat"));
    data->letters->Add(&letter);
    if (x == 0.0f) continue;  // a letter without its quad is left out
    letter.m_pQuad = new MeshRecord(quad);
    // The copied record shares the default quad's buffers without counting them, and a letter
    // releases its quad's buffers when it goes, so each copy needs references of its own.
    letter.m_pQuad->vertexBuffer->AddRef();
    letter.m_pQuad->indexBuffer->AddRef();
  }
  const Shot shot = Draw(&caption, &CZR_GameObject::RenderCaption);
  EXPECT_TRUE(Near(shot(300, 300), kGreen));
  EXPECT_TRUE(Near(shot(500, 300), kGreen));
  EXPECT_TRUE(Near(shot(400, 300), kBlack));
  EXPECT_TRUE(Near(shot(300, 330), kBlack));  // each quad at half size
  EXPECT_EQ(recorded_.Count(Call::kDraw), 2);
  // The vertex format is set once for the whole caption, not once for each letter drawn.
  EXPECT_EQ(recorded_.Count(Call::kShader, D3DFVF_XYZ | D3DFVF_TEX1), 1);
  ExpectStates({{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_SPECULARENABLE, FALSE},
                {D3DRS_ZENABLE, D3DZB_FALSE}});
}

TEST_F(DrawCallbacks, AnIconDrawsItsMeshLitInAHalfSizeScreenSpace) {
  CZR_GameObject* icon = Create("Ob_Prize.god");
  icon->m_world = Placed(20, 0, 0);  // the cube spans x 20..60, y 0..40 of the 400 x 300 space
  icon->m_state = 1;
  const Shot shot = Draw(icon, &CZR_GameObject::RenderIcon);
  // At two pixels a unit, (480, 260) is the point (40, 20), the middle of the cube, and (480, 200)
  // is (40, 50), above its top at 40.
  EXPECT_TRUE(Near(shot(480, 260), kGreen));  // frame [state]
  EXPECT_TRUE(Near(shot(480, 200), kBlack));
  ExpectStates({{D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_CULLMODE, D3DCULL_CW}, {D3DRS_SPECULARENABLE, TRUE},
                {D3DRS_ZENABLE, D3DZB_TRUE}, {D3DRS_ZWRITEENABLE, TRUE}});
  EXPECT_EQ(recorded_.Count(Call::kShader, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), 1);
}

TEST_F(DrawCallbacks, APrizeDrawsInTheScenesCameraOnlyWhileVisible) {
  CZR_GameObject* prize = Create("Ob_Prize.god");
  prize->m_world = CMatrix4::Identity();
  TenPixelsAUnit();
  EXPECT_TRUE(Near(Draw(prize, &CZR_GameObject::RenderPrize)(420, 290), kRed));
  ExpectStates({{D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_SPECULARENABLE, TRUE},
                {D3DRS_ZENABLE, D3DZB_TRUE}, {D3DRS_ZWRITEENABLE, TRUE}});
  prize->m_visible = false;
  EXPECT_TRUE(Near(Draw(prize, &CZR_GameObject::RenderPrize)(420, 290), kBlack));
  // A hidden prize returns before it touches the device, so not even a state changes.
  EXPECT_TRUE(recorded_.calls.empty());
}

TEST_F(DrawCallbacks, LightningStretchesACopyOfItsMatrix) {
  CZR_GameObject* bolt = Create("Ob_Prize.god");
  bolt->m_world = CMatrix4::Identity();
  bolt->m_frameIndex = 1;
  TenPixelsAUnit();
  // The second call shows that the stretch does not add up: applied to m_world itself it would
  // reach 8 x 8 = 64 times the height, and the point at y 16.5 would turn green.
  for (int call = 0; call < 2; ++call) {
    // The cube, x 1..3 and y 0..2, becomes x 1.5..4.5 and y 0..16.
    const Shot shot = Draw(bolt, &CZR_GameObject::RenderLightning);
    EXPECT_TRUE(Near(shot(430, 200), kGreen)) << call;  // frame [frame index]
    // x 1.2 lies inside the plain cube but left of the stretched one, which starts at 1.5.
    EXPECT_TRUE(Near(shot(412, 290), kBlack)) << call;
    EXPECT_TRUE(Near(shot(430, 135), kBlack)) << call;
    EXPECT_TRUE(SameMatrix(bolt->m_world, CMatrix4::Identity()));
  }
  const CMatrix4 stretched = CMatrix4::FromRows({1.5f, 0, 0, 0}, {0, 8, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
  EXPECT_TRUE(SameMatrix(Transform(D3DTS_WORLD), stretched));
  ExpectStates({{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_SPECULARENABLE, TRUE},
                {D3DRS_ZENABLE, D3DZB_TRUE}, {D3DRS_ZWRITEENABLE, TRUE}});
}

}  // namespace

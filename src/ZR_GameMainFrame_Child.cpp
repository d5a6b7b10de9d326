/*
 * Tears the game frame down and sets up its fixed lighting and camera. The destructor runs from
 * the save to the physics world, the render targets and finally the base frame's ReleaseLevel, an
 * order that keeps the save data alive until it is written. SetupLights ends by calling SetCamera,
 * which turns eye, target and lens values into the device's view and projection transforms. Both
 * do nothing without a device.
 */
#include "ZR_GameMainFrame_Child.h"

#include <cmath>

#include "Kernel/ZR_StartUpState.h"
#include "physics/PhysWorld.h"

namespace {

// Used as radians by SetCamera, so putting a converted value here would change the view.
constexpr float kDefaultFov = 45.0f;
constexpr float kNear = 1.0f;
constexpr float kFar = 500000.0f;

}  // namespace

CZR_GameMainFrame_Child::CZR_GameMainFrame_Child(CZR_Application* application)
    : CZR_GameMainFrame(application) {}

CZR_GameMainFrame_Child::~CZR_GameMainFrame_Child() {
  // Must come first, since ReleaseLevel deletes the block and profiles being written. A frame
  // whose servers were not created leaves the save file untouched.
  if (GlobalServersCreated) SaveGameAtTeardown();
  // Gone before ReleaseLevel deletes the level and the layers, so destructors run from there find
  // m_pWorld null.
  delete m_pWorld;
  m_pWorld = nullptr;
  ReleaseDynamicTextures();
  ReleaseLevel();
}

void CZR_GameMainFrame_Child::SetupLights() {
  if (!m_pDevice) return;
  D3DLIGHT8 light = {};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.Specular = {1.0f, 1.0f, 1.0f, 0.0f};
  // Not of unit length; only the direction counts, here mostly down the y axis.
  light.Direction = {65.56f, -567.43f, -251.84f};
  m_pDevice->SetLight(0, &light);
  m_pDevice->LightEnable(0, TRUE);
  m_pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  m_pDevice->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  m_pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  m_pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  m_pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // Stage 0 has no stage before it, so "current" means the lit vertex colour.
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  SetCamera(0.0f, 0.0f, 300.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, kDefaultFov, true, kNear, kFar);
}

int CZR_GameMainFrame_Child::SetCamera(float eyeX, float eyeY, float eyeZ, float atX, float atY,
                                       float atZ, float upX, float upY, float upZ, float fov,
                                       bool perspective, float zNear, float zFar) {
  if (!m_pDevice) return 0;
  const D3DXVECTOR3 eye(eyeX, eyeY, eyeZ);
  const D3DXVECTOR3 at(atX, atY, atZ);
  const D3DXVECTOR3 up(upX, upY, upZ);
  D3DXMATRIX view;
  D3DXMatrixLookAtRH(&view, &eye, &at, &up);
  m_pDevice->SetTransform(D3DTS_VIEW, &view);
  D3DXMATRIX projection;
  if (perspective) {
    // The default 45 gives tan(22.5) = about 0.558, so at near 1 the width is about 1.116 and the
    // height 0.837.
    const float width = std::tan(fov / 2.0f) * zNear * 2.0f;
    D3DXMatrixPerspectiveRH(&projection, width, 0.75f * width, zNear, zFar);
  } else {
    // Here fov is a plain width in view units: 800 gives a view 800 by 600.
    D3DXMatrixOrthoRH(&projection, fov, 0.75f * fov, zNear, zFar);
  }
  m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
  return 0;
}

// The game frame: the main frame as this game sets it up, with its lights and camera.
#pragma once

#include "Kernel/ZR_GameMainFrame.h"

class CZR_GameMainFrame_Child : public CZR_GameMainFrame {
 public:
  explicit CZR_GameMainFrame_Child(CZR_Application* application);
  // Tears the frame down (ReleaseLevel).
  ~CZR_GameMainFrame_Child() override;

  // The input manager, over the frame's DirectInput devices.
  void CreateServers() override;
  // The frame timer, calling the per-frame pass, created and started.
  void Start() override;

  // Light 0 (directional, white), lighting on under a white ambient light, Gouraud shading,
  // no alpha blending, stage 0 modulating texture and current colour and alpha with linear
  // filters; then the default camera.
  void SetupLights() override;
  // The right-handed look-at view, and a right-handed projection: perspective of width
  // tan(fov / 2) x near x 2 (fov in radians), or orthographic of width fov; the height is
  // three quarters of the width. Returns 0.
  int SetCamera(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ, float upX,
                float upY, float upZ, float fov, bool perspective, float zNear,
                float zFar) override;
};

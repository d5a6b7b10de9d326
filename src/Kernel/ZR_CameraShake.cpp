/*
 * Runs the shake entirely on fields of the main frame, so one shake exists at a time and a new
 * start overwrites the clock and amplitude of the last.
 */
#include "Kernel/ZR_CameraShake.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "platform/crt/crt.h"

void ShakeCamera(CZR_GameMainFrame* frame, float durationMs, float amplitude) {
  frame->m_bShake = 1;
  frame->m_fShakeTime = durationMs;
  frame->m_fShakeElapsed = 0.0f;
  frame->m_fShakeAmplitude = amplitude;
}

bool AdvanceCameraShake(CZR_GameMainFrame& frame, float dt, const CVector4& eye, const CVector4& target) {
  if (!frame.m_bShake) return false;
  frame.m_fShakeElapsed += dt;
  if (frame.m_fShakeElapsed >= frame.m_fShakeTime) frame.m_bShake = 0;
  // Tested after the clock has advanced, so the frames that keep their old offset still use up the
  // shake's time.
  if (crt::rand() % 20 >= 15) return false;
  CVector4 view = target - eye;
  view.Normalize();
  CVector4 u = {0.0f, 0.0f, 0.0f, 0.0f};
  CVector4 v = u;
  PerpendicularBasis(view, u, v);
  const auto uScale = static_cast<float>(crt::rand() % 10 - 5);
  const auto vScale = static_cast<float>(crt::rand() % 10 - 5);
  CVector4 offset = u * uScale + v * vScale;
  offset.Normalize();
  offset *= frame.m_fShakeAmplitude;
  frame.m_ShakeOffset[0] = offset.x;
  frame.m_ShakeOffset[1] = offset.y;
  frame.m_ShakeOffset[2] = offset.z;
  // An amplitude of 10 gives offsets of length 10, 9, then 8.1.
  frame.m_fShakeAmplitude *= 0.9f;
  return true;
}

// Puts the back buffer on the window: through the gamma ramp (a 256-entry lookup per
// channel in a small shader), scaled to fit the drawable and letterboxed in black. Under a
// ramp that changes no 8-bit value, the identity, the image is blitted instead; the shader
// is compiled only when a ramp first needs it.
#pragma once

#include <memory>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/gl_api.h"

namespace d3d8 {

class Presenter {
 public:
  static std::unique_ptr<Presenter> Create();
  ~Presenter();

  void SetRamp(const D3DGAMMARAMP& ramp);
  // Whether Present goes through the ramp's pass: the ramp changes some value and the
  // pass's shader runs here.
  bool ThroughRamp() const { return !identityRamp_ && program_ != 0; }
  // Draws the image (a GL texture of width x height, row 0 at the top) into the default
  // framebuffer of drawableWidth x drawableHeight. Leaves GL state changed.
  void Present(GLuint image, UINT width, UINT height, int drawableWidth, int drawableHeight);
  // The same pass at the image's own size, read back as 0xAARRGGBB with row 0 at the top.
  std::vector<D3DCOLOR> Render(GLuint image, UINT width, UINT height);

 private:
  // Where the image goes in the framebuffer bound for drawing.
  struct Placement {
    int x, y, width, height;
    bool topRowFirst;
  };

  Presenter(GLuint rampTexture, GLuint readFramebuffer);
  bool HasProgram();
  void PutImage(GLuint image, UINT width, UINT height, const Placement& placement);
  void DrawImage(GLuint image, bool topRowFirst, bool smooth);
  void BlitImage(GLuint image, UINT width, UINT height, const Placement& placement);

  GLuint program_ = 0;
  bool programFailed_ = false;
  GLuint rampTexture_;
  GLuint readFramebuffer_;
  bool identityRamp_ = true;
};

// The ramp that leaves every value as it is: entry i is i * 257.
D3DGAMMARAMP IdentityRamp();

}  // namespace d3d8

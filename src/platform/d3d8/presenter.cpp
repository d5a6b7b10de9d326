#include "platform/d3d8/presenter.h"

#include <algorithm>
#include <cstdio>

#include "platform/d3d8/diagnostics.h"

namespace d3d8 {

namespace {

const char* const kVertexShader = R"(#version 120
void main() {
  gl_TexCoord[0] = gl_MultiTexCoord0;
  gl_Position = gl_Vertex;
}
)";

// Each channel's 8-bit value picks its entry of the ramp (a 256 x 1 texture).
const char* const kFragmentShader = R"(#version 120
uniform sampler2D image;
uniform sampler2D ramp;
void main() {
  vec3 value = texture2D(image, gl_TexCoord[0].st).rgb;
  vec3 entry = (floor(value * 255.0 + 0.5) + 0.5) / 256.0;
  gl_FragColor = vec4(texture2D(ramp, vec2(entry.r, 0.5)).r,
                      texture2D(ramp, vec2(entry.g, 0.5)).g,
                      texture2D(ramp, vec2(entry.b, 0.5)).b, 1.0);
}
)";

GLuint CompileShader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  std::fprintf(stderr, "D3D8: present shader does not compile: %s\n", log);
  glDeleteShader(shader);
  return 0;
}

GLuint LinkPresentProgram() {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  GLuint program = 0;
  if (vertex && fragment) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
      ReportFailure("present shader does not link");
      glDeleteProgram(program);
      program = 0;
    }
  }
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  return program;
}

}  // namespace

D3DGAMMARAMP IdentityRamp() {
  D3DGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) {
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(i * 257);
  }
  return ramp;
}

std::unique_ptr<Presenter> Presenter::Create() {
  GLuint ramp = 0;
  glGenTextures(1, &ramp);
  glBindTexture(GL_TEXTURE_2D, ramp);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLuint readFramebuffer = 0;
  glGenFramebuffers(1, &readFramebuffer);
  std::unique_ptr<Presenter> presenter(new Presenter(ramp, readFramebuffer));
  presenter->SetRamp(IdentityRamp());
  return presenter;
}

Presenter::Presenter(GLuint rampTexture, GLuint readFramebuffer)
    : rampTexture_(rampTexture), readFramebuffer_(readFramebuffer) {}

Presenter::~Presenter() {
  glDeleteFramebuffers(1, &readFramebuffer_);
  glDeleteTextures(1, &rampTexture_);
  if (program_) glDeleteProgram(program_);
}

// The pass's program, compiled when a ramp first needs it: most runs keep the neutral
// brightness and never do. Without it the image is blitted as it is.
bool Presenter::HasProgram() {
  if (program_ || programFailed_) return program_ != 0;
  program_ = LinkPresentProgram();
  programFailed_ = program_ == 0;
  if (programFailed_) {
    ReportFailure("the gamma ramp is not applied");
    return false;
  }
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "image"), 0);
  glUniform1i(glGetUniformLocation(program_, "ramp"), 1);
  glUseProgram(static_cast<GLuint>(current));
  return true;
}

// The window shows 8 bits a channel, so the ramp is kept as the 8-bit value each entry
// comes out as; a ramp that turns every value into itself leaves every pixel as it is and
// presents by the blit, whatever its low bits hold.
void Presenter::SetRamp(const D3DGAMMARAMP& ramp) {
  const auto shown = [](WORD entry) { return static_cast<GLubyte>((entry * 255u + 32767u) / 65535u); };
  GLubyte texels[256 * 4];
  identityRamp_ = true;
  for (int i = 0; i < 256; ++i) {
    GLubyte* texel = texels + i * 4;
    texel[0] = shown(ramp.red[i]);
    texel[1] = shown(ramp.green[i]);
    texel[2] = shown(ramp.blue[i]);
    texel[3] = 0xFF;
    identityRamp_ = identityRamp_ && texel[0] == i && texel[1] == i && texel[2] == i;
  }
  glBindTexture(GL_TEXTURE_2D, rampTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void Presenter::Present(GLuint image, UINT width, UINT height, int drawableWidth,
                        int drawableHeight) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const float scale = std::min(static_cast<float>(drawableWidth) / width,
                               static_cast<float>(drawableHeight) / height);
  const int shownWidth = static_cast<int>(width * scale + 0.5f);
  const int shownHeight = static_cast<int>(height * scale + 0.5f);
  // Black bars where the image leaves the drawable uncovered.
  if (shownWidth != drawableWidth || shownHeight != drawableHeight) {
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  PutImage(image, width, height,
           {(drawableWidth - shownWidth) / 2, (drawableHeight - shownHeight) / 2, shownWidth,
            shownHeight, false});
}

std::vector<D3DCOLOR> Presenter::Render(GLuint image, UINT width, UINT height) {
  GLuint target = 0;
  GLuint framebuffer = 0;
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  PutImage(image, width, height,
           {0, 0, static_cast<int>(width), static_cast<int>(height), true});
  std::vector<D3DCOLOR> pixels(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &target);
  return pixels;
}

// Into the framebuffer bound: a blit under the identity ramp, the shader pass otherwise;
// either way the pixels come out opaque.
void Presenter::PutImage(GLuint image, UINT width, UINT height, const Placement& placement) {
  if (!identityRamp_ && HasProgram()) {
    glViewport(placement.x, placement.y, placement.width, placement.height);
    DrawImage(image, placement.topRowFirst, placement.width != static_cast<int>(width));
    return;
  }
  BlitImage(image, width, height, placement);
  // The back buffer's alpha is the game's, the shown image is opaque.
  GLint alphaBits = 0;
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  if (alphaBits > 0) {
    glViewport(placement.x, placement.y, placement.width, placement.height);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
}

// The image copied by GL's framebuffer blit, rows turned over for the window; the image is
// attached only for the blit, so that no deleted texture stays alive in the framebuffer.
void Presenter::BlitImage(GLuint image, UINT width, UINT height, const Placement& placement) {
  GLint drawFramebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image, 0);
  const int top = placement.topRowFirst ? placement.y : placement.y + placement.height;
  const int bottom = placement.topRowFirst ? placement.y + placement.height : placement.y;
  const bool smooth = placement.width != static_cast<int>(width);
  glBlitFramebuffer(0, 0, width, height, placement.x, top, placement.x + placement.width, bottom,
                    GL_COLOR_BUFFER_BIT, smooth ? GL_LINEAR : GL_NEAREST);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
}

// A quad over the viewport; topRowFirst keeps the image's row 0 at GL's row 0 (another
// framebuffer object), otherwise row 0 goes to the top of the window.
void Presenter::DrawImage(GLuint image, bool topRowFirst, bool smooth) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, rampTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, image);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glUseProgram(program_);
  const float top = topRowFirst ? 1.0f : 0.0f;
  const float bottom = 1.0f - top;
  glBegin(GL_TRIANGLE_FAN);
  glTexCoord2f(0, bottom);
  glVertex2f(-1, -1);
  glTexCoord2f(1, bottom);
  glVertex2f(1, -1);
  glTexCoord2f(1, top);
  glVertex2f(1, 1);
  glTexCoord2f(0, top);
  glVertex2f(-1, 1);
  glEnd();
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace d3d8

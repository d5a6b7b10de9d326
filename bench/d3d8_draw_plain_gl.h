// The draw benchmark's peer: the same scene drawn with OpenGL directly, as a program
// written for GL would draw it, in the layer's context and into a framebuffer object of
// the layer's formats (RGBA8 colour, 24-bit depth with stencil). Its state is the GL state
// the layer sets for the scene (the y-flipped projection, clockwise culling, separate
// specular colour), so that both images come out pixel for pixel the same; what changes
// from object to object is sent only when it changes, and the frame goes to the window by
// a blit, as the layer shows a frame under the identity gamma ramp.
#pragma once

#include <array>
#include <vector>

#include "d3d8_draw_scene.h"
#include "platform/d3d8/gl_api.h"
#include "platform/win32/window.h"

namespace draw_bench {

class PlainGlScene {
 public:
  PlainGlScene(HWND window, int width, int height) : window_(window), width_(width), height_(height) {
    FillCube(vertices_.data(), indices_.data());
    glGenTextures(kTextureCount, textures_.data());
    for (int t = 0; t < kTextureCount; ++t) {
      const std::vector<D3DCOLOR> pixels = TexturePixels(t);
      glBindTexture(GL_TEXTURE_2D, textures_[t]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   pixels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  }

  ~PlainGlScene() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &colour_);
    glDeleteTextures(kTextureCount, textures_.data());
  }

  PlainGlScene(const PlainGlScene&) = delete;
  PlainGlScene& operator=(const PlainGlScene&) = delete;

  // One frame of `objects` cubes, shown on the window; the layer's framebuffer binding is
  // put back afterwards, the rest of the GL state the layer sets again after its Present.
  void DrawFrame(int objects) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    SetFrameState();
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int material = -1;
    for (int i = 0; i < objects; ++i) {
      if (MaterialOf(i) != material) {
        material = MaterialOf(i);
        SetMaterial(Material(material));
      }
      glBindTexture(GL_TEXTURE_2D, textures_[TextureOf(i)]);
      const D3DMATRIX modelView = Multiply(World(i), kView);
      glLoadMatrixf(&modelView.m[0][0]);
      glDrawElements(GL_TRIANGLES, kCubeIndices, GL_UNSIGNED_SHORT, indices_.data());
    }
    Show();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  }

  // The last frame as 0xAARRGGBB, row 0 at the top.
  std::vector<D3DCOLOR> ReadImage() {
    std::vector<D3DCOLOR> pixels(static_cast<size_t>(width_) * height_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
  }

 private:
  void SetFrameState() {
    glViewport(0, 0, width_, height_);
    glDepthRange(0, 1);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_NORMALIZE);

    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // The light is given under the view matrix, as a world-space direction towards it.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&kView.m[0][0]);
    const GLfloat ambient[4] = {0x40 / 255.0f, 0x40 / 255.0f, 0x40 / 255.0f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glEnable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    for (int i = 1; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    const D3DLIGHT8 light = Light();
    const GLfloat none[4] = {0, 0, 0, 0};
    const GLfloat diffuse[4] = {light.Diffuse.r, light.Diffuse.g, light.Diffuse.b, light.Diffuse.a};
    const GLfloat specular[4] = {light.Specular.r, light.Specular.g, light.Specular.b, light.Specular.a};
    const GLfloat towardLight[4] = {-light.Direction.x, -light.Direction.y, -light.Direction.z, 0};
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, towardLight);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);

    // Depth 0..1 made -1..1 and y flipped, so that row 0 of the framebuffer is the top.
    const D3DMATRIX toGlClip = {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 2, 0}, {0, 0, -1, 1}}};
    const D3DMATRIX projection = Multiply(kProjection, toGlClip);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&projection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);

    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    const Vertex* v = vertices_.data();
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &v->x);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), &v->nx);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
  }

  static void SetMaterial(const D3DMATERIAL8& material) {
    const auto set = [](GLenum name, const D3DCOLORVALUE& c) {
      const GLfloat values[4] = {c.r, c.g, c.b, c.a};
      glMaterialfv(GL_FRONT_AND_BACK, name, values);
    };
    set(GL_DIFFUSE, material.Diffuse);
    set(GL_AMBIENT, material.Ambient);
    set(GL_EMISSION, material.Emissive);
    set(GL_SPECULAR, material.Specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.Power);
  }

  void Show() {
    int drawableWidth = 0;
    int drawableHeight = 0;
    win32::GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, drawableHeight, drawableWidth, 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    win32::SwapWindowBuffers(window_);
  }

  HWND window_;
  int width_;
  int height_;
  std::array<Vertex, kCubeVertices> vertices_;
  std::array<uint16_t, kCubeIndices> indices_;
  std::array<GLuint, kTextureCount> textures_ = {};
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  GLuint framebuffer_ = 0;
};

}  // namespace draw_bench

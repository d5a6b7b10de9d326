// A benchmark's record of where a frame's pixels go: every draw with the pixels it wrote
// (the samples an occlusion query counts past the depth test), every clear and every
// Present. Only a benchmark turns it on: each query is waited for.
#pragma once

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/gl_api.h"

namespace d3d8 {

class DrawTracer {
 public:
  DrawTracer();
  ~DrawTracer();
  DrawTracer(const DrawTracer&) = delete;
  DrawTracer& operator=(const DrawTracer&) = delete;

  // Runs `draw` and records it with the pixels it wrote.
  template <typename Call>
  void Draw(TracedDraw record, Call draw) {
    glBeginQuery(GL_SAMPLES_PASSED, query_);
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &samples);
    record.pixels = samples;
    trace_.draws.push_back(record);
  }
  void Clear(uint64_t pixels) { trace_.clearedPixels += pixels; }
  void Present(uint64_t pixels, bool throughRamp);
  // What was recorded since the last call.
  DrawTrace Take();

 private:
  GLuint query_ = 0;
  DrawTrace trace_;
};

}  // namespace d3d8

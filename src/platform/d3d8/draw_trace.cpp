/*
 * Owns one GL query object and running totals, so the GL context must be current at construction
 * and destruction; Take resets the totals.
 */
#include "platform/d3d8/draw_trace.h"

#include <utility>

namespace d3d8 {

DrawTracer::DrawTracer() { glGenQueries(1, &query_); }

DrawTracer::~DrawTracer() { glDeleteQueries(1, &query_); }

void DrawTracer::Present(uint64_t pixels, bool throughRamp) {
  ++trace_.presents;
  trace_.presentedPixels += pixels;
  trace_.rampPresents += throughRamp;
}

DrawTrace DrawTracer::Take() { return std::exchange(trace_, {}); }

}  // namespace d3d8

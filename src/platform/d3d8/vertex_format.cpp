/*
 * Turns a vertex format code into byte offsets and computes on the CPU the positions GL cannot
 * take directly. DescribeVertexFormat adds up field sizes in storage order; BlendVertices relies
 * on the resulting layout to find normals, while ScreenToClip assumes x, y, z and rhw at the start
 * of each vertex. Both step through raw vertices by the caller's stride and write tightly packed
 * floats. The matrix helpers use the same row-vector convention as the blending.
 */
#include "platform/d3d8/vertex_format.h"

#include <cstring>

#include "platform/d3d8/diagnostics.h"

namespace d3d8 {

namespace {

constexpr DWORD kPointSize = 0x020;
// Bits outside this mask refuse the format. Those that change the size of texture coordinates are
// among them, so each set can be taken as two floats.
constexpr DWORD kKnownBits = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | kPointSize | D3DFVF_DIFFUSE |
                             D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK;

float ReadFloat(const uint8_t* bytes) {
  float value;
  // Copying the bytes works at any alignment, which a caller's stride need not guarantee.
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

bool DescribeVertexFormat(DWORD fvf, VertexLayout* layout) {
  *layout = VertexLayout{};
  if (fvf & ~kKnownBits) {
    ReportUnsupported("vertex format", fvf);
    return false;
  }
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
      layout->size = 12;
      break;
    case D3DFVF_XYZRHW:
      layout->position = PositionKind::Transformed;
      layout->size = 16;
      break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
      layout->position = PositionKind::Blended;
      // The position codes go up in steps of two from XYZRHW (4): XYZB1 is 6 and gives 1 weight,
      // XYZB3 is 10 and gives 3.
      layout->weights = ((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2;
      layout->size = 12 + 4 * layout->weights;
      break;
    default:
      ReportUnsupported("vertex format", fvf);
      return false;
  }
  // From here size doubles as the offset of the next field, so the order of these blocks must
  // match the order in memory. XYZ with normal, diffuse and one texture set gives offsets 12, 24
  // and 28 and a size of 36.
  if (fvf & D3DFVF_NORMAL) {
    layout->normalOffset = static_cast<int>(layout->size);
    layout->size += 12;
  }
  if (fvf & kPointSize) {
    ReportUnsupported("vertex point size in format", fvf);
    // A skipped field still takes its bytes, or every later offset would be wrong.
    layout->size += 4;
  }
  if (fvf & D3DFVF_DIFFUSE) {
    layout->diffuseOffset = static_cast<int>(layout->size);
    layout->size += 4;
  }
  if (fvf & D3DFVF_SPECULAR) {
    ReportUnsupported("vertex specular colour in format", fvf);
    layout->size += 4;
  }
  const UINT texSets = (fvf & D3DFVF_TEXCOUNT_MASK) >> 8;
  // The count field is four bits wide and can hold up to 15.
  if (texSets > 8) {
    ReportUnsupported("vertex format", fvf);
    return false;
  }
  if (texSets > 1) ReportUnsupported("texture coordinate sets beyond the first in format", fvf);
  if (texSets > 0) layout->texCoordOffset = static_cast<int>(layout->size);
  layout->size += 8 * texSets;
  return true;
}

void BlendVertices(const VertexLayout& layout, const uint8_t* vertices, UINT stride, UINT count,
                   UINT weights, const D3DMATRIX* matrices, std::vector<float>* positions,
                   std::vector<float>* normals) {
  // Four world matrices (the caps' MaxVertexBlendMatrices) take at most three weights.
  if (weights > 3) weights = 3;
  // The loop below adds into these arrays, so they must start at zero.
  positions->assign(static_cast<size_t>(count) * 3, 0.0f);
  const bool hasNormals = layout.normalOffset >= 0;
  if (hasNormals) normals->assign(static_cast<size_t>(count) * 3, 0.0f);
  for (UINT v = 0; v < count; ++v) {
    const uint8_t* vertex = vertices + static_cast<size_t>(v) * stride;
    const float p[3] = {ReadFloat(vertex), ReadFloat(vertex + 4), ReadFloat(vertex + 8)};
    float n[3] = {};
    if (hasNormals) {
      for (int i = 0; i < 3; ++i) n[i] = ReadFloat(vertex + layout.normalOffset + 4 * i);
    }
    float remaining = 1.0f;
    // Uses weights + 1 matrices. With one stored weight of 0.25, matrix 0 gets 0.25 and matrix 1
    // the remaining 0.75; with none, matrix 0 gets all of it.
    for (UINT m = 0; m <= weights; ++m) {
      const float w = m < weights ? ReadFloat(vertex + 12 + 4 * m) : remaining;
      remaining -= w;
      const float(*mat)[4] = matrices[m].m;
      float* out = positions->data() + static_cast<size_t>(v) * 3;
      for (int c = 0; c < 3; ++c) {
        out[c] += w * (p[0] * mat[0][c] + p[1] * mat[1][c] + p[2] * mat[2][c] + mat[3][c]);
      }
      if (hasNormals) {
        float* outNormal = normals->data() + static_cast<size_t>(v) * 3;
        for (int c = 0; c < 3; ++c) {
          // Row 3 is left out because translation must not affect a direction.
          outNormal[c] += w * (n[0] * mat[0][c] + n[1] * mat[1][c] + n[2] * mat[2][c]);
        }
      }
    }
  }
}

void ScreenToClip(const uint8_t* vertices, UINT stride, UINT count, UINT width, UINT height,
                  std::vector<float>* clip) {
  clip->resize(static_cast<size_t>(count) * 4);
  for (UINT v = 0; v < count; ++v) {
    const uint8_t* vertex = vertices + static_cast<size_t>(v) * stride;
    const float rhw = ReadFloat(vertex + 12);
    // A zero rhw has no reciprocal, so w falls back to 1.
    const float w = rhw != 0.0f ? 1.0f / rhw : 1.0f;
    float* out = clip->data() + static_cast<size_t>(v) * 4;
    // Multiplying by w cancels GL's later divide. At width 640, x = 0 gives 1 / 640 - 1, the
    // centre of the first pixel.
    out[0] = ((ReadFloat(vertex) + 0.5f) * 2.0f / width - 1.0f) * w;
    out[1] = ((ReadFloat(vertex + 4) + 0.5f) * 2.0f / height - 1.0f) * w;
    out[2] = (ReadFloat(vertex + 8) * 2.0f - 1.0f) * w;
    out[3] = w;
  }
}

// With row vectors, the product applies a first and then b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      product.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] +
                        a.m[r][3] * b.m[3][c];
    }
  }
  return product;
}

D3DMATRIX IdentityMatrix() {
  D3DMATRIX identity = {};
  for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
  return identity;
}

}  // namespace d3d8

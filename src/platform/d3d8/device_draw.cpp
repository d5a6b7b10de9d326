// Streams, indices and the draws. Vertices are read where they lie (a buffer's bytes or
// the caller's memory) after every index has been checked against them.
#include <algorithm>
#include <optional>

#include "platform/d3d8/device.h"
#include "platform/d3d8/diagnostics.h"

namespace d3d8 {

namespace {

// The count is kept in 64 bits so that the product cannot wrap before it is checked: two triangles
// take 6 vertices as a list and 4 as a strip or fan. An empty result makes Submit draw nothing and
// return D3D_OK, so a primitive type the layer lacks does not fail the call.
std::optional<PrimitiveShape> ShapeOf(D3DPRIMITIVETYPE type, UINT primitiveCount) {
  const uint64_t count = primitiveCount;
  uint64_t vertices = 0;
  GLenum mode = GL_TRIANGLES;
  switch (type) {
    case D3DPT_TRIANGLELIST:
      vertices = count * 3;
      break;
    case D3DPT_TRIANGLESTRIP:
      mode = GL_TRIANGLE_STRIP;
      vertices = count + 2;
      break;
    case D3DPT_TRIANGLEFAN:
      mode = GL_TRIANGLE_FAN;
      vertices = count + 2;
      break;
    default:
      ReportUnsupported("primitive type", type);
      return std::nullopt;
  }
  // A list of 0x55555555 triangles needs exactly 0xFFFFFFFF vertices and passes; one triangle more
  // no longer fits a UINT.
  if (vertices > 0xFFFFFFFFu) return std::nullopt;
  return PrimitiveShape{mode, static_cast<UINT>(vertices)};
}

}  // namespace

HRESULT Device::SetVertexShader(DWORD fvf) {
  // Any value is taken; CurrentLayout finds out at the next draw whether it can be drawn. No stale
  // flag is set, because BindVertexArrays compares the format with the one the arrays were last
  // set for.
  fvf_ = fvf;
  return D3D_OK;
}

HRESULT Device::GetVertexShader(DWORD* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = fvf_;
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
  if (stream != 0) {
    ReportUnsupported("vertex stream", stream);
    return D3DERR_INVALIDCALL;
  }
  auto* vertices = static_cast<VertexBuffer*>(buffer);
  if (vertices == stream0_ && stride == stride0_) return D3D_OK;
  // The device owns one reference to the bound buffer, so the new one is taken before the old one
  // is given up.
  if (vertices) vertices->AddRef();
  if (stream0_) stream0_->Release();
  stream0_ = vertices;
  stride0_ = stride;
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) {
  if (stream != 0 || !buffer || !stride) return D3DERR_INVALIDCALL;
  *buffer = stream0_;
  // The caller receives a reference of its own to release; with nothing bound it gets null and
  // D3D_OK.
  if (stream0_) stream0_->AddRef();
  *stride = stride0_;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) {
  auto* indices = static_cast<IndexBuffer*>(buffer);
  if (indices == indices_ && baseVertex == baseVertex_) return D3D_OK;
  if (indices) indices->AddRef();
  if (indices_) indices_->Release();
  indices_ = indices;
  baseVertex_ = baseVertex;
  return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertex) {
  if (!buffer || !baseVertex) return D3DERR_INVALIDCALL;
  *buffer = indices_;
  if (indices_) indices_->AddRef();
  *baseVertex = baseVertex_;
  return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  if (!stream0_ || stride0_ == 0) return D3DERR_INVALIDCALL;
  const UINT available = stream0_->Bytes().Length() / stride0_;
  // A start equal to the count passes with nothing left, and Submit then refuses any draw that
  // needs vertices. With 2400 bytes at stride 24 there are 100 vertices; start 98 leaves 2, too
  // few for a triangle.
  if (startVertex > available) return D3DERR_INVALIDCALL;
  const VertexSpan span = {stream0_->Bytes().Data() + static_cast<size_t>(startVertex) * stride0_,
                           stride0_, available - startVertex};
  return Submit(ShapeOf(type, primitiveCount), primitiveCount, span, nullptr, false);
}

// The caller's index range (the two unnamed parameters) is not used: Submit finds the vertices
// really reached by scanning the indices.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT, UINT, UINT startIndex,
                                     UINT primitiveCount) {
  if (!stream0_ || stride0_ == 0 || !indices_) return D3DERR_INVALIDCALL;
  const UINT available = stream0_->Bytes().Length() / stride0_;
  const UINT indexCount = indices_->Bytes().Length() / 2;
  const auto shape = ShapeOf(type, primitiveCount);
  // startIndex is compared first, so the subtraction in the last test cannot wrap below zero.
  if (baseVertex_ > available || startIndex > indexCount ||
      (shape && shape->vertexCount > indexCount - startIndex)) {
    return D3DERR_INVALIDCALL;
  }
  // The base vertex is folded into the data pointer, so the 16-bit indices go to GL unchanged and
  // are checked against what lies after it: with 100 vertices and base 40, the largest valid index
  // is 59.
  const VertexSpan span = {stream0_->Bytes().Data() + static_cast<size_t>(baseVertex_) * stride0_,
                           stride0_, available - baseVertex_};
  const auto* indices = reinterpret_cast<const uint16_t*>(indices_->Bytes().Data()) + startIndex;
  return Submit(shape, primitiveCount, span, indices, true);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                UINT stride) {
  // A draw from the caller's memory leaves stream 0 unset, as the platform does, even when the
  // call then fails.
  SetStreamSource(0, nullptr, 0);
  const auto shape = ShapeOf(type, primitiveCount);
  if (!vertices || stride == 0) return D3DERR_INVALIDCALL;
  // The pointer carries no length, so the span is taken to hold exactly the vertices the shape
  // needs.
  const VertexSpan span = {static_cast<const uint8_t*>(vertices), stride,
                           shape ? shape->vertexCount : 0};
  return Submit(shape, primitiveCount, span, nullptr, false);
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                       UINT primitiveCount, const void* indices,
                                       D3DFORMAT indexFormat, const void* vertices, UINT stride) {
  SetStreamSource(0, nullptr, 0);
  SetIndices(nullptr, 0);
  if (indexFormat != D3DFMT_INDEX16) {
    ReportUnsupported("index format", indexFormat);
    return D3DERR_INVALIDCALL;
  }
  if (!indices || !vertices || stride == 0 ||
      static_cast<uint64_t>(minIndex) + vertexCount > 0xFFFFFFFFu) {
    return D3DERR_INVALIDCALL;
  }
  // Indices count from the start of `vertices`, not from minIndex, so the span covers minIndex +
  // vertexCount vertices: minIndex 10 with 20 vertices allows indices up to 29.
  const VertexSpan span = {static_cast<const uint8_t*>(vertices), stride, minIndex + vertexCount};
  return Submit(ShapeOf(type, primitiveCount), primitiveCount, span,
                static_cast<const uint16_t*>(indices), false);
}

HRESULT Device::Submit(const std::optional<PrimitiveShape>& shape, UINT primitiveCount,
                       const VertexSpan& vertices, const uint16_t* indices, bool indicesInBuffer) {
  // These early returns report success without drawing. The zero test is needed apart from the
  // shape, since a strip of 0 primitives still has a vertexCount of 2.
  if (!shape) return D3D_OK;
  if (primitiveCount == 0) return D3D_OK;
  const VertexLayout* current = CurrentLayout();
  if (!current) return D3D_OK;
  const VertexLayout& layout = *current;
  if (vertices.stride < layout.size) {
    ReportFailure("vertex stride is smaller than its format");
    return D3DERR_INVALIDCALL;
  }
  UINT used = shape->vertexCount;
  if (indices) {
    used = VerticesReached(indices, shape->vertexCount, indicesInBuffer);
  }
  // Must come before anything is handed to GL, which reads client memory without knowing where it
  // ends.
  if (used > vertices.available) return D3DERR_INVALIDCALL;

  const bool transformed = layout.position == PositionKind::Transformed;
  // Blending uses no more weights than both the render state and the format give: state 3 with a
  // one-weight format gives 1. With 0 the vertices are drawn as untransformed ones, through
  // world_[0].
  const UINT blendWeights = layout.position == PositionKind::Blended
                                ? std::min<UINT>(renderStates_[D3DRS_VERTEXBLEND], layout.weights)
                                : 0;
  const PositionKind position = transformed          ? PositionKind::Transformed
                                : blendWeights > 0   ? PositionKind::Blended
                                                     : PositionKind::Untransformed;
  const bool lit = renderStates_[D3DRS_LIGHTING] && !transformed;
  // Comes after the checks, so a faulty draw still returns its error. The stale flags stay set,
  // and the next draw that does reach GL applies the state.
  if (DrawLeavesTargetAsItIs(lit, layout.diffuseOffset >= 0)) return D3D_OK;
  ApplyRasterStates();
  ApplyStage0();
  // Lighting goes before the transforms: ApplyLightPositions may load the view matrix alone into
  // the modelview and relies on ApplyTransforms to put the right one back.
  ApplyLighting(lit, layout.diffuseOffset >= 0);
  ApplyTransforms(position);
  BindVertexArrays(layout, vertices, used, position == PositionKind::Blended ? blendWeights : 0);
  const auto draw = [&] {
    if (indices) {
      glDrawElements(shape->mode, static_cast<GLsizei>(shape->vertexCount), GL_UNSIGNED_SHORT, indices);
    } else {
      glDrawArrays(shape->mode, 0, static_cast<GLsizei>(shape->vertexCount));
    }
  };
  if (tracer_) {
    tracer_->Draw(DescribeDraw(primitiveCount), draw);
  } else {
    draw();
  }
  return D3D_OK;
}

TracedDraw Device::DescribeDraw(UINT primitiveCount) const {
  TracedDraw record;
  record.fvf = fvf_;
  record.primitives = primitiveCount;
  if (Texture* texture = TextureOf(textures_[0])) {
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(0, &desc);
    record.textureWidth = desc.Width;
    record.textureHeight = desc.Height;
  }
  record.blended = renderStates_[D3DRS_ALPHABLENDENABLE] != 0;
  record.alphaTested = renderStates_[D3DRS_ALPHATESTENABLE] != 0;
  // Needs a depth surface as well as the state, by the same rule as ApplyRasterStates.
  record.depthTested = depth_ && renderStates_[D3DRS_ZENABLE] != 0;
  record.intoRenderTarget = target_ != backBuffer_.get();
  return record;
}

// The layout of the current format, described when the format changes; null for a format
// the layer cannot draw.
const VertexLayout* Device::CurrentLayout() {
  // layoutFvf_ starts empty, which equals no format, so the first call describes even format 0. A
  // format that failed is remembered too and is not described again at each draw.
  if (layoutFvf_ != fvf_) {
    VertexLayout layout;
    layout_ = DescribeVertexFormat(fvf_, &layout) ? std::optional<VertexLayout>(layout) : std::nullopt;
    layoutFvf_ = fvf_;
  }
  return layout_ ? &*layout_ : nullptr;
}

// The vertices `count` indices reach: the largest index plus one. A range of the index
// buffer is scanned once per version of its bytes; while the buffer is locked its bytes
// may change under the scan, so they are scanned on every draw.
UINT Device::VerticesReached(const uint16_t* indices, UINT count, bool indicesInBuffer) {
  const bool cacheable = indicesInBuffer && !indices_->Bytes().Locked();
  const uint64_t version = cacheable ? indices_->Bytes().Version() : 0;
  if (cacheable && indexScan_.version == version && indexScan_.first == indices &&
      indexScan_.count == count) {
    return indexScan_.used;
  }
  // `count` must not be 0, or the end pointer would be read; Submit has already returned for 0
  // primitives. The sum is done in UINT, so index 0xFFFF gives 65536 and does not wrap to 0.
  const UINT used = *std::max_element(indices, indices + count) + 1u;
  if (cacheable) indexScan_ = {version, indices, count, used};
  return used;
}

// Points GL's client arrays at the vertices; blended and pre-transformed positions (and
// blended normals) are first computed into scratch arrays for the `used` vertices.
// Current values stand in for absent arrays; after a draw with an array GL leaves its
// current value undefined, so they are set again whenever the arrays are.
void Device::BindVertexArrays(const VertexLayout& layout, const VertexSpan& vertices, UINT used,
                              UINT blendWeights) {
  const uint8_t* data = vertices.data;
  // GL reads client arrays when it draws, so arrays left pointing at the same bytes in the
  // same format need nothing; positions prepared on the CPU are pointed at every draw.
  const bool preparedPositions = layout.position == PositionKind::Transformed || blendWeights > 0;
  const ArraySource source = {data, vertices.stride, fvf_};
  if (!preparedPositions && arrays_ == source) return;
  // Forgetting the source after prepared positions makes the next plain draw set its arrays again,
  // even if it uses the same bytes as an earlier one.
  arrays_ = preparedPositions ? ArraySource{} : source;
  const GLsizei stride = static_cast<GLsizei>(vertices.stride);
  const bool hasNormals = layout.normalOffset >= 0;
  glEnableClientState(GL_VERTEX_ARRAY);
  bool normalsBlended = false;
  if (layout.position == PositionKind::Transformed) {
    // Sized by the target, not by the viewport, to match the full-target viewport ApplyTransforms
    // sets for this kind.
    ScreenToClip(data, vertices.stride, used, target_->Desc().Width, target_->Desc().Height,
                 &scratchPositions_);
    glVertexPointer(4, GL_FLOAT, 0, scratchPositions_.data());
  } else if (blendWeights > 0) {
    BlendVertices(layout, data, vertices.stride, used, blendWeights, world_.data(),
                  &scratchPositions_, &scratchNormals_);
    // The scratch arrays are packed, hence stride 0. They are members because GL reads them only
    // when the draw is issued, after this function has returned.
    glVertexPointer(3, GL_FLOAT, 0, scratchPositions_.data());
    normalsBlended = hasNormals;
  } else {
    glVertexPointer(3, GL_FLOAT, stride, data);
  }
  if (hasNormals) {
    glEnableClientState(GL_NORMAL_ARRAY);
    if (normalsBlended) {
      glNormalPointer(GL_FLOAT, 0, scratchNormals_.data());
    } else {
      glNormalPointer(GL_FLOAT, stride, data + layout.normalOffset);
    }
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
    // A zero normal makes every diffuse term 0, leaving a lit vertex its ambient and emissive
    // light.
    glNormal3f(0, 0, 0);
  }
  if (layout.diffuseOffset >= 0) {
    glEnableClientState(GL_COLOR_ARRAY);
    // A D3DCOLOR is 0xAARRGGBB, in memory the bytes blue, green, red, alpha: 0xFF8040C0 lies as C0
    // 40 80 FF, which is the order GL_BGRA reads.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, data + layout.diffuseOffset);
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    // Opaque white is the platform's diffuse colour for vertices without one, and leaves a
    // modulated texture unchanged.
    glColor4f(1, 1, 1, 1);
  }
  glClientActiveTexture(GL_TEXTURE0);
  if (layout.texCoordOffset >= 0) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, data + layout.texCoordOffset);
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glMultiTexCoord2f(GL_TEXTURE0, 0, 0);
  }
}

}  // namespace d3d8

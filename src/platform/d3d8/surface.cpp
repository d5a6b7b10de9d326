/*
 * Carries pixels between GL and a byte buffer in the surface's own format, driven by locking.
 * LockRect remembers the rectangle and flags and returns a pointer into pixels_, which ReadBack
 * first fills from GL for a render target. UnlockRect then hands that rectangle to Upload, which
 * decodes it to 0xAARRGGBB and writes it to the GL level. The GL paths run only while
 * link_->device is set.
 */
#include "platform/d3d8/surface.h"

#include <bit>
#include <utility>

#include "platform/d3d8/pixel_format.h"

// GL_BGRA with GL_UNSIGNED_BYTE means blue first in memory, which is how little-endian stores the
// value: 0x80FF0000 lies as 00 00 FF 80.
static_assert(std::endian::native == std::endian::little,
              "0xAARRGGBB values are handed to GL as BGRA bytes");

namespace d3d8 {

Surface::Surface(SharedDeviceLink link, IUnknown* container, SurfaceKind kind,
                 const D3DSURFACE_DESC& desc, GLuint glName, GLint level)
    : link_(std::move(link)), container_(container), kind_(kind), desc_(desc), glName_(glName),
      level_(level) {
  desc_.Type = D3DRTYPE_SURFACE;
  // Rows have no padding, so 64 x 32 at 4 bytes a pixel gives 256 * 32 = 8192. Pitch() reads
  // desc_, which must be set by now.
  desc_.Size = Pitch() * desc_.Height;
  if (kind_ == SurfaceKind::Image || kind_ == SurfaceKind::TextureLevel) {
    pixels_.assign(desc_.Size, 0);
  }
}

// A contained surface forwards its count, so holding it keeps the container alive, and Release
// never deletes a surface its container owns.
ULONG Surface::AddRef() { return container_ ? container_->AddRef() : ++ownReferences_; }

ULONG Surface::Release() {
  if (container_) return container_->Release();
  const ULONG left = --ownReferences_;
  if (left == 0) delete this;
  return left;
}

HRESULT Surface::GetDevice(IDirect3DDevice8** device) { return GetLinkedDevice(link_, device); }

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

UINT Surface::BytesPerPixelOfDesc() const { return BytesPerPixel(desc_.Format); }

bool Surface::Contains(const RECT& rect) const {
  // The sign and order tests come first, so the casts to UINT never see a negative value. Empty
  // rectangles are refused.
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         static_cast<UINT>(rect.right) <= desc_.Width && static_cast<UINT>(rect.bottom) <= desc_.Height;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (!locked || locked_ || kind_ == SurfaceKind::Depth) return D3DERR_INVALIDCALL;
  const RECT whole = {0, 0, static_cast<LONG>(desc_.Width), static_cast<LONG>(desc_.Height)};
  const RECT area = rect ? *rect : whole;
  if (!Contains(area)) return D3DERR_INVALIDCALL;
  // The whole level is read even for a small rectangle, because ReadBack sizes and fills the full
  // buffer that pBits points into.
  if (kind_ == SurfaceKind::RenderTarget) {
    if (!link_->device) return D3DERR_INVALIDCALL;
    ReadBack();
  }
  locked_ = true;
  lockFlags_ = flags;
  lockedRect_ = area;
  locked->Pitch = static_cast<int32_t>(Pitch());
  locked->pBits = pixels_.data() + area.top * Pitch() + area.left * BytesPerPixelOfDesc();
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  const bool sendsToGl = kind_ == SurfaceKind::TextureLevel || kind_ == SurfaceKind::RenderTarget;
  // Once the device is gone the unlock still succeeds, but nothing is sent.
  if (sendsToGl && !(lockFlags_ & D3DLOCK_READONLY) && link_->device) Upload(lockedRect_);
  // GL may draw into the target before the next lock, which reads it afresh. A pointer from this
  // lock is dead from here on.
  if (kind_ == SurfaceKind::RenderTarget) {
    pixels_.clear();
    pixels_.shrink_to_fit();
  }
  return D3D_OK;
}

void Surface::ReadBack() {
  std::vector<D3DCOLOR> argb(static_cast<size_t>(desc_.Width) * desc_.Height);
  {
    ScopedTextureBinding binding(glName_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, level_, GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
  }
  pixels_.resize(desc_.Size);
  const UINT bytes = BytesPerPixelOfDesc();
  for (size_t i = 0; i < argb.size(); ++i) EncodePixel(desc_.Format, argb[i], &pixels_[i * bytes]);
}

void Surface::Upload(const RECT& rect) {
  const UINT width = rect.right - rect.left;
  const UINT height = rect.bottom - rect.top;
  const UINT bytes = BytesPerPixelOfDesc();
  std::vector<D3DCOLOR> argb(static_cast<size_t>(width) * height);
  for (UINT y = 0; y < height; ++y) {
    const uint8_t* row = pixels_.data() + (rect.top + y) * Pitch() + rect.left * bytes;
    for (UINT x = 0; x < width; ++x) argb[y * width + x] = DecodePixel(desc_.Format, row + x * bytes);
  }
  ScopedTextureBinding binding(glName_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The rectangle was repacked without gaps, so a row length left by other code would make GL step
  // wrongly between rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, level_, rect.left, rect.top, width, height, GL_BGRA,
                  GL_UNSIGNED_BYTE, argb.data());
}

ScopedTextureBinding::ScopedTextureBinding(GLuint texture) {
  // The binding query answers for the active unit, so unit 0 is selected first. The destructor
  // doesn't select it again: code inside the scope must leave unit 0 active.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_);
  glBindTexture(GL_TEXTURE_2D, texture);
}

ScopedTextureBinding::~ScopedTextureBinding() {
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_));
}

}  // namespace d3d8

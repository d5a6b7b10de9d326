// The D3DX8 services the game calls, over our Direct3D 8 layer. This header is the whole
// contract of the layer; each call says what the game relies on.
#pragma once

#include "platform/d3d8/d3d8.h"

// ---------------------------------------------------------------------------------------
// Math: row-major matrices, row vectors (p' = p x M), translation in the fourth row.

struct D3DXVECTOR2 {
  float x, y;
};

struct D3DXVECTOR3 : D3DVECTOR {
  D3DXVECTOR3() = default;
  constexpr D3DXVECTOR3(float x, float y, float z) : D3DVECTOR{x, y, z} {}
};

// x, y, z the vector part, w the scalar part.
struct D3DXQUATERNION {
  float x, y, z, w;
};

// Passed to the device's transform calls as it is.
struct D3DXMATRIX : D3DMATRIX {};

// The kernel's vector and matrix types share these layouts.
static_assert(sizeof(D3DXVECTOR3) == 12 && sizeof(D3DXQUATERNION) == 16 && sizeof(D3DXMATRIX) == 64);

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// out = m1 x m2 (m1 applied first); out may be either operand.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2);
// The inverse of m; null and out untouched when m is singular. determinant may be null.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
// Rotations by angle radians, counter-clockwise looking down the axis toward the origin.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
// Roll about z first, then pitch about x, then yaw about y: Rz x Rx x Ry.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
// The rotation of a unit quaternion.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);
// Right-handed camera: the eye looks toward at, up gives the vertical.
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// Right-handed projections of a view volume w x h at the near plane, depth 0..1.
D3DXMATRIX* D3DXMatrixPerspectiveRH(D3DXMATRIX* out, float w, float h, float zn, float zf);
D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf);

// Spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter arc.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t);

// The point (x, y, z, 1) x m, divided by its w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// The direction (x, y, z, 0) x m: the upper 3x3 only.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// v scaled to unit length; a zero vector stays zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);

// ---------------------------------------------------------------------------------------
// Textures and surfaces from image files. Every call returns D3D_OK, D3DXERR_INVALIDDATA for
// a file it cannot read (unknown format, damaged, truncated, wider or higher than 4096), or
// the device's failure; nothing is thrown. A failure leaves the out-pointer null.

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

// A size, level count, format or filter taken from the file or chosen by the layer.
constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;

// Filters. NONE copies without scaling; TRIANGLE averages every source pixel a destination
// pixel covers; BOX is taken as LINEAR, which equals it for halving. D3DX_DEFAULT means
// TRIANGLE as a filter and BOX as a mip filter.
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;

enum D3DXIMAGE_FILEFORMAT : DWORD {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
};

// What a file holds: its size, one level, its pixel format (DXT codes for compressed DDS).
struct D3DXIMAGE_INFO {
  UINT Width, Height, Depth, MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// Palettes are never used: every palette argument may be null and is ignored.
struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};

// A blank texture. Width or height D3DX_DEFAULT (or 0): 256; levels D3DX_DEFAULT or 0: the
// whole chain; format D3DFMT_UNKNOWN or D3DX_DEFAULT: A8R8G8B8.
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);

// A texture from a BMP, DIB, TGA, PPM, PNG, JPEG or DDS file held in memory. Width or
// height D3DX_DEFAULT (or 0): the file's, rounded up to a power of two (800 x 600 gives
// 1024 x 1024); the picture is scaled to level 0 with the filter and each further level is
// made from the one above with the mip filter. A colour key other than 0 turns every file
// pixel equal to it (as A8R8G8B8) into transparent black before scaling. Format
// D3DFMT_UNKNOWN: the file's, or the nearest format the device takes. info, when not null,
// receives what the file holds.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT size,
                                            UINT width, UINT height, UINT mipLevels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                            DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                            PALETTEENTRY* palette, IDirect3DTexture8** texture);

// The same from a file, with every choice D3DX_DEFAULT, format from the file, the managed
// pool and no colour key. The path may be composed the game's way (backslashes, any case).
// D3DERR_NOTFOUND when the file cannot be read.
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8* device, const char* path, IDirect3DTexture8** texture);

// Copies sourceRect of source (null: the whole surface) into destRect of dest (null: the
// whole surface), converting formats and scaling with the filter; the colour key as above.
// Source and destination may be the same surface.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* dest, const PALETTEENTRY* destPalette,
                                   const RECT* destRect, IDirect3DSurface8* source,
                                   const PALETTEENTRY* sourcePalette, const RECT* sourceRect,
                                   DWORD filter, D3DCOLOR colorKey);

// Writes the surface (sourceRect of it, or the whole) or the texture's level 0 as a 24-bit
// BMP file, which D3DXCreateTextureFromFileA reads back. Only D3DXIFF_BMP is written;
// D3DERR_INVALIDCALL for any other format, E_FAIL when the file cannot be written.
HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface8* surface,
                               const PALETTEENTRY* palette, const RECT* sourceRect);
HRESULT D3DXSaveTextureToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture8* texture,
                               const PALETTEENTRY* palette);

// ---------------------------------------------------------------------------------------
// Sprite: textured screen rectangles, one draw call each.

class ID3DXSprite : public IUnknown {
 public:
  // Saves the device states that drawing changes and sets its own: alpha blending (source
  // alpha, inverse source alpha), no depth test, no culling, no lighting or fog, stage 0
  // texture x diffuse with linear filtering and clamped addressing.
  virtual HRESULT Begin() = 0;
  // Draws sourceRect of the texture's level 0 (null: all of it), scaled by scaling (null:
  // 1, 1), turned by rotation radians (clockwise on screen) about rotationCenter (in scaled
  // pixels from the rectangle's top-left corner; null: that corner), then moved by
  // translation (null: 0, 0) in back-buffer pixels; texels land on whole pixels. The
  // texture's colour and alpha are multiplied by color. Outside Begin and End, the call
  // makes its own pair.
  virtual HRESULT Draw(IDirect3DTexture8* texture, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                       const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
                       D3DCOLOR color) = 0;
  // Restores every state Begin saved: the device is as it was before Begin.
  virtual HRESULT End() = 0;
};

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** sprite);

// ---------------------------------------------------------------------------------------
// Render to surface: a scene drawn into a render-target texture's surface.

class ID3DXRenderToSurface : public IUnknown {
 public:
  // Keeps the device's render target, depth buffer and viewport, draws into surface (of
  // the size and format given at creation) and begins a scene on the device. The device's
  // own scene must be ended first. viewport null: the whole surface.
  virtual HRESULT BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport) = 0;
  // Ends the scene and gives the device back its render target, depth buffer and viewport.
  virtual HRESULT EndScene() = 0;
};

// Without a depth buffer only: depthStencil TRUE answers D3DERR_NOTAVAILABLE.
HRESULT D3DXCreateRenderToSurface(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format,
                                  BOOL depthStencil, D3DFORMAT depthStencilFormat,
                                  ID3DXRenderToSurface** renderToSurface);

// ---------------------------------------------------------------------------------------
// Font: text in a built-in line-drawn face, for diagnostics; no system font is needed.

// The font description; only the height and width are read, to size the face (0 and 0 give
// glyphs about 12 pixels high). The face name is ignored.
struct LOGFONTA {
  LONG lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
  BYTE lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision, lfClipPrecision, lfQuality,
      lfPitchAndFamily;
  char lfFaceName[32];
};

constexpr DWORD DT_TOP = 0x0;
constexpr DWORD DT_LEFT = 0x0;
constexpr DWORD DT_NOCLIP = 0x100;
constexpr DWORD DT_CALCRECT = 0x400;

class ID3DXFont : public IUnknown {
 public:
  // Draws count bytes of text (-1: up to its terminating zero) from the top-left corner of
  // rect, a line feed starting a new line, in color, and returns the height drawn. Glyphs
  // are not clipped to the rectangle. DT_CALCRECT draws nothing and sets the rectangle's
  // right and bottom to what the text covers. The device's states are left as they were.
  virtual int DrawTextA(const char* text, int count, RECT* rect, DWORD format, D3DCOLOR color) = 0;
};

HRESULT D3DXCreateFontIndirect(IDirect3DDevice8* device, const LOGFONTA* description, ID3DXFont** font);

// ---------------------------------------------------------------------------------------
// Meshes and skin meshes from .X data.

#include "platform/d3dx8/d3dx8mesh.h"

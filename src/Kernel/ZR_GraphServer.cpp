/*
 * Turns texture and material resources into records that the rest of the game points to. A request
 * maps the ID to a slot; a texture slot is filled on first use by reading its record, decoding
 * bitmap and mask, merging the mask into the alpha and, for several frames, cutting the picture
 * into one texture per frame. A material is read on each request and pulls in its texture through
 * the same path. Both tables get their size in the constructor and are not resized later, which
 * keeps the returned pointers valid while the server lives.
 */
#include "Kernel/ZR_GraphServer.h"

#include "Kernel/ZR_TypedIndex.h"

#include <strings.h>

#include <cstring>
#include <exception>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_HeldInterface.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceRead.h"
#include "Kernel/ZR_TextureOps.h"
#include "Kernel/ZR_TypedIndex.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

constexpr char kModule[] = "ZR_GraphServer";
// The groups whose textures ReleaseGroups forgets.
constexpr const char* kReleasedGroups[] = {"Dicaly_Texture", "T_Interface", "T_Help"};

// Compares whole names without regard to case, so a group that merely starts with a listed name
// does not match.
bool IsReleasedGroup(const std::string& name) {
  for (const char* released : kReleasedGroups) {
    if (strcasecmp(name.c_str(), released) == 0) return true;
  }
  return false;
}

[[noreturn]] void Fail(const std::string& message) {
  ZR_THROW_FATAL(message.c_str(), nullptr, true, false, false);
}

void Log(const std::string& text) {
  if (GlobalLog) GlobalLog->Write(text);
}

// Assembles the value byte by byte, low byte first, so neither alignment nor the host's byte order
// matters: 02 01 gives 0x0102, or 258.
std::uint16_t U16At(const std::uint8_t* bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
std::uint32_t U32At(const std::uint8_t* bytes, std::size_t at) {
  // Each byte is widened to unsigned before its shift; a plain int would have a top byte of 0x80
  // or more shifted into its sign bit.
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
float FloatAt(const std::uint8_t* bytes, std::size_t at) {
  const std::uint32_t bits = U32At(bytes, at);
  float value;
  // Copies the bits instead of casting the pointer, which would break the aliasing rules.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
D3DCOLORVALUE ColourAt(const std::uint8_t* bytes, std::size_t at) {
  return {FloatAt(bytes, at), FloatAt(bytes, at + 4), FloatAt(bytes, at + 8), FloatAt(bytes, at + 12)};
}

std::vector<std::uint8_t> ReadImage(CZR_IOManager* io, ResourceID id) {
  return ZR_RESOURCE_READ(io, id).ReadAll();
}

// A 32-bit TGA keeps its pixel depth in byte 16 of its header.
bool IsTga32(const std::vector<std::uint8_t>& image) { return image.size() > 16 && image[16] == 32; }

HRESULT CreateFromImage(IDirect3DDevice8* device, const std::vector<std::uint8_t>& image, UINT levels,
                        D3DFORMAT format, D3DCOLOR colorKey, IDirect3DTexture8** texture) {
  // Without a device this reports a failure code, which LoadTexture can log like any other failed
  // creation.
  if (!device) return D3DERR_INVALIDCALL;
  // The managed pool keeps a system memory copy, so the textures outlast a device reset.
  return D3DXCreateTextureFromFileInMemoryEx(
      device, image.data(), static_cast<UINT>(image.size()), D3DX_DEFAULT, D3DX_DEFAULT, levels, 0, format,
      D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE, colorKey, nullptr, nullptr, texture);
}

HRESULT CreateBlank(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, D3DFORMAT format,
                    IDirect3DTexture8** texture) {
  if (!device) return D3DERR_INVALIDCALL;
  return D3DXCreateTexture(device, width, height, levels, 0, format, D3DPOOL_MANAGED, texture);
}

// What the frames of one texture may cost together: twice the pixels of the largest
// picture, room for such a picture cut into frames with their second mip levels.
constexpr std::uint64_t kMaxFramesCost = 2ull * 4096 * 4096 * 4;
// What each frame costs beyond its pixels, as its own texture here and in GL: with it, a
// grid of tiny cells cannot make tens of thousands of textures out of one small picture.
constexpr std::uint64_t kFrameTextureCost = 16 * 1024;

// Four bytes a pixel, a quarter more for a second mip level.
std::uint64_t FramesCost(const TextureRecord& record, UINT frameWidth, UINT frameHeight) {
  // Widened to 64 bits before multiplying, so large frames cannot wrap. A 256x256 frame costs
  // 262144 bytes, 327680 with its second level and 344064 with the fixed share; 16 of them cost
  // 5505024, well under the limit of 134217728.
  std::uint64_t pixelBytes = std::uint64_t{frameWidth} * frameHeight * 4;
  if (record.flags & kTextureTwoMipLevels) pixelBytes += pixelBytes / 4;
  return record.frameCount * (pixelBytes + kFrameTextureCost);
}

// Flag 0x2 forces A8R8G8B8; otherwise flag 0x8 chooses the frame's alpha format over its
// plain one.
D3DFORMAT TextureFormat(const CZR_GameMainFrame* frame, std::uint32_t flags) {
  // The forced format is tested first, so it wins over the alpha flag and needs no frame.
  if (flags & kTextureForceA8R8G8B8) return D3DFMT_A8R8G8B8;
  if (!frame) return D3DFMT_UNKNOWN;
  return flags & kTextureHasAlpha ? frame->m_AlphaTextureFormat : frame->m_PlainTextureFormat;
}

}  // namespace

CZR_GraphServer::CZR_GraphServer(CZR_IOManager* io) : m_io(io), m_names(io ? io->NameServer() : nullptr) {
  // Without a name server both tables stay empty, and the lookups and bulk releases return on that
  // before they touch m_names.
  if (!m_names) return;
  m_textures.resize(static_cast<std::size_t>(m_names->CountOfType(kTextureTypeKey)));
  m_materials.resize(static_cast<std::size_t>(m_names->CountOfType(kMaterialTypeKey)));
}

CZR_GraphServer::~CZR_GraphServer() {
  for (TextureRecord& record : m_textures) ReleaseTexture(&record);
}

int CZR_GraphServer::SlotIndex(ResourceID id, std::uint32_t typeKey, std::size_t count) const {
  const int index = IndexOfType(*m_names, id, typeKey);
  // Checks both ends, since the index goes straight into a vector.
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    Log("GSE: Offset>PicCount\n");
    return -1;
  }
  return index;
}

TextureRecord* CZR_GraphServer::GetTexture(ResourceID id) {
  if (id == kNoResource || id == 0 || m_textures.empty()) return nullptr;
  const int index = SlotIndex(id, kTextureTypeKey, m_textures.size());
  if (index < 0) return nullptr;
  TextureRecord& record = m_textures[index];
  // Loaded means that the frame list is not empty, even if its entries are null. A texture that
  // could not be created is therefore not tried again on each request, and callers must expect a
  // null first frame.
  if (!record.IsLoaded()) LoadTexture(record, id);
  return &record;
}

void CZR_GraphServer::ReadTextureRecord(TextureRecord& record, ResourceID id) {
  CZR_ResourceRead resource = ZR_RESOURCE_READ(m_io, id);
  if (resource.Size() == 0) Fail(FormatString("File Size is Zero IDTexture=%d\n", id));
  std::uint8_t bytes[kTextureRecordSize];
  resource.Read(bytes, sizeof bytes);
  const std::uint16_t columns = U16At(bytes, 12), rows = U16At(bytes, 14), frameCount = U16At(bytes, 16);
  // Tested before any field is assigned, so a rejected grid leaves the record as it was.
  if (!FrameGridHoldsFrames(columns, rows, frameCount)) {
    Fail(FormatString("Bad frame grid IDTexture=%d frames=%d columns=%d rows=%d\n", id, frameCount, columns,
                      rows));
  }
  record.bitmapId = static_cast<ResourceID>(U32At(bytes, 0));
  record.maskId = static_cast<ResourceID>(U32At(bytes, 4));
  record.columns = columns;
  record.rows = rows;
  record.frameCount = frameCount;
  record.reserved = U16At(bytes, 18);
  record.colorKey = U32At(bytes, 20);
  // Replaces all flags, including a kTextureHasAlpha left by an earlier load; LoadTexture sets
  // that one again from the bitmap.
  record.flags = U32At(bytes, 24);
}

// Fills the record's frame list. Bad records and grids are fatal, while a failed texture creation
// is only logged and leaves null frames. The holders release mask and picture on each way out,
// exceptions included.
void CZR_GraphServer::LoadTexture(TextureRecord& record, ResourceID id) {
  // A new record has no flags set, so its first load reads from the resource even if the stored
  // flags then ask to keep it.
  if (!(record.flags & kTextureKeepRecord)) ReadTextureRecord(record, id);
  const bool hasBitmap = record.bitmapId != kNoResource;
  const bool hasMask = record.maskId != kNoResource;
  if (!hasBitmap && !hasMask) {
    Fail(FormatString("File failed IDBitmap=%d,IDMask=%d\n,ID_Texture==%d\n", kNoResource, kNoResource, id));
  }

  const CZR_GameMainFrame* frame = m_io->Frame();
  IDirect3DDevice8* device = frame ? frame->m_pDevice : nullptr;
  HeldInterface<IDirect3DTexture8> mask;
  HeldInterface<IDirect3DTexture8> picture;
  HRESULT result = D3D_OK;
  const UINT levels = record.flags & kTextureTwoMipLevels ? 2 : 1;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  {
    // The file bytes live only in this block, so they are freed before the frame textures are
    // made.
    std::vector<std::uint8_t> bitmapData;
    std::vector<std::uint8_t> maskData;
    if (hasBitmap) {
      bitmapData = ReadImage(m_io, record.bitmapId);
      // Must run before TextureFormat below, which picks the alpha format by this flag.
      if (IsTga32(bitmapData)) record.flags |= kTextureHasAlpha;
    }
    if (hasMask) maskData = ReadImage(m_io, record.maskId);

    if (hasBitmap && hasMask) {
      try {
        // An exception here costs only the mask: it is logged, and the picture is still created.
        CreateFromImage(device, maskData, D3DX_DEFAULT, D3DFMT_A8R8G8B8, 0, mask.Out());
      } catch (const std::exception&) {
        LogD3DXException(kModule, __LINE__);
        Log(FormatString("Exception create Mask texture IDMask=%d IDBitmap=%d flags=%x\n", record.maskId,
                         record.bitmapId, record.flags));
      }
    }

    format = TextureFormat(frame, record.flags);
    // After an exception the result is still D3D_OK, so the failure check further down does not
    // log the same error twice.
    try {
      result = hasBitmap ? CreateFromImage(device, bitmapData, levels, format, record.colorKey, picture.Out())
                         : CreateBlank(device, D3DX_DEFAULT, D3DX_DEFAULT, levels, format, picture.Out());
    } catch (const std::exception&) {
      LogD3DXException(kModule, __LINE__);
      Log(FormatString("Exception create texture IDTexture=%d IDBitmap=%d IDMask=%d Format=%s flags=%x\n", id,
                       record.bitmapId, record.maskId, TextureFormatName(format), record.flags));
    }
    D3DSURFACE_DESC top{};
    // D3DX may substitute a format the device supports for the one requested; the log then shows
    // both numbers.
    if (picture && SUCCEEDED(picture->GetLevelDesc(0, &top)) && top.Format != format) {
      Log(FormatString("GS: FCH: %d to %d\n", static_cast<int>(format), static_cast<int>(top.Format)));
    }
  }
  if (FAILED(result)) {
    Log(FormatString("Error create texture IDTexture=%d IDBitmap=%d IDMask=%d Format=%s Res=%s flags=%x\n",
                     id, record.bitmapId, record.maskId, TextureFormatName(format), ResultName(result),
                     record.flags));
  }
  // Has to come before the split and the mip filling, since both work from the picture's top level
  // and would otherwise miss the mask's alpha.
  if (hasMask) CopyMaskToAlpha(picture.Get(), mask.Get());

  // A single frame skips the check because its grid may hold zeros. Running it before the frame
  // list is assigned keeps a rejected record unloaded.
  if (record.frameCount != 1 && picture) CheckFramesFitPicture(record, picture.Get(), id);
  record.frames.assign(record.frameCount, nullptr);
  if (record.frameCount == 1) {
    // Detaching passes the reference to the record; otherwise the holder would release the texture
    // at the end of this function.
    record.frames[0] = picture.Detach();
    if (record.frames[0] && (record.flags & kTextureTwoMipLevels)) FillMipLevels(record.frames[0]);
  } else if (picture) {
    SplitFrames(device, record, picture.Get(), levels, format);
  }
}

// Needs a picture that passed CheckFramesFitPicture, which rules out the divisions by zero below,
// and a frame list already sized to frameCount.
void CZR_GraphServer::SplitFrames(IDirect3DDevice8* device, TextureRecord& record, IDirect3DTexture8* picture,
                                  UINT levels, D3DFORMAT format) {
  D3DSURFACE_DESC top{};
  picture->GetLevelDesc(0, &top);
  // Integer division drops the remainder: a 256 pixel width in 3 columns gives frames of 85 and
  // leaves the last pixel column unused.
  const UINT frameWidth = top.Width / record.columns;
  const UINT frameHeight = top.Height / record.rows;
  HeldInterface<IDirect3DSurface8> source;
  picture->GetSurfaceLevel(0, source.Out());
  for (std::uint16_t i = 0; i < record.frameCount; ++i) {
    // The texture goes directly into the record's slot, so the record owns it at once, and frames
    // made before a failure can still be released through it.
    if (FAILED(CreateBlank(device, frameWidth, frameHeight, levels, format, &record.frames[i]))) {
      Fail("can`t creat Tmp Texture");
    }
    // Frame 5 in a grid of 4 columns with 64x64 cells is column 1, row 1, so its cell runs from
    // (64, 64) up to but not including (128, 128).
    const LONG left = static_cast<LONG>(frameWidth * (i % record.columns));
    const LONG top = static_cast<LONG>(frameHeight * (i / record.columns));
    const RECT cell{left, top, left + static_cast<LONG>(frameWidth), top + static_cast<LONG>(frameHeight)};
    const POINT origin{0, 0};
    HeldInterface<IDirect3DSurface8> frame;
    if (source && SUCCEEDED(record.frames[i]->GetSurfaceLevel(0, frame.Out()))) {
      device->CopyRects(source.Get(), &cell, 1, frame.Get(), &origin);
    }
    // CopyRects filled only the top level, so the second one can be made only after it.
    if (record.flags & kTextureTwoMipLevels) FillMipLevels(record.frames[i]);
  }
}

// A cell narrower or lower than one pixel would be created at D3DX's default size, once per
// frame; with cells of at least one pixel the frames never hold more pixels than the
// picture does, but each is a texture of its own.
void CZR_GraphServer::CheckFramesFitPicture(const TextureRecord& record, IDirect3DTexture8* picture,
                                            ResourceID id) const {
  D3DSURFACE_DESC top{};
  picture->GetLevelDesc(0, &top);
  // The zero tests come first because they guard the divisions after them. A 64 pixel width in 100
  // columns divides to 0 and is refused.
  if (record.columns == 0 || record.rows == 0 || top.Width / record.columns == 0 ||
      top.Height / record.rows == 0) {
    Fail(FormatString("Frames smaller than a pixel IDTexture=%d columns=%d rows=%d picture=%ux%u\n", id,
                      record.columns, record.rows, top.Width, top.Height));
  }
  const UINT frameWidth = top.Width / record.columns, frameHeight = top.Height / record.rows;
  // The fixed share per texture decides for tiny cells: a 128x128 picture cut 100 by 100 has 10000
  // one-pixel frames, costing 10000 * (4 + 16384) = 163880000, which is over the limit.
  if (FramesCost(record, frameWidth, frameHeight) > kMaxFramesCost) {
    Fail(FormatString("Frames cost too much IDTexture=%d frames=%d of %ux%u\n", id, record.frameCount,
                      frameWidth, frameHeight));
  }
}

// Rereads into the same slot, so holders of an earlier pointer see the new values, and changes
// they made to the material are lost.
MaterialRecord* CZR_GraphServer::GetMaterial(ResourceID id) {
  if (m_materials.empty()) return nullptr;
  const int index = SlotIndex(id, kMaterialTypeKey, m_materials.size());
  if (index < 0) return nullptr;
  MaterialRecord& slot = m_materials[index];
  {
    // The block ends this read before GetTexture below starts reads of its own.
    CZR_ResourceRead resource = ZR_RESOURCE_READ(m_io, id);
    if (resource.Size() == 0) Fail(FormatString("File Size is Zero IDMaterial=%d\n", id));
    std::uint8_t bytes[kMaterialRecordSize];
    resource.Read(bytes, sizeof bytes);
    slot.textureId = static_cast<ResourceID>(U32At(bytes, 0));
    slot.material.Diffuse = ColourAt(bytes, 4);
    slot.material.Ambient = ColourAt(bytes, 20);
    slot.material.Specular = ColourAt(bytes, 36);
    slot.material.Emissive = ColourAt(bytes, 52);
    slot.material.Power = FloatAt(bytes, 68);
    slot.reserved = U32At(bytes, 72);
    slot.flags = U32At(bytes, 76);
  }
  // Cleared first, so an untextured material, or one whose texture load throws, does not keep the
  // pointer of an earlier read.
  slot.texture = nullptr;
  const bool textured = slot.textureId != kNoResource && (slot.flags & kMaterialTextured);
  if (textured) slot.texture = GetTexture(slot.textureId);
  return &slot;
}

// Drops only the frames; image IDs and flags stay, and the record's address remains valid. Frame
// pointers that users took from it do not. Releasing an unloaded record is harmless.
void CZR_GraphServer::ReleaseTexture(TextureRecord* record) {
  if (!record || !record->IsLoaded()) return;
  for (IDirect3DTexture8*& frame : record->frames) {
    if (frame) frame->Release();
    frame = nullptr;
  }
  // Emptying the list is what makes IsLoaded false, so the next GetTexture loads again.
  record->frames.clear();
  record->frames.shrink_to_fit();
}

void CZR_GraphServer::ReleaseAll() {
  if (m_textures.empty() || m_materials.empty()) return;
  for (TextureRecord& record : m_textures) {
    ReleaseTexture(&record);
    record.bitmapId = kNoResource;
    record.maskId = kNoResource;
  }
  // Plain assignment is enough, as a slot's texture pointer is not owned.
  for (MaterialRecord& slot : m_materials) slot = MaterialRecord{};
}

void CZR_GraphServer::ReleaseGroups() {
  if (m_textures.empty() || m_materials.empty()) return;
  for (std::uint16_t g = 0; g < m_names->GroupCount(); ++g) {
    const ResourceGroup* group = m_names->GetGroup(g);
    if (!group || !IsReleasedGroup(group->name)) continue;
    for (std::uint16_t e = 0; e < group->entries.Count(); ++e) {
      const ResourceEntry* entry = group->entries.ValueAt(e);
      // Goes from the entry's name to its ID and then to an index; entries that do not resolve, or
      // that land beyond the texture table, are skipped.
      const int index = entry ? m_names->IdToIndex(m_names->IdByName(entry->name.c_str())) : -1;
      if (index < 0 || static_cast<std::size_t>(index) >= m_textures.size()) continue;
      TextureRecord& record = m_textures[index];
      record.bitmapId = kNoResource;
      record.maskId = kNoResource;
      ReleaseTexture(&record);
    }
  }
}

// The load-by-ID server of pictures: one texture record per texture resource (type key
// 22), loaded on first use and kept for the run, and one material slot per material
// resource (type key 21), read again on every request. It owns every record, slot and
// frame texture; users keep pointers and never free them. Textures are created on the
// device of the IO manager's frame in the formats it names. The shared archive stream is
// never closed here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_IOManager;
class CZR_NameServer;

class CZR_GraphServer {
 public:
  // One default record per texture entry and one empty slot per material entry.
  explicit CZR_GraphServer(CZR_IOManager* io);
  // Releases every record's frame textures.
  virtual ~CZR_GraphServer();
  CZR_GraphServer(const CZR_GraphServer&) = delete;
  CZR_GraphServer& operator=(const CZR_GraphServer&) = delete;

  // The loaded record of a texture resource, loading it on first use; null for -1 and 0,
  // without texture records, and for an ID past the texture entries (which is logged).
  TextureRecord* GetTexture(ResourceID id);
  // The material slot, read afresh; null without material slots and for an ID past the
  // material entries (which is logged).
  MaterialRecord* GetMaterial(ResourceID id);

  // Releases the record's frame textures; it then reads as not loaded.
  void ReleaseTexture(TextureRecord* record);
  // Releases every record and forgets every record's images and every material slot.
  void ReleaseAll();
  // Releases and forgets the images of the records of the interface and help groups.
  void ReleaseGroups();

  std::size_t TextureCount() const { return m_textures.size(); }
  std::size_t MaterialCount() const { return m_materials.size(); }

 private:
  // The slot index of an ID among the entries of its type, or -1 (logged) past the count.
  int SlotIndex(ResourceID id, std::uint32_t typeKey, std::size_t count) const;
  void LoadTexture(TextureRecord& record, ResourceID id);
  void ReadTextureRecord(TextureRecord& record, ResourceID id);
  // A fatal error unless every cell of the record's grid holds at least one pixel and the
  // frames, each a texture of its own, together cost no more than twice the largest picture.
  void CheckFramesFitPicture(const TextureRecord& record, IDirect3DTexture8* picture, ResourceID id) const;
  // Cuts the picture's top level into the record's frame textures.
  void SplitFrames(IDirect3DDevice8* device, TextureRecord& record, IDirect3DTexture8* picture, UINT levels,
                   D3DFORMAT format);

  std::vector<TextureRecord> m_textures;    // by dense index among the texture entries
  std::vector<MaterialRecord> m_materials;  // by dense index among the material entries
  CZR_IOManager* m_io;
  CZR_NameServer* m_names;
};

// The pictures the screens load from files for their controls (the first screen's loading
// picture, the level thumbnails of the continue dialog and the level selection): a picture
// record per control, with the texture it loaded, both owned here and released when
// replaced or at the end.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Kernel/ZR_GraphRecords.h"

class CZR_Sprite;
struct IDirect3DDevice8;

class CZR_OwnPictures {
 public:
  CZR_OwnPictures() = default;
  ~CZR_OwnPictures();
  CZR_OwnPictures(const CZR_OwnPictures&) = delete;
  CZR_OwnPictures& operator=(const CZR_OwnPictures&) = delete;

  // The sprite's own picture made anew from the file (its old one released first); the
  // record stays without a texture when the file does not load. True when it loaded.
  bool Load(CZR_Sprite& sprite, IDirect3DDevice8* device, const std::string& path);
  // The thumbnail the frame took of a level, "ScrLevel_N.bmp" in the program's "DataLevel"
  // folder; an empty picture when there is none.
  bool LoadThumbnail(CZR_Sprite& sprite, IDirect3DDevice8* device, int levelIndex);
  // An own picture without a texture: the sprite draws nothing.
  TextureRecord& Empty(CZR_Sprite& sprite);
  // The sprite draws its texture again; its own picture is released.
  void Free(CZR_Sprite& sprite);

 private:
  static void Release(TextureRecord& record);

  std::map<const CZR_Sprite*, std::unique_ptr<TextureRecord>> m_pictures;
};

/*
 * Gives sprites pictures of their own, kept in a map under the sprite's address. Load builds on
 * Empty, which frees the earlier picture first, so a failed load leaves an empty record and not
 * the old image.
 */
#include "forms/ZR_OwnPictures.h"

#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_Sprite.h"
#include "platform/d3dx8/d3dx8.h"

CZR_OwnPictures::~CZR_OwnPictures() {
  // The sprites keep their m_pPicture here, so none may draw through it afterwards.
  for (auto& [sprite, record] : m_pictures) Release(*record);
}

void CZR_OwnPictures::Release(TextureRecord& record) {
  for (IDirect3DTexture8* texture : record.frames) {
    if (texture) texture->Release();
  }
  record.frames.clear();
}

TextureRecord& CZR_OwnPictures::Empty(CZR_Sprite& sprite) {
  Free(sprite);
  auto record = std::make_unique<TextureRecord>();
  TextureRecord& empty = *record;
  sprite.m_pPicture = record.get();
  // Moving the pointer does not move the record, so the sprite's pointer and the returned
  // reference stay valid.
  m_pictures[&sprite] = std::move(record);
  return empty;
}

bool CZR_OwnPictures::Load(CZR_Sprite& sprite, IDirect3DDevice8* device, const std::string& path) {
  TextureRecord& record = Empty(sprite);
  IDirect3DTexture8* texture = nullptr;
  const bool loaded = device && SUCCEEDED(D3DXCreateTextureFromFileA(device, path.c_str(), &texture)) && texture;
  if (loaded) record.frames.push_back(texture);
  return loaded;
}

bool CZR_OwnPictures::LoadThumbnail(CZR_Sprite& sprite, IDirect3DDevice8* device, int levelIndex) {
  return Load(sprite, device, GlobalProgramDir + "\\DataLevel\\ScrLevel_" + std::to_string(levelIndex) + ".bmp");
}

void CZR_OwnPictures::Free(CZR_Sprite& sprite) {
  const auto found = m_pictures.find(&sprite);
  if (found != m_pictures.end()) {
    // The record holds plain texture pointers, which erasing it would not release.
    Release(*found->second);
    m_pictures.erase(found);
  }
  sprite.m_pPicture = nullptr;
}

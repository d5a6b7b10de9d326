/*
 * Looks up the frame count through the resource and graph servers, treating any missing link as no
 * frames.
 */
#include "automats/BrickOwnTexture.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_ResourceServer.h"

std::int32_t OwnTextureFrameCount(const CZR_GameObject* brick) {
  const ResourceID id = brick->Block()->textureId;
  const CZR_GameMainFrame* frame = brick->m_pFrame;
  if (id == kNoResource || !frame || !frame->m_pResourceServer) return 0;
  CZR_GraphServer* graphs = frame->m_pResourceServer->GraphServer();
  const TextureRecord* texture = graphs ? graphs->GetTexture(id) : nullptr;
  // With 0, AnimateTexture finds every frame past the end and stays on frame 0.
  return texture ? texture->frameCount : 0;
}

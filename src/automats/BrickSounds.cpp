/*
 * Builds a resource ID from the game sound group and the enum's number, so those numbers must
 * match the sound table's events.
 */
#include "automats/BrickSounds.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_StartUpState.h"

bool PlayBrickSound(CZR_GameMainFrame* frame, BrickSound sound, CZR_GameObject* brick) {
  if (!frame || !frame->m_pMediaManager) return false;
  const ResourceID event = MakeResourceID(kGameSoundGroup, static_cast<std::uint16_t>(sound));
  return frame->m_pMediaManager->Play(GlobalSoundKey, event, brick, nullptr);
}

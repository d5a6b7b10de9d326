// The HUD's texts go into the caption words' own text fields; the words adapt their letters
// in the next frame.
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_SaveRecords.h"
#include "ZR_FramePass.h"
#include "automats/Word_Automat.h"

namespace FramePass {

void ShowCaption(CZR_GameObject* caption, const std::string& text) {
  if (caption) WriteWordText(caption, text);
}

void ShowPlayerLevel(CZR_GameMainFrame& frame, const char* label) {
  PlayerProfile* profile = frame.m_pProfile;
  if (!profile) return;
  ShowCaption(frame.m_pLevelCaption,
              FormatString("%s:%d-%d", label, profile->currentStage + 1, frame.m_nLevelInStage));
  profile->runLevelIndex = static_cast<std::uint16_t>(GlobalLevelIndex);
}

}  // namespace FramePass

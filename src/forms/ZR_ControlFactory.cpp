#include "forms/ZR_ControlFactory.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "forms/ZR_AnimPicture.h"
#include "forms/ZR_Button.h"
#include "forms/ZR_CheckBox.h"
#include "forms/ZR_Form.h"
#include "forms/ZR_Scroller.h"

std::unique_ptr<CZR_Control> MakeControl(std::uint32_t typeId, CZR_Form& form) {
  CZR_InputManager* input = form.InputManager();
  CZR_MediaManager* media = form.Frame() ? form.Frame()->m_pMediaManager : nullptr;
  switch (typeId) {
    case kControlTypeButton:
      return std::make_unique<CZR_Button>(&form, input, media);
    case kControlTypeControl:
      return std::make_unique<CZR_Control>(&form, input, media);
    case kControlTypeCheckBox:
      return std::make_unique<CZR_CheckBox>(&form, input, media);
    case kControlTypeScroller:
      return std::make_unique<CZR_Scroller>(&form, input, media);
    case kControlTypeAnimPicture:
      return std::make_unique<CZR_AnimPicture>(&form, input);
    default:
      return nullptr;
  }
}

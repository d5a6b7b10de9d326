/*
 * Turns the type ID of a form file's record into a new control of the matching kind. The form
 * becomes the parent and supplies the input manager directly, while the media manager and the font
 * server come through its main frame. The caller owns the result.
 */
#include "forms/ZR_ControlFactory.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "forms/ZR_AnimPicture.h"
#include "forms/ZR_Button.h"
#include "forms/ZR_CheckBox.h"
#include "forms/ZR_EditBox.h"
#include "forms/ZR_Form.h"
#include "forms/ZR_FormTextLabel.h"
#include "forms/ZR_IndexedLabel.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_ListBox.h"
#include "forms/ZR_NumberIndic.h"
#include "forms/ZR_Scroller.h"
#include "forms/ZR_StringIndic.h"

std::unique_ptr<CZR_Control> MakeControl(std::uint32_t typeId, CZR_Form& form) {
  CZR_InputManager* input = form.InputManager();
  // A form without a main frame still gets its controls; they are then built with a null media
  // manager and a null font server.
  CZR_MediaManager* media = form.Frame() ? form.Frame()->m_pMediaManager : nullptr;
  CZR_FontServer* fonts = form.Frame() ? form.Frame()->m_pFontServer : nullptr;
  switch (typeId) {
    case kControlTypeButton:
      return std::make_unique<CZR_Button>(&form, input, media);
    case kControlTypeControl:
      return std::make_unique<CZR_Control>(&form, input, media);
    case kControlTypeLabel:
      return std::make_unique<CZR_Label>(&form, input, media, fonts);
    case kControlTypeNumberIndic:
      return std::make_unique<CZR_NumberIndic>(&form, input, fonts);
    case kControlTypeCheckBox:
      return std::make_unique<CZR_CheckBox>(&form, input, media);
    case kControlTypeScroller:
      return std::make_unique<CZR_Scroller>(&form, input, media);
    case kControlTypeEditBox:
      return std::make_unique<CZR_EditBox>(&form, input, media, fonts);
    case kControlTypeFormTextLabel:
      return std::make_unique<CZR_FormTextLabel>(&form, input, fonts);
    case kControlTypeIndexedLabel:
      return std::make_unique<CZR_IndexedLabel>(&form, input, fonts);
    case kControlTypeAnimPicture:
      return std::make_unique<CZR_AnimPicture>(&form, input);
    case kControlTypeStringIndic:
      return std::make_unique<CZR_StringIndic>(&form, input, fonts);
    case kControlTypeListBox:
      return std::make_unique<CZR_ListBox>(&form, input, media, fonts);
    // The form's own ID, 3, ends here too, although ControlBlockSize gives it a size, so a caller
    // must test for null. A new kind needs a case in both switches.
    default:
      return nullptr;
  }
}

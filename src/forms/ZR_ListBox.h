// The list box: the texts of a bound pointer array as lines of its font, scrolled by a bound
// position in pixels within a bound range, with a selected entry (the row clicked last), the
// wheel scrolling under the cursor and a double-click event. Every list box bound to the
// same variables shares its position and range.
#pragma once

#include "Kernel/ZR_PtrArray.h"
#include "forms/ZR_Control.h"

class CZR_Font;
class CZR_FontServer;

class CZR_ListBox : public CZR_Control {
 public:
  // Pixels one wheel step scrolls.
  static constexpr std::int32_t kWheelStep = 4;

  CZR_ListBox(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media, CZR_FontServer* fonts);

  // The control's binding, the list, the position and its range, both fonts; the range
  // starts at 0 and ends where the last line shows.
  void Bind(CZR_HandlerServer* server) override;
  // The item font of the block and the selected-item font, "Font_GameField_Sel.fnt".
  void ReloadFonts();
  // The range, the row under a releasing click, the double click and the wheel, then the
  // state machine.
  bool Update(float ms) override;
  // The lines in view, cut at the control's top and bottom, centred, in opaque white.
  void Draw() override;

  ListBoxBlock* Block() const { return static_cast<ListBoxBlock*>(m_pBlock); }

  // Not owned; null when unbound.
  CZR_Font* m_pFont = nullptr;
  CZR_Font* m_pSelectedFont = nullptr;
  std::int32_t* m_pPosition = nullptr;
  std::int32_t* m_pStart = nullptr;
  std::int32_t* m_pEnd = nullptr;
  CPtrArray<char>* m_pList = nullptr;
  // The selected entry's index; -1 for none.
  std::int32_t m_selected = -1;
  EventHandler m_doubleClickHandler = nullptr;

  // The font's line height; 0 without a list or a font, or for a font of no height.
  std::int32_t LineHeight() const;

 private:
  // The pixels the lines take beyond the control's height, never below 0.
  std::int32_t ScrollRange() const;
  void SelectRow();
  void Wheel();
  void DrawLine(std::int32_t index, float x, float top, float controlTop) const;

  CZR_FontServer* m_pFontServer;
};

// A label that shows the text the active form publishes: the first active form whose form
// text ID is not -1 publishes it once, and the first form-text label updated after that
// takes it.
#pragma once

#include "forms/ZR_Label.h"

// The published text's ID, -1 until a form publishes one; set once, never reset.
extern std::int32_t GlobalFormTextId;
// Set with the publication, cleared by the label that takes the text.
extern std::uint8_t GlobalFormTextChanged;

class CZR_FormTextLabel : public CZR_Label {
 public:
  CZR_FormTextLabel(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts);

  // The label's update, then the published text when it has changed (empty for -1 and -2).
  bool Update(float ms) override;
};

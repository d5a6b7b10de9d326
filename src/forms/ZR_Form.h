// A form: a screen or dialog of the interface. As yet it holds only what opening, hiding and
// drawing it need: its resource ID and its shown and active flags; its controls and its
// form file come with the controls.
#pragma once

#include <cstdint>

#include "Kernel/ZR_ResourceID.h"
#include "Kernel/ZR_Sprite.h"

class CZR_Form : public CZR_Sprite {
 public:
  // Shown and active, with no parent.
  explicit CZR_Form(ResourceID formId);

  // Nothing while the form is not shown; otherwise its own picture.
  void Draw() override;

  ResourceID m_formId;
  std::uint8_t m_shown = 1;
  std::uint8_t m_formActive = 1;
};

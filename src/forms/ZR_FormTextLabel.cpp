/*
 * Shows the published form text once the change flag is raised, then lowers the flag so that later
 * labels leave it alone.
 */
#include "forms/ZR_FormTextLabel.h"

std::int32_t GlobalFormTextId = kNoResource;
std::uint8_t GlobalFormTextChanged = 0;

namespace {

constexpr std::int32_t kNoFormText = -2;

}  // namespace

CZR_FormTextLabel::CZR_FormTextLabel(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts)
    : CZR_Label(parent, input, fonts, kControlTypeFormTextLabel, sizeof(LabelBlock)) {}

bool CZR_FormTextLabel::Update(float ms) {
  if (!CZR_Label::Update(ms)) return false;
  if (!GlobalFormTextChanged) return true;
  const char* text = GlobalFormTextId == kNoResource || GlobalFormTextId == kNoFormText ? nullptr
                                                                                        : MessageText(GlobalFormTextId);
  // Both no-text IDs, and a lookup that gives null, end as an empty string, not a null pointer.
  m_pText = text ? text : "";
  GlobalFormTextChanged = 0;
  return true;
}

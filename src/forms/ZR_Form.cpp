#include "forms/ZR_Form.h"

CZR_Form::CZR_Form(ResourceID formId) : CZR_Sprite(nullptr), m_formId(formId) {}

void CZR_Form::Draw() {
  if (m_shown) CZR_Sprite::Draw();
}

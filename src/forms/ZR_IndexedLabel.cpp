/*
 * Keeps a label's text in step with a bound byte: binding takes the first text from the shared
 * table, and later updates take another when the byte has changed.
 */
#include "forms/ZR_IndexedLabel.h"

std::vector<const char*> CZR_IndexedLabel::s_texts;

CZR_IndexedLabel::CZR_IndexedLabel(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts)
    : CZR_Label(parent, input, fonts, kControlTypeIndexedLabel, sizeof(IndexedLabelBlock)) {
  Block()->indexVariableId = kNoResource;
}

void CZR_IndexedLabel::Bind(CZR_HandlerServer* server) {
  CZR_Label::Bind(server);
  m_pIndex = Variable(Block()->indexVariableId).AsByte();
  if (!s_texts.empty() && m_pIndex) TakeText();
}

void CZR_IndexedLabel::TakeText() {
  if (*m_pIndex < s_texts.size()) m_pText = s_texts[*m_pIndex];
  // Remembered even when it lies past the table, so such an index is not tried again every update.
  m_lastIndex = *m_pIndex;
}

bool CZR_IndexedLabel::Update(float ms) {
  if (s_texts.empty() || !m_pIndex) return true;
  if (Block()->background != 1 && *m_pIndex != m_lastIndex) TakeText();
  return CZR_Label::Update(ms);
}

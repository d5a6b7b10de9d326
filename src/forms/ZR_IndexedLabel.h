// A label whose text is the entry of a process-wide table of texts picked by a bound byte,
// hit on its whole rectangle. No screen installs the table yet: without it the label shows
// its own text and does not update.
#pragma once

#include <vector>

#include "forms/ZR_Label.h"

class CZR_IndexedLabel : public CZR_Label {
 public:
  // The table of texts the index picks from; not owned.
  static std::vector<const char*> s_texts;

  CZR_IndexedLabel(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts);

  // The label's binding and the index byte; with a table, the text of the index.
  void Bind(CZR_HandlerServer* server) override;
  // Nothing without a table or an index; else the text of a changed index (unless the
  // label draws its picture behind), then the label's update.
  bool Update(float ms) override;

  IndexedLabelBlock* Block() const { return static_cast<IndexedLabelBlock*>(m_pBlock); }

  // Not owned; null when unbound.
  std::uint8_t* m_pIndex = nullptr;
  std::uint8_t m_lastIndex = 0;

 protected:
  RECT HitRect() const override { return OwnRect(); }

 private:
  // The table's entry of the index; an index past the table keeps the text.
  void TakeText();
};

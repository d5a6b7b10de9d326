// What kernel and behaviour code asks of the forms, noted in order: the form IDs opened, a
// mark for each fade begun, and the forms closed. It makes no form.
#pragma once

#include <vector>

#include "Kernel/ZR_FormOpener.h"

class FormOpenerLog : public CZR_FormOpener {
 public:
  static constexpr ResourceID kFadeMark = -100;

  void OpenForm(ResourceID id) override { opened.push_back(id); }
  CZR_Form* CachedForm(ResourceID) const override { return nullptr; }
  void HideForm(CZR_Form*) override {}
  void ClearStack() override {}
  void FadeInTopForm() override { opened.push_back(kFadeMark); }
  void CloseTopForm() override { ++closed; }

  std::vector<ResourceID> opened;
  int closed = 0;
};

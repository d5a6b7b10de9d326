// The form manager: every form of the run, made on first opening and cached by the dense
// index of its ID among the form resources (type key 8), and the stack of open forms. As yet
// it opens forms as triggers need them; closing, drawing the stack and the screens' set-up
// come with the screens.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_FormOpener.h"
#include "Kernel/ZR_PtrArray.h"
#include "forms/ZR_Form.h"

class CZR_GameMainFrame;

class CZR_FormManager : public CZR_FormOpener {
 public:
  // One empty cache slot per form resource of the frame's name server; an empty stack.
  explicit CZR_FormManager(CZR_GameMainFrame* frame);

  // Makes the form on its first use, makes it shown and active and pushes it on the stack
  // (again when it is open already; refused past 65534 entries). Nothing for -1 and for an
  // ID that names no form.
  void OpenForm(ResourceID id) override;
  CZR_Form* CachedForm(ResourceID id) const override;
  void HideForm(CZR_Form* form) override;
  void ClearStack() override;

  CZR_Form* Top() const { return m_pTop; }
  std::uint16_t OpenCount() const { return m_stack.m_nCount; }
  CZR_Form* Open(std::uint16_t index) const { return index < m_stack.m_nCount ? m_stack.m_ppItems[index] : nullptr; }

 private:
  int CacheIndex(ResourceID id) const;

  std::vector<std::unique_ptr<CZR_Form>> m_cache;
  CZR_GameMainFrame* m_pFrame;
  CZR_Form* m_pTop = nullptr;
  // Capacity 160, growth step 16; not owning.
  CPtrArray<CZR_Form> m_stack{1, 10};
};

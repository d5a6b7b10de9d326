// What kernel code asks of the form manager, which lives with the forms above the kernel:
// opening a form by its resource ID, the forms it has made, and emptying its stack. The
// form manager implements it; the main frame hands it to the kernel as m_pFormManager.
#pragma once

#include "Kernel/ZR_ResourceID.h"

class CZR_Form;

class CZR_FormOpener {
 public:
  virtual ~CZR_FormOpener() = default;

  // Makes the form on its first use, shows it, sets it up and pushes it on the form stack.
  virtual void OpenForm(ResourceID id) = 0;
  // The form cache's entry for a form ID, by its dense index among the forms: null until
  // the form is first opened, and for an ID that names no form.
  virtual CZR_Form* CachedForm(ResourceID id) const = 0;
  // Clears the form's shown flag: it stays open but is not drawn until shown again.
  virtual void HideForm(CZR_Form* form) = 0;
  // Takes every open form off the stack without running its close handler: no top form.
  virtual void ClearStack() = 0;
  // The form at the top of the stack fades in; nothing while no form is open.
  virtual void FadeInTopForm() = 0;
  // Takes the top form off the stack; nothing while no form is open.
  virtual void CloseTopForm() = 0;
};

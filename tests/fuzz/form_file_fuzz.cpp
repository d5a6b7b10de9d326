// Fuzzes form files: the input is a ".frm" resource, opened through the form manager as the
// game opens it (read, bound to the handler server, set up), updated for a few frames with
// Enter held, closed and opened again.
#include <cstdint>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_InputManager.h"
#include "MemoryArchive.h"
#include "forms/ZR_FormManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArchive archive(data, size);
  archive.Group("Forms", 8);
  archive.Entry("Frm_Fuzz.frm", 0, archive.Size());
  archive.Group("Events", 9);
  for (const char* name : {"OnClickPlayGame", "OnDownLabel"}) archive.Entry(name, 0, 0);
  if (!archive.Open()) return 0;
  CZR_InputManager input(archive.frame);
  input.m_Keys[13] = 1;
  archive.frame.m_pInputManager = &input;
  CZR_FormManager forms(&archive.frame);
  try {
    forms.OpenForm(MakeResourceID(0, 0));
    for (int step = 0; step < 3; ++step) forms.UpdateTopForm(16.0f);
    forms.CloseTopForm();
    forms.OpenForm(MakeResourceID(0, 0));
  } catch (const CZR_Exeption&) {
  }
  return 0;
}

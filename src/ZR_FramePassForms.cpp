// The frame pass's steps over the forms: forms opened and closed by name, the top form's
// update and fade, and the drawing of every open form.
#include "Kernel/ZR_NameServer.h"
#include "ZR_FramePass.h"
#include "forms/ZR_FormManager.h"

namespace FramePass {
namespace {

// The program's frame makes the form manager that it hands to the kernel.
CZR_FormManager* Forms(CZR_GameMainFrame& frame) { return static_cast<CZR_FormManager*>(frame.m_pFormManager); }

}  // namespace

bool OpenForm(CZR_GameMainFrame& frame, const char* formName) {
  CZR_FormManager* forms = Forms(frame);
  if (!forms || !frame.m_pNameServer) return false;
  const ResourceID id = frame.m_pNameServer->IdByName(formName);
  forms->OpenForm(id);
  return forms->CachedForm(id) != nullptr;
}

void CloseTopForm(CZR_GameMainFrame& frame) {
  if (CZR_FormManager* forms = Forms(frame)) forms->CloseTopForm();
}

void StartTopFormFade(CZR_GameMainFrame& frame) {
  if (CZR_FormManager* forms = Forms(frame)) forms->FadeInTopForm();
}

void UpdateTopForm(CZR_GameMainFrame& frame, float dt) {
  if (CZR_FormManager* forms = Forms(frame)) forms->UpdateTopForm(dt);
}

void RenderForms(CZR_GameMainFrame& frame) {
  if (CZR_FormManager* forms = Forms(frame)) forms->Render();
}

}  // namespace FramePass

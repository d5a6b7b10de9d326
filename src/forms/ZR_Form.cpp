/*
 * Passes updates, drawing, binding, texture reloads and fades first to the form itself and then to
 * the controls it owns, in the order they were added. A form has to be loaded before it is bound,
 * because the Enter and Escape event IDs are read from its block. During an update, a false result
 * from a control or key handler ends the pass early, so what follows is skipped for that frame.
 * The control list owns the controls; the name map holds plain pointers to them.
 */
#include "forms/ZR_Form.h"

#include <cstdio>

#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_InputManager.h"
#include "forms/ZR_FormTextLabel.h"

namespace {

constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;

}  // namespace

CZR_Form::CZR_Form(CZR_Object* parent, CZR_InputManager* input, CZR_GameMainFrame* frame)
    : CZR_Control(parent, input, frame ? frame->m_pMediaManager : nullptr), m_pFrame(frame) {
  SetKind(kControlTypeForm, sizeof(FormBlock));
  FormBlock* block = Block();
  for (float& scale : block->scale) scale = 1.0f;
  block->formId = kNoResource;
  block->enterEventId = kNoResource;
  block->escapeEventId = kNoResource;
}

CZR_Form::~CZR_Form() = default;

bool CZR_Form::Update(float ms) {
  // True, so that an inactive form does not read as a request to stop.
  if (!m_formActive) return true;
  CZR_Control::Update(ms);
  for (const std::unique_ptr<CZR_Control>& control : m_controls) {
    if (!control->Update(ms)) return false;
  }
  // The first active form that has a form text publishes it, once for the run.
  if (GlobalFormTextId == kNoResource && Block()->formTextId != kNoResource) {
    GlobalFormTextId = Block()->formTextId;
    GlobalFormTextChanged = 1;
  }
  // Enter goes first: if its handler returns false, Escape is not looked at in this update.
  if (!RaiseKey(kEnterKey, m_enterHandler)) return false;
  return RaiseKey(kEscapeKey, m_escapeHandler);
}

// The key entry stays set: a handler that must run once clears it itself.
bool CZR_Form::RaiseKey(int key, EventHandler handler) {
  CZR_InputManager* input = InputManager();
  if (!input || !input->m_Keys[key] || !handler) return true;
  return Raise(handler);
}

// A form whose 3D switch is set is drawn flat as well: nothing makes the render target that
// the 3D drawing would need.
void CZR_Form::Draw() {
  if (!m_shown) return;
  CZR_Sprite::Draw();
  for (const std::unique_ptr<CZR_Control>& control : m_controls) control->Draw();
}

void CZR_Form::Bind(CZR_HandlerServer* server) {
  CZR_Control::Bind(server);
  m_enterHandler = HandlerOf(Block()->enterEventId);
  m_escapeHandler = HandlerOf(Block()->escapeEventId);
  for (const std::unique_ptr<CZR_Control>& control : m_controls) control->Bind(server);
}

void CZR_Form::ReloadTexture(CZR_ResourceServer* resources) {
  CZR_Sprite::ReloadTexture(resources);
  for (const std::unique_ptr<CZR_Control>& control : m_controls) control->ReloadTexture(resources);
}

void CZR_Form::StartFade(std::int32_t mode) {
  CZR_Control::StartFade(mode);
  for (const std::unique_ptr<CZR_Control>& control : m_controls) control->StartFade(mode);
}

void CZR_Form::AddControl(std::unique_ptr<CZR_Control> control, bool rename) {
  ControlBlock* block = control->Block();
  const char* kindName = ControlKindName(control->TypeId());
  if ((rename || block->name[0] == '\0') && kindName) {
    const std::string name = MakeUniqueName(kindName);
    // A long name is cut to the field, and the map key is read back from the block so that both
    // agree.
    std::snprintf(block->name, sizeof block->name, "%s", name.c_str());
  }
  if (block->name[0] != '\0') m_names[block->name] = control.get();
  // The move empties the pointer, so the name is registered first.
  m_controls.push_back(std::move(control));
}

CZR_Control* CZR_Form::FindControl(const std::string& name) const {
  const auto found = m_names.find(name);
  return found == m_names.end() ? nullptr : found->second;
}

std::string CZR_Form::MakeUniqueName(const char* kindName) const {
  // With K1 and K3 registered for the kind name K, this gives K2.
  for (int n = 1;; ++n) {
    std::string name = FormatString("%s%d", kindName, n);
    if (!m_names.count(name)) return name;
  }
}

// Forms over the controls' archive: its event names, variables, fonts, sounds and strip
// texture, with a group of form files a test describes, the frame's input manager and font
// server, and a handler server whose opened and closed handlers ("OnFocus", "OnLoseFocus")
// write "NAME.opened" and "NAME.closed" into a trace and may set the follow-up flags, and
// whose set-up hook writes "NAME.setup".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ControlSession.h"
#include "Kernel/ZR_TriggerRecords.h"
#include "forms/ZR_Form.h"
#include "forms/ZR_FormManager.h"
#include "formats/FormWriter.h"
#include "formats/TextureWriter.h"

namespace forms_test {

// A control of the type at (x, y), w x h, hit over its whole rectangle.
inline formats::FormControlFields Control(std::uint32_t typeId, const std::string& name, float x = 0.0f,
                                          float y = 0.0f, std::int32_t w = 10, std::int32_t h = 10) {
  formats::FormControlFields control;
  control.typeId = typeId;
  control.frames = formats::FormDefaultFrames(typeId);
  control.name = name;
  control.position[0] = x;
  control.position[1] = y;
  control.size[0] = w;
  control.size[1] = h;
  control.hitBox = {0, 0, w, h};
  return control;
}

inline formats::FormFields Form(std::vector<formats::FormControlFields> controls = {}) {
  formats::FormFields form;
  form.controls = std::move(controls);
  return form;
}

using FormFiles = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;
// The ID of an entry of the controls' archive.
using EntryIds = std::function<std::int32_t(const std::string& name)>;
// The form files, given the IDs of the entries they name.
using FormMaker = std::function<FormFiles(const EntryIds& id)>;

// Groups a test adds after the forms, which end with "Frm_Loose.frm", an empty form kept as a
// loose file, or before them, for the forms to name.
using MoreGroups = std::function<void(formats::ArchiveWriter& writer)>;

inline formats::ArchiveWriter FormArchive(const FormMaker& make, const MoreGroups& more = {},
                                          const MoreGroups& before = {}) {
  formats::ArchiveWriter writer = controls::ControlArchive();
  if (before) before(writer);
  const FormFiles forms = make([&writer](const std::string& name) { return formats::EntryId(writer, name); });
  writer.Group("Forms", kFormTypeKey);
  for (const auto& [name, bytes] : forms) writer.Entry(name, bytes);
  writer.Loose("Frm_Loose.frm", formats::FormBytes({}));
  if (more) more(writer);
  return writer;
}

// A form file whose opened and closed events are the traced ones.
inline std::vector<std::uint8_t> TracedForm(const EntryIds& id, std::vector<formats::FormControlFields> controls = {}) {
  formats::FormFields form = Form(std::move(controls));
  form.form.eventIds[0] = id("OnFocus");
  form.form.eventIds[1] = id("OnLoseFocus");
  return formats::FormBytes(form);
}

class FormTrace : public CZR_HandlerServer {
 public:
  explicit FormTrace(CZR_GameMainFrame* frame) : CZR_HandlerServer(frame) {
    SetHandler(frame->m_pNameServer->IdByName("OnFocus"), static_cast<EventHandler>(&FormTrace::Opened));
    SetHandler(frame->m_pNameServer->IdByName("OnLoseFocus"), static_cast<EventHandler>(&FormTrace::Closed));
  }

  void InitForm(CZR_Control* control) override { Record(control, "setup"); }

  std::string trace;
  // Follow-up flags a form's opened handler sets, by the form's name.
  std::map<std::string, BYTE*> setsOnOpen;

 private:
  void Record(CZR_Control* form, const char* event) {
    if (!trace.empty()) trace += ' ';
    trace += std::string(form->Block()->name) + "." + event;
  }
  bool Opened(CZR_Control* form) {
    Record(form, "opened");
    const auto flag = setsOnOpen.find(form->Block()->name);
    if (flag != setsOnOpen.end()) *flag->second = 1;
    return true;
  }
  bool Closed(CZR_Control* form) {
    Record(form, "closed");
    return true;
  }
};

struct FormSession : SoundSession {
  explicit FormSession(const FormMaker& forms, const MoreGroups& more = {}, const MoreGroups& before = {})
      : SoundSession(FormArchive(forms, more, before)) {
    CZR_GameMainFrame& frame = archive.frame;
    input = std::make_unique<CZR_InputManager>(frame);
    frame.m_pInputManager = input.get();
    fonts = std::make_unique<CZR_FontServer>(&frame);
    frame.m_pFontServer = fonts.get();
  }

  // A form manager of the frame's, bound to a tracing handler server.
  std::unique_ptr<CZR_FormManager> Manager() {
    auto manager = std::make_unique<CZR_FormManager>(&archive.frame, std::make_unique<FormTrace>(&archive.frame));
    archive.frame.m_pFormManager = manager.get();
    return manager;
  }
  static FormTrace& Trace(const CZR_FormManager& manager) { return *static_cast<FormTrace*>(manager.HandlerServer()); }

  std::unique_ptr<CZR_InputManager> input;
  std::unique_ptr<CZR_FontServer> fonts;
};

}  // namespace forms_test

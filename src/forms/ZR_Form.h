// A form: a screen or dialog of the interface, read from its form file (".frm", type key 8),
// a control that owns other controls. It keeps them in file order and by name, updates and
// draws them, binds their handlers, publishes its form text and calls its own Enter and
// Escape handlers. The form manager makes forms on first use and opens and closes them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/ZR_Control.h"

class CZR_GameMainFrame;

class CZR_Form : public CZR_Control {
 public:
  // A type-3 block of one frame at scale 1, no children; shown and active. The controls it
  // loads take the frame's media manager and font server.
  CZR_Form(CZR_Object* parent, CZR_InputManager* input, CZR_GameMainFrame* frame);
  ~CZR_Form() override;

  // Reads the form file the block stream has open (ZR_FormFile.cpp): the form's block, its
  // controls, then the textures. The form's ID and name are those of the resource read.
  void Load(CZR_ResourceServer* resources) override;
  // Nothing while inactive. The form's own control update, then each control's in order up
  // to the first that returns false (returned at once); the form text published when none
  // is; then the Enter and Escape handlers while their keys are down.
  bool Update(float ms) override;
  // Nothing while not shown; the form's own picture, then each control in order.
  void Draw() override;
  // The form's own events (opened, closed, Enter, Escape), then every control's.
  void Bind(CZR_HandlerServer* server) override;
  void ReloadTexture(CZR_ResourceServer* resources) override;
  void StartFade(std::int32_t mode) override;

  // Takes the control. A named one, unless renamed, is registered under its name (a later
  // one of the same name takes the name over; both stay); an unnamed or renamed one of a
  // kind with a kind name gets the first free automatic name; others stay unnamed.
  void AddControl(std::unique_ptr<CZR_Control> control, bool rename);
  // The control registered under exactly that name (letter case counts), or null.
  CZR_Control* FindControl(const std::string& name) const;
  // The kind name followed by the lowest number from 1 that no control's name takes.
  std::string MakeUniqueName(const char* kindName) const;

  FormBlock* Block() const { return static_cast<FormBlock*>(m_pBlock); }
  ResourceID FormId() const { return Block()->formId; }
  const std::vector<std::unique_ptr<CZR_Control>>& Controls() const { return m_controls; }
  CZR_GameMainFrame* Frame() const { return m_pFrame; }

  std::uint8_t m_shown = 1;
  std::uint8_t m_formActive = 1;
  EventHandler m_enterHandler = nullptr;
  EventHandler m_escapeHandler = nullptr;

 private:
  bool RaiseKey(int key, EventHandler handler);

  std::vector<std::unique_ptr<CZR_Control>> m_controls;
  std::map<std::string, CZR_Control*> m_names;
  CZR_GameMainFrame* m_pFrame;
};

// The edit box: a one-line text entry with a blinking caret. While a screen has set it
// editing, the keys of the input manager's key table type into its buffer; Enter commits a
// text that is not blank into the bound text buffer and ends the editing, Escape clears
// what was typed. Every key it takes is cleared from the table and sounds its key sound.
#pragma once

#include <cstddef>

#include "forms/ZR_Control.h"

class CZR_Font;
class CZR_FontServer;

class CZR_EditBox : public CZR_Control {
 public:
  // The typed text and its caret, with its terminator.
  static constexpr std::size_t kBufferSize = 1024;
  // The caret shows and hides this often, in ms.
  static constexpr float kCaretBlinkMs = 250.0f;

  CZR_EditBox(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media, CZR_FontServer* fonts);

  // The control's binding, the text buffer, the visible byte, the Enter and Escape
  // handlers and both fonts.
  void Bind(CZR_HandlerServer* server) override;
  // The sprite's binding; keeps the resource server.
  void BindTexture(CZR_ResourceServer* resources) override;
  // The texture again, then both fonts again.
  void ReloadTexture(CZR_ResourceServer* resources) override;
  // The state machine, then, while editing a bound text: the caret, Enter, Escape,
  // Backspace and typing. False when a handler asked so, and for an Enter on a blank text.
  bool Update(float ms) override;
  // The typed text while editing, else the bound text, in opaque white; without a font
  // only the picture.
  void Draw() override;

  EditBoxBlock* Block() const { return static_cast<EditBoxBlock*>(m_pBlock); }
  // The typed text, the caret included while it shows.
  const char* Buffer() const { return m_buffer; }
  // Replaces the typed text, cut to the buffer.
  void SetTyped(const char* text);

  // Set by the screen that opens the entry.
  std::uint8_t m_editing = 0;
  // The bound buffer and its size; not owned, null when unbound.
  char* m_pText = nullptr;
  std::uint32_t m_textCapacity = 0;
  CZR_Font* m_pFont = nullptr;
  CZR_Font* m_pDisabledFont = nullptr;
  CZR_ResourceServer* m_pResourceServer = nullptr;
  float m_caretTimer = 0.0f;
  std::uint8_t m_caretShown = 0;
  EventHandler m_enterHandler = nullptr;
  EventHandler m_escapeHandler = nullptr;

 private:
  void BindFonts();
  // Takes the key's entry: clears it and plays the key sound.
  void TakeKey(int key);
  void BlinkCaret(float ms);
  // Ends the editing with the typed text committed; the Enter handler's answer.
  bool Commit();
  void Backspace();
  // Appends the typed characters of the keys that are down; false when the box is full.
  bool Type();
  void ShowCaret();
  void RemoveCaret();
  bool EndsInCaret() const;
  std::size_t Length() const;

  char m_buffer[kBufferSize] = {};
  CZR_FontServer* m_pFontServer;
};

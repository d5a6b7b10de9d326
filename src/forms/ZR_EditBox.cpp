/*
 * Runs a one-line text entry whose caret is an ordinary character stored at the end of the typed
 * buffer. Bind looks up the target text, the handlers and the fonts; Update then works only while
 * m_editing is set and a text is bound. Each frame it blinks the caret, then tries Enter, Escape,
 * Backspace and typing in that order, clearing the key entries it takes. Draw shows the typed
 * buffer, or the bound text when nothing is being typed.
 */
#include "forms/ZR_EditBox.h"

#include <cstring>
#include <string>

#include "Kernel/ZR_Font.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_SoundManager.h"

namespace {

constexpr char kCaret = '|';
constexpr int kKeyBackspace = 8, kKeyEnter = 13, kKeyEscape = 27;
constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFFu;

// The keys that type, in the order they are taken: space, the digits, the shifted letters
// (upper case) and the unshifted ones (lower case, where the key table keeps them).
bool Types(int key) {
  return key == ' ' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

// True for an empty text as well. Commit depends on this test having failed: with no character
// other than a space, its substr would start at npos and throw.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

CZR_EditBox::CZR_EditBox(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media, CZR_FontServer* fonts)
    : CZR_Control(parent, input, media), m_pFontServer(fonts) {
  // Must come before the fields below are written: they lie past the 272 bytes of the common
  // block, which grows to 296 here.
  SetKind(kControlTypeEditBox, sizeof(EditBoxBlock));
  *GetFrames() = 0;
  EditBoxBlock* block = Block();
  block->textVariableId = block->fontId = block->disabledFontId = kNoResource;
  block->enterEventId = block->escapeEventId = kNoResource;
}

void CZR_EditBox::Bind(CZR_HandlerServer* server) {
  // Goes first because it keeps the server that Variable and HandlerOf look through.
  CZR_Control::Bind(server);
  const NamedVariable text = Variable(Block()->textVariableId);
  m_pText = text.AsText();
  m_textCapacity = text.capacity;
  m_pVisibleVariable = Variable(Block()->visibleVariableId).AsByte();
  m_enterHandler = HandlerOf(Block()->enterEventId);
  m_escapeHandler = HandlerOf(Block()->escapeEventId);
  BindFonts();
}

void CZR_EditBox::BindFonts() {
  m_pFont = m_pFontServer ? m_pFontServer->GetFont(Block()->fontId) : nullptr;
  m_pDisabledFont = m_pFontServer ? m_pFontServer->GetFont(Block()->disabledFontId) : nullptr;
}

void CZR_EditBox::BindTexture(CZR_ResourceServer* resources) {
  m_pResourceServer = resources;
  CZR_Sprite::BindTexture(resources);
}

void CZR_EditBox::ReloadTexture(CZR_ResourceServer* resources) {
  CZR_Sprite::ReloadTexture(resources);
  BindFonts();
}

void CZR_EditBox::SetTyped(const char* text) {
  // strncpy adds no terminator when the source fills the count, so the last byte is set by hand;
  // null becomes an empty text.
  std::strncpy(m_buffer, text ? text : "", kBufferSize - 1);
  m_buffer[kBufferSize - 1] = '\0';
}

std::size_t CZR_EditBox::Length() const { return std::strlen(m_buffer); }

// Types rejects the caret character, so a typed key is never mistaken for the caret.
bool CZR_EditBox::EndsInCaret() const {
  const std::size_t length = Length();
  return length > 0 && m_buffer[length - 1] == kCaret;
}

void CZR_EditBox::RemoveCaret() {
  if (EndsInCaret()) m_buffer[Length() - 1] = '\0';
}

void CZR_EditBox::ShowCaret() {
  const std::size_t length = Length();
  if (!EndsInCaret() && length + 1 < kBufferSize) {
    m_buffer[length] = kCaret;
    m_buffer[length + 1] = '\0';
  }
  m_caretShown = 1;
  // Restarting the timer keeps the caret visible for a full interval after each keystroke.
  m_caretTimer = kCaretBlinkMs;
}

// The key sound is the down sound's ID taken as a sound resource, played on its own.
void CZR_EditBox::TakeKey(int key) {
  InputManager()->m_Keys[key] = 0;
  const std::int32_t sound = Block()->soundEventIds[kEventDown];
  CZR_SoundManager* sounds = MediaManager() && MediaManager()->Frame() ? MediaManager()->Frame()->m_pSoundManager : nullptr;
  if (sounds && sound != kNoResource) sounds->Play(sound, nullptr, false, false, nullptr, false, false, false, 0, -1, -1, -1);
}

// At 100 ms a frame the timer runs 250, 150, 50, -50, so the caret flips on the third frame and
// the timer restarts at 250. A timer of 0 flips it on the next frame of any length.
void CZR_EditBox::BlinkCaret(float ms) {
  m_caretTimer -= ms;
  if (m_caretTimer >= 0.0f) return;
  m_caretTimer = kCaretBlinkMs;
  if (EndsInCaret()) {
    RemoveCaret();
    m_caretShown = 0;
  } else {
    ShowCaret();
  }
}

bool CZR_EditBox::Commit() {
  RemoveCaret();
  m_caretShown = 0;
  m_editing = 0;
  m_caretTimer = 0.0f;
  // The bound buffer keeps its terminator; the leading spaces go.
  const std::string typed(m_buffer);
  const std::size_t first = typed.find_first_not_of(' ');
  const std::size_t room = m_textCapacity > 0 ? m_textCapacity - 1 : 0;
  // With "  Bob" and a capacity of 3, room is 2, so "Bo" and its terminator fill the bound buffer
  // exactly.
  const std::string committed = typed.substr(first).substr(0, room);
  std::memcpy(m_pText, committed.c_str(), committed.size() + 1);
  m_buffer[0] = '\0';
  // Update has already cleared the Enter entry; this call is here for the key sound. The handler
  // runs last, so it finds the text committed and the editing ended.
  TakeKey(kKeyEnter);
  return Raise(m_enterHandler);
}

void CZR_EditBox::Backspace() {
  const std::size_t length = Length();
  if (EndsInCaret()) {
    if (length > 1) {
      // The caret moves over the last character: "ab|" becomes "a|". A lone caret stays as it is.
      m_buffer[length - 2] = kCaret;
      m_buffer[length - 1] = '\0';
    }
  } else if (length > 0) {
    m_buffer[length - 1] = kCaret;
  }
  ShowCaret();
  TakeKey(kKeyBackspace);
}

bool CZR_EditBox::Type() {
  const std::uint32_t* keys = InputManager()->m_Keys;
  // Keys down in the same frame are appended by ascending code, so 'B' (66) lands before 'a' (97).
  for (int key = 0; key < 256; ++key) {
    if (!keys[key] || !Types(key)) continue;
    // Room for the character, the caret and the terminator; glyphs of no width never fill
    // the box by their width.
    if (Length() - (EndsInCaret() ? 1 : 0) + 2 >= kBufferSize) return false;
    // The caret has to come off first, or the new character would be placed after it.
    RemoveCaret();
    const std::size_t length = Length();
    m_buffer[length] = static_cast<char>(key);
    m_buffer[length + 1] = '\0';
    ShowCaret();
    TakeKey(key);
  }
  return true;
}

bool CZR_EditBox::Update(float ms) {
  if (!CZR_Control::Update(ms)) return false;
  if (!m_editing || !m_pText || !InputManager()) return true;
  BlinkCaret(ms);
  std::uint32_t* keys = InputManager()->m_Keys;
  if (keys[kKeyEnter]) {
    keys[kKeyEnter] = 0;
    // The test uses a copy, so an Enter on a blank text leaves the buffer and its caret untouched.
    std::string typed(m_buffer);
    if (!typed.empty() && typed.back() == kCaret) typed.pop_back();
    if (Blank(typed)) return false;
    return Commit();
  }
  if (keys[kKeyEscape]) {
    RemoveCaret();
    m_caretTimer = 0.0f;
    m_buffer[0] = '\0';
    TakeKey(kKeyEscape);
    // Escape leaves m_editing alone; when the handler returns true, Backspace and typing are still
    // handled in this call.
    if (!Raise(m_escapeHandler)) return false;
  }
  if (keys[kKeyBackspace]) {
    Backspace();
    return true;
  }
  // The measured width includes the caret while it shows. Backspace returned earlier, so a full
  // box can still be shortened.
  const bool full = m_pFont && m_pFont->LineWidth(0, m_buffer) >= Block()->width;
  // A full box drops every pending key, so none of them is typed later when room appears.
  if (full || !Type()) std::fill(std::begin(InputManager()->m_Keys), std::end(InputManager()->m_Keys), 0u);
  return true;
}

void CZR_EditBox::Draw() {
  if (m_pVisibleVariable && *m_pVisibleVariable == 0) return;
  const bool behind = Block()->background == 1 && !FrameRects().empty();
  if (behind || !m_pFont) CZR_Sprite::Draw();
  if (!m_pFont) return;
  const char* shown = m_editing && m_buffer[0] ? m_buffer : nullptr;
  std::string bound;
  if (!shown && m_pText) {
    // The capacity bounds the read, in case the bound buffer holds no terminator.
    bound.assign(m_pText, strnlen(m_pText, m_textCapacity));
    shown = bound.c_str();
  }
  if (!shown) return;
  const CZR_Font* font = m_pEnableVariable && *m_pEnableVariable == 0 ? m_pDisabledFont : m_pFont;
  if (!font) return;
  float world[3];
  GetWorldPosition(world);
  font->DrawText(Block()->height, world[0], world[1], Block()->width, shown, kAlignStart, kAlignCentre, 0, 0,
                 kOpaqueWhite);
}

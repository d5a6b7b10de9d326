// The label: a text resource drawn in a normal font, or in a disabled font while its enable
// byte is 0, optionally over its picture; a label without fonts is a plain picture. The
// screens find labels by name and point their texts at texts of their own.
#pragma once

#include "forms/ZR_Control.h"

class CZR_Font;
class CZR_FontServer;

class CZR_Label : public CZR_Control {
 public:
  CZR_Label(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media, CZR_FontServer* fonts);

  // Keeps the resource server for the texts, then the control's load.
  void Load(CZR_ResourceServer* resources) override;
  // The control's binding, the visible byte, the text (with a known resource server) and
  // both fonts.
  void Bind(CZR_HandlerServer* server) override;
  // The texture again, then both fonts again.
  void ReloadTexture(CZR_ResourceServer* resources) override;
  // With an enable byte, the state machine runs only while it is nonzero.
  bool Update(float ms) override;
  // Nothing while hidden; the picture behind the text when asked for, then the text in the
  // font of the enable byte, in the block's colour and alignments.
  void Draw() override;

  LabelBlock* Block() const { return static_cast<LabelBlock*>(m_pBlock); }
  CZR_FontServer* FontServer() const { return m_pFontServer; }

  // Not owned; the text belongs to the text server or to the screen that set it.
  CZR_Font* m_pFont = nullptr;
  CZR_Font* m_pDisabledFont = nullptr;
  const char* m_pText = nullptr;
  std::uint8_t m_lastEnable = 0;
  CZR_ResourceServer* m_pResourceServer = nullptr;

 protected:
  // Kinds that share the label's layout and drawing.
  CZR_Label(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts, std::uint32_t typeId,
            std::size_t blockSize);
  // The text of a message ID from the kept resource server; null without one.
  const char* MessageText(std::int32_t id) const;

 private:
  void BindFonts();
  bool Enabled() const { return !m_pEnableVariable || *m_pEnableVariable != 0; }

  CZR_FontServer* m_pFontServer;
};

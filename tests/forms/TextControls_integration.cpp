// The controls that draw text with the kernel's bitmap fonts, drawn on the real device and
// read back: labels and their two variants, the number and the string indicators.
#include <gtest/gtest.h>

#include <cstring>

#include "ControlSession.h"
#include "DrawnPixels.h"
#include "Kernel/FatalMessage.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_BinaryServer.h"
#include "forms/ZR_FormTextLabel.h"
#include "forms/ZR_IndexedLabel.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_NumberIndic.h"
#include "forms/ZR_StringIndic.h"

namespace {

using controls::ControlSession;
using controls::Find;

// Most tests here fill a control's block, either from a ".blk" entry or by hand, bind it to the
// session's handlers, draw it in a sprite frame and count the pixels of one colour. IDs of fonts,
// texts and variables go into the block before Bind, while the variables themselves may change
// afterwards and are read by the next Update or Draw. The glyphs are solid cells 8 wide and 10
// high, so a pixel count also tells how many characters were drawn. The padding of numbers is
// checked as plain text, without the device.
constexpr std::uint32_t kWhiteRgb = 0xFFFFFF, kRedRgb = 0xFF0000;

class TextControls : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    Show(session.archive.frame);
  }
  CZR_GameMainFrame& Frame() { return session.archive.frame; }
  CZR_ResourceServer* Resources() { return session.archive.resources.get(); }
  // The control reads from the stream the resource server has open, so OpenStream has to come
  // before Load.
  void Load(CZR_Control& control, const char* entry) {
    ASSERT_TRUE(Resources()->OpenStream(session.Id(entry)));
    control.Load(Resources());
  }
  template <typename Control>
  controls::Drawn Drawn(Control& control, std::uint32_t rgb) {
    return Find(DrawSpriteFrame([&] { control.Draw(); }), rgb);
  }

  // Made anew for each test, so the variables, score and edit text start fresh. Statics and
  // globals outside it do not, and the tests that change them put them back.
  ControlSession session;
};

TEST_F(TextControls, ALabelLoadsItsBlockAndDrawsItsText) {
  CZR_Label label(nullptr, session.input.get(), session.media.get(), session.fonts.get());
  Load(label, "Label.blk");
  EXPECT_EQ(label.m_targetAlpha, 0xC0);
  label.Bind(session.handlers.get());
  ASSERT_STREQ(label.m_pText, "AB");
  // At the loaded alpha of 0xC0 the glyphs would blend with what lies behind them instead of being
  // plain white.
  label.SetAlpha(0xFF);
  const controls::Drawn drawn = Drawn(label, kWhiteRgb);
  EXPECT_EQ(drawn.count, 16 * 10);
  EXPECT_EQ(drawn.left, 50);
  EXPECT_EQ(drawn.top, 60);
  // A block that names no text gives the label a single space, not a null pointer.
  label.Block()->textId = kNoResource;
  label.Bind(session.handlers.get());
  EXPECT_STREQ(label.m_pText, " ");
}

TEST_F(TextControls, ABlockOfAnotherSizeOrAnEndlessNameIsFatal) {
  CZR_Label label(nullptr, session.input.get(), session.media.get(), session.fonts.get());
  const std::string message = FatalMessage([&] { Load(label, "Short.blk"); });
  EXPECT_NE(message.find("Short.blk"), std::string::npos) << message;
  EXPECT_NE(message.find("200 bytes, not 296"), std::string::npos) << message;
  // This entry is refused for its contents, and the message gives the control's type as well as
  // the entry's name.
  const std::string unterminated = FatalMessage([&] { Load(label, "Unterminated.blk"); });
  EXPECT_NE(unterminated.find("Unterminated.blk: a control of type 5 (Label) has a name without its terminator"),
            std::string::npos)
      << unterminated;
}

TEST_F(TextControls, AZeroEnableByteDrawsTheDisabledFontAndIgnoresTheCursor) {
  CZR_Label label(nullptr, session.input.get(), session.media.get(), session.fonts.get());
  Load(label, "Label.blk");
  label.Block()->disabledFontId = session.Id("Font_GameField_Sel.fnt");
  label.Block()->enableVariableId = session.Id("V_Check_Hints");
  // The box is widened so that the cursor at (55, 65) falls inside it, leaving the enable byte
  // alone to decide whether the label hovers.
  label.Block()->hitBox[2] = label.Block()->hitBox[3] = 100;
  label.Bind(session.handlers.get());
  label.SetAlpha(0xFF);
  Frame().V_Check_Hints = 0;
  session.Mouse(55, 65, false);
  EXPECT_TRUE(label.Update(16.0f));
  EXPECT_EQ(label.m_state, kStateNormal);
  EXPECT_EQ(Drawn(label, kRedRgb).count, 16 * 10);
  Frame().V_Check_Hints = 1;
  // The cursor has not moved since the last update; only the enable byte differs.
  label.Update(16.0f);
  EXPECT_EQ(label.m_state, kStateHover);
  EXPECT_EQ(Drawn(label, kWhiteRgb).count, 16 * 10);
}

TEST_F(TextControls, ALabelWithoutFontsIsAPicture) {
  CZR_Label label(nullptr, session.input.get(), session.media.get(), session.fonts.get());
  ControlBlock* block = label.Block();
  block->position[0] = block->position[1] = 20.0f;
  block->width = block->height = 8;
  *label.GetId() = session.Id("T_Strip.tex");
  *label.GetFrames() = 4;
  label.BindTexture(Resources());
  label.Bind(session.handlers.get());
  const controls::Drawn drawn = Drawn(label, kRedRgb);
  // One frame of the strip is drawn at the block's 8 by 8, not all four.
  EXPECT_EQ(drawn.count, 8 * 8);
  EXPECT_EQ(drawn.left, 20);
}

TEST_F(TextControls, AnIndexedLabelTakesTheTextOfItsIndex) {
  CZR_IndexedLabel label(nullptr, session.input.get(), session.fonts.get());
  label.Block()->indexVariableId = session.Id("V_Check_Hints");
  label.Bind(session.handlers.get());
  EXPECT_TRUE(label.Update(16.0f)) << "without a table nothing happens";
  EXPECT_EQ(label.m_pText, nullptr);
  // The table is static and shared by all indexed labels, hence the clear at the end of the test.
  CZR_IndexedLabel::s_texts = {"zero", "one"};
  Frame().V_Check_Hints = 1;
  label.Bind(session.handlers.get());
  EXPECT_STREQ(label.m_pText, "one");
  // Index 9 is past the two texts and leaves "zero" showing; the last step checks that a valid
  // index still works after it.
  const struct {
    std::uint8_t index;
    const char* text;
  } steps[] = {{0, "zero"}, {9, "zero"}, {1, "one"}};
  for (const auto& step : steps) {
    Frame().V_Check_Hints = step.index;
    label.Update(16.0f);
    EXPECT_STREQ(label.m_pText, step.text) << "index " << int{step.index};
  }
  CZR_IndexedLabel::s_texts.clear();
}

TEST_F(TextControls, TheFirstFormTextLabelUpdatedTakesThePublishedText) {
  CZR_FormTextLabel first(nullptr, session.input.get(), session.fonts.get());
  CZR_FormTextLabel second(nullptr, session.input.get(), session.fonts.get());
  Load(first, "Label.blk");
  Load(second, "Label.blk");
  first.Bind(session.handlers.get());
  second.Bind(session.handlers.get());
  // A marker text: it would be replaced if the second label also took the published one.
  second.m_pText = "kept";
  GlobalFormTextId = kNoResource;
  GlobalFormTextChanged = 1;
  first.Update(16.0f);
  EXPECT_STREQ(first.m_pText, "");
  GlobalFormTextId = session.Id("Txt_AB.msg");
  // Raised again because the update that takes a text clears the flag, which is also why the
  // second label, updated later, keeps its own.
  GlobalFormTextChanged = 1;
  first.Update(16.0f);
  second.Update(16.0f);
  EXPECT_STREQ(first.m_pText, "AB");
  EXPECT_STREQ(second.m_pText, "kept");
  EXPECT_EQ(GlobalFormTextChanged, 0);
  GlobalFormTextId = kNoResource;
}

TEST(NumberText, PadsWithZerosAfterTheSign) {
  // The digit count is a minimum width that includes the sign: -5 in 3 gives "-05", while 1234 in
  // 3 is not cut. The lowest 32-bit number has no positive counterpart, so it checks that the sign
  // is split off without overflow; its 11 characters gain one zero in 12.
  const struct {
    std::int32_t number;
    std::uint8_t digits;
    bool zeroPad;
    const char* text;
  } cases[] = {{7, 3, true, "007"},   {1234, 3, true, "1234"}, {-5, 3, true, "-05"},
               {-5, 2, true, "-5"},   {7, 3, false, "7"},      {0, 0, true, "0"},
               {-2147483647 - 1, 12, true, "-02147483648"}};
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.number, c.digits, c.zeroPad), c.text) << c.number;
  // 255 is the most a byte-sized digit count can ask for: 253 zeros, then "42".
  const std::string wide = NumberText(42, 255, true);
  EXPECT_EQ(wide.size(), 255u);
  EXPECT_EQ(wide.substr(253), "42");
}

TEST_F(TextControls, ANumberIndicatorDrawsWhiteDigitsCentredAndAligned) {
  CZR_NumberIndic indic(nullptr, session.input.get(), session.fonts.get());
  NumberIndicBlock* block = indic.Block();
  block->position[0] = 100.0f;
  block->position[1] = 200.0f;
  block->width = 100;
  block->height = 40;
  block->colour = 0xFFFF0000u;
  block->fontId = controls::kWhiteFont;
  block->numberVariableId = session.Id("GlobalGameScore");
  block->digits = 3;
  block->zeroPad = 1;
  block->rightAlign = 1;
  indic.Bind(session.handlers.get());
  // Set after Bind and drawn without an Update, so Draw itself has to fetch the number.
  session.score = -5;
  const controls::Drawn drawn = Drawn(indic, kWhiteRgb);
  EXPECT_EQ(drawn.count, 3 * 8 * 10) << "\"-05\" in white, not in the block's red";
  // The block covers columns 100 to 199, and right-aligned text ends on the last of them.
  EXPECT_EQ(drawn.right, 199);
  EXPECT_EQ(drawn.top, 210) << "two lines high, centred in 40";
  // 255 digits of 8 pixels are far wider than the block's 100, yet the left-aligned text still
  // starts at the block's edge.
  block->digits = 255;
  block->rightAlign = 0;
  EXPECT_EQ(Drawn(indic, kWhiteRgb).left, 100);
  block->visibleVariableId = session.Id("V_Check_Hints");
  Frame().V_Check_Hints = 0;
  indic.Bind(session.handlers.get());
  EXPECT_EQ(Drawn(indic, kWhiteRgb).count, 0);
}

TEST_F(TextControls, AStringIndicatorDrawsItsBufferInTheBlocksColour) {
  CZR_StringIndic indic(nullptr, session.input.get(), session.fonts.get());
  StringIndicBlock* block = indic.Block();
  block->position[0] = 10.0f;
  block->position[1] = 10.0f;
  block->width = 200;
  block->height = 10;
  block->colour = 0xFFFF0000u;
  block->hAlign = kAlignCentre;
  block->fontId = controls::kWhiteFont;
  block->textVariableId = session.Id("V_EditBox");
  indic.Bind(session.handlers.get());
  std::strcpy(session.editText, "ABC");
  const controls::Drawn drawn = Drawn(indic, kRedRgb);
  EXPECT_EQ(drawn.count, 3 * 8 * 10);
  // Three glyphs take 24 of the 200 pixels, so 88 are left on each side and the text starts at 98.
  EXPECT_EQ(drawn.left, 10 + (200 - 24) / 2);
  // Fills the last byte too, so no terminator is left anywhere in the buffer.
  std::memset(session.editText, 'A', sizeof(session.editText));
  EXPECT_GT(Drawn(indic, kRedRgb).count, 0) << "a buffer without its terminator ends with the buffer";
}

}  // namespace

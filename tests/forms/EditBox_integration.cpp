// The edit box typing from the real input manager's key table: the caret, Enter, Escape,
// Backspace, a full box, and boxes whose font has no width or that have no font.
#include "forms/ZR_EditBox.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ControlSession.h"
#include "DrawnPixels.h"
#include "Kernel/GraphDeviceTest.h"

namespace {

using controls::ControlSession;

constexpr int kEnter = 13, kEscape = 27, kBackspace = 8;

class EditBoxes : public GraphDeviceTest {
 protected:
  // A 200 x 30 box at (40, 50) editing V_EditBox in the white font, with its key sound and
  // its Enter and Escape handlers.
  void SetUp() override {
    GraphDeviceTest::SetUp();
    Show(session.archive.frame);
    EditBoxBlock* block = box.Block();
    block->position[0] = 40.0f;
    block->position[1] = 50.0f;
    block->width = 200;
    block->height = 30;
    block->textVariableId = session.Id("V_EditBox");
    block->fontId = controls::kWhiteFont;
    block->soundEventIds[kEventDown] = session.Id("Snd_Key.ogg");
    block->enterEventId = session.Id("OnEnter");
    block->escapeEventId = session.Id("OnEscape");
    Bind();
    std::strcpy(session.editText, "old");
  }
  void Bind() {
    box.Bind(session.handlers.get());
    box.m_editing = 1;
  }
  // One frame with the keys down; the caret stays as it is unless the frame is long.
  bool Frame(std::initializer_list<int> keys, float ms = 1.0f) {
    session.Keys(keys);
    return box.Update(ms);
  }
  std::string Buffer() const { return box.Buffer(); }

  ControlSession session;
  CZR_EditBox box{nullptr, session.input.get(), session.media.get(), session.fonts.get()};
};

TEST_F(EditBoxes, EnterCommitsTheTypedTextWithoutItsLeadingSpaces) {
  Frame({' '});
  Frame({' '});
  Frame({'n', 'a', 'J'});
  EXPECT_EQ(Buffer(), "  Jan|") << "keys of one frame in code order";
  for (int key : {' ', 'n', 'a', 'J'}) EXPECT_EQ(session.input->m_Keys[key], 0u) << key;
  EXPECT_TRUE(Frame({kEnter}));
  EXPECT_STREQ(session.editText, "Jan");
  EXPECT_EQ(box.m_editing, 0);
  EXPECT_EQ(Buffer(), "");
  EXPECT_EQ(session.input->m_Keys[kEnter], 0u);
  EXPECT_EQ(session.handlers->trace, "enter");
  EXPECT_EQ(session.Sounding().front(), session.Id("Snd_Key.ogg"));
}

TEST_F(EditBoxes, ABlankTextIsRefused) {
  for (std::initializer_list<int> keys : {std::initializer_list<int>{}, {' '}}) {
    Frame(keys);
    EXPECT_FALSE(Frame({kEnter})) << Buffer();
    EXPECT_STREQ(session.editText, "old");
    EXPECT_EQ(box.m_editing, 1);
    EXPECT_EQ(session.input->m_Keys[kEnter], 0u);
  }
  EXPECT_EQ(session.handlers->trace, "");
}

TEST_F(EditBoxes, EscapeClearsTheTypedTextAndKeepsEditing) {
  Frame({'a', 'b'});
  EXPECT_TRUE(Frame({kEscape}));
  EXPECT_EQ(Buffer(), "");
  EXPECT_EQ(box.m_editing, 1);
  EXPECT_STREQ(session.editText, "old");
  EXPECT_EQ(session.handlers->trace, "escape");
}

TEST_F(EditBoxes, BackspaceTakesTheLastCharacter) {
  EXPECT_TRUE(Frame({kBackspace}));
  EXPECT_EQ(Buffer(), "|") << "on an empty buffer only the caret shows";
  Frame({kBackspace});
  EXPECT_EQ(Buffer(), "|");
  Frame({'a', 'b', 'c'});
  Frame({kBackspace});
  EXPECT_EQ(Buffer(), "ab|");
  Frame({}, 300.0f);
  EXPECT_EQ(Buffer(), "ab") << "the caret blinks off";
  Frame({kBackspace});
  EXPECT_EQ(Buffer(), "a|");
  EXPECT_EQ(session.input->m_Keys[kBackspace], 0u);
}

TEST_F(EditBoxes, AFullBoxDiscardsTheKeysOfTheFrame) {
  box.Block()->width = 24;
  Frame({'a'});
  Frame({'b'});
  EXPECT_EQ(Buffer(), "ab|");
  Frame({'c', 'd', kEscape + 100});
  EXPECT_EQ(Buffer(), "ab|");
  for (int key : {int{'c'}, int{'d'}, kEscape + 100}) EXPECT_EQ(session.input->m_Keys[key], 0u) << key;
}

// Glyphs of no width never fill the box by their width: the buffer's own size does, and the
// commit keeps to the bound buffer.
TEST_F(EditBoxes, TextsOfNoWidthStopAtTheBuffersSize) {
  box.Block()->fontId = session.Id("Font_Empty.fnt");
  Bind();
  for (int frame = 0; frame < 1100; ++frame) Frame({'x'});
  EXPECT_EQ(Buffer().size(), CZR_EditBox::kBufferSize - 1);
  EXPECT_EQ(Buffer().back(), '|');
  EXPECT_TRUE(Frame({kEnter}));
  EXPECT_EQ(std::strlen(session.editText), kEditBoxTextSize - 1);
}

TEST_F(EditBoxes, WithoutAFontItTypesAndDrawsNothing) {
  box.Block()->fontId = kNoResource;
  Bind();
  Frame({'a', 'b'});
  EXPECT_EQ(Buffer(), "ab|");
  EXPECT_EQ(controls::Find(DrawSpriteFrame([&] { box.Draw(); }), 0xFFFFFF).count, 0);
}

TEST_F(EditBoxes, ItDrawsTheTypedTextWhileEditingElseTheBoundText) {
  Frame({'a', 'b'});
  controls::Drawn drawn = controls::Find(DrawSpriteFrame([&] { box.Draw(); }), 0xFFFFFF);
  EXPECT_EQ(drawn.count, 3 * 8 * 10) << "two letters and the caret";
  EXPECT_EQ(drawn.left, 40);
  EXPECT_EQ(drawn.top, 60) << "centred in 30";
  box.m_editing = 0;
  std::strcpy(session.editText, "Jane");
  EXPECT_EQ(controls::Find(DrawSpriteFrame([&] { box.Draw(); }), 0xFFFFFF).count, 4 * 8 * 10);
}

TEST_F(EditBoxes, IdleUntilAScreenSetsItEditing) {
  box.m_editing = 0;
  EXPECT_TRUE(Frame({'a', kEnter}));
  EXPECT_EQ(Buffer(), "");
  EXPECT_EQ(session.input->m_Keys['a'], 1u);
  EXPECT_STREQ(session.editText, "old");
}

}  // namespace

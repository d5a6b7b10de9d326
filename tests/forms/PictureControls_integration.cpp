// The controls whose look is a frame of their texture: the button, the check box, the
// scroller and the animated picture, bound to the frame's variables through the kernel's
// variable table.
#include <gtest/gtest.h>

#include <cstring>

#include "ControlSession.h"
#include "DrawnPixels.h"
#include "Kernel/GraphDeviceTest.h"
#include "forms/ZR_AnimPicture.h"
#include "forms/ZR_Button.h"
#include "forms/ZR_CheckBox.h"
#include "forms/ZR_Scroller.h"

namespace {

using controls::ControlSession;

// Holds the session whose frame, input, handlers and resources the tests share. Each test makes
// its control on the session's services, writes its block, binds it, sets the mouse for one frame
// and calls Update, then reads the control's fields or the drawn pixels. Block fields go in before
// Bind or BindTexture, because those calls turn ids, names and grids into what Update and Draw
// use.
class PictureControls : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    Show(session.archive.frame);
  }
  CZR_GameMainFrame& Frame() { return session.archive.frame; }
  // The control 40 x 20 at (100, 100), its hit box covering it.
  template <typename Control>
  void Place(Control& control) {
    ControlBlock* block = control.Block();
    block->position[0] = block->position[1] = 100.0f;
    // Elements 2 and 3 of the hit box are its width and height, so a mouse at (110, 110) is over
    // the control and one at x 10 is not.
    block->width = block->hitBox[2] = 40;
    block->height = block->hitBox[3] = 20;
  }

  ControlSession session;
};

TEST_F(PictureControls, AButtonShowsItsStateAndItsEnableByte) {
  CZR_Button button(nullptr, session.input.get(), session.media.get());
  EXPECT_EQ(button.TypeId(), kControlTypeButton);
  EXPECT_EQ(*button.GetFrames(), 4);
  Place(button);
  button.Bind(session.handlers.get());
  // The steps depend on their order: the mouse comes over the button, presses, releases and
  // leaves, and each step starts from the state the last one left.
  const struct {
    int x;
    bool down;
    std::int32_t frame;
  } steps[] = {{110, false, CZR_Button::kFrameHover}, {110, true, CZR_Button::kFramePressed},
               {110, false, CZR_Button::kFrameHover}, {10, false, CZR_Button::kFrameNormal}};
  for (const auto& step : steps) {
    session.Mouse(step.x, 110, step.down);
    ASSERT_TRUE(button.Update(16.0f));
    EXPECT_EQ(button.m_frameIndex, step.frame);
  }
  // The enable id is set after the first Bind, so the button is bound again before it is expected
  // to follow the byte. Bind alone already shows the disabled frame, without an Update.
  button.Block()->enableVariableId = session.Id("V_Check_Hints");
  Frame().V_Check_Hints = 0;
  button.Bind(session.handlers.get());
  EXPECT_EQ(button.m_frameIndex, CZR_Button::kFrameDisabled);
  session.Mouse(110, 110, false);
  button.Update(16.0f);
  EXPECT_EQ(button.m_frameIndex, CZR_Button::kFrameDisabled);
  EXPECT_EQ(button.m_state, kStateHover) << "the enable byte leaves the state machine alone";
}

TEST_F(PictureControls, AButtonDrawsTheFrameOfItsState) {
  CZR_Button button(nullptr, session.input.get(), session.media.get());
  ControlBlock* block = button.Block();
  block->position[0] = block->position[1] = 30.0f;
  // The button is as large as one frame of the strip, so a frame is drawn unscaled and exactly 64
  // pixels carry its colour.
  block->width = block->height = block->hitBox[2] = block->hitBox[3] = 8;
  *button.GetId() = session.Id("T_Strip.tex");
  button.BindTexture(session.archive.resources.get());
  button.Bind(session.handlers.get());
  // The colours tell the frames apart: normal is red, hover blue and pressed green. Only x decides
  // inside or outside, since y 33 is within the button's rows 30 to 37 in each step.
  const struct {
    bool inside, down;
    std::uint32_t rgb;
  } steps[] = {{false, false, 0xFF0000}, {true, false, 0x0000FF}, {true, true, 0x00FF00}};
  for (const auto& step : steps) {
    session.Mouse(step.inside ? 33 : 0, 33, step.down);
    button.Update(16.0f);
    const controls::Drawn drawn = controls::Find(DrawSpriteFrame([&] { button.Draw(); }), step.rgb);
    EXPECT_EQ(drawn.count, 8 * 8) << std::hex << step.rgb;
    EXPECT_EQ(drawn.left, 30);
  }
}

TEST_F(PictureControls, ACheckBoxShowsAnyNonzeroByteChecked) {
  CZR_CheckBox box(nullptr, session.input.get(), session.media.get());
  EXPECT_EQ(*box.GetFrames(), 8);
  Place(box);
  box.Block()->valueVariableId = session.Id("V_Check_Hints");
  // Value and enable share one byte here, so zero means unchecked and disabled together, which is
  // frame 4. Seven means checked and enabled: frame 1, or 3 under the mouse.
  box.Block()->enableVariableId = session.Id("V_Check_Hints");
  const struct {
    std::uint8_t value;
    int x;
    std::int32_t bound, updated;
  } cases[] = {{7, 10, 1, 1}, {7, 110, 1, 3}, {0, 10, 4, 4}};
  for (const auto& c : cases) {
    Frame().V_Check_Hints = c.value;
    // The same box serves all the cases, so the hover left by the second one is cleared before the
    // third binds.
    box.m_state = kStateNormal;
    box.Bind(session.handlers.get());
    EXPECT_EQ(box.m_frameIndex, c.bound) << int{c.value};
    session.Mouse(c.x, 110, false);
    box.Update(16.0f);
    EXPECT_EQ(box.m_frameIndex, c.updated) << int{c.value} << " at " << c.x;
    // Showing the box must not normalise the byte: a 7 stays 7 and does not become 1.
    EXPECT_EQ(Frame().V_Check_Hints, c.value);
  }
  CZR_CheckBox unbound(nullptr, session.input.get(), session.media.get());
  unbound.Bind(session.handlers.get());
  // A frame index that an unbound box could not have chosen itself, so the 0 afterwards proves
  // that Update set it.
  unbound.m_frameIndex = 6;
  unbound.Update(16.0f);
  EXPECT_EQ(unbound.m_frameIndex, 0);
}

class Scrollers : public PictureControls {
 protected:
  // A horizontal sound scroller over x 0..10000.
  void SetUp() override {
    PictureControls::SetUp();
    Place(scroller);
    // The name is written before Bind because Bind picks the setting and its range by it; the
    // lower case shows that case does not matter.
    std::strcpy(scroller.Block()->name, "scroller_sound");
    scroller.Block()->valueVariableId = session.Id("V_ScrollPosSound");
    scroller.Block()->maxPos = 10000;
    scroller.Bind(session.handlers.get());
  }
  void DragTo(int x, bool down = true) {
    // Row 5 lies above the control, which starts at y 100, so the mouse is never over it and a
    // drag has to go on by its flag alone.
    session.Mouse(x, 5, down);
    ASSERT_TRUE(scroller.Update(16.0f));
  }

  // The base class's session is constructed before this member, so its input and media already
  // exist here.
  CZR_Scroller scroller{nullptr, session.input.get(), session.media.get()};
};

TEST_F(Scrollers, ADragSetsTheValueTruncatedTowardZero) {
  ASSERT_EQ(scroller.m_pRangeStart, &Frame().V_ScrollStartSound);
  Frame().V_ScrollPosSound = -5000;
  DragTo(0, false);
  EXPECT_EQ(scroller.Block()->position[0], 0.0f) << "the value places the thumb";
  // The drag is started by hand, since the mouse is off the control. With the last x at 0, moving
  // to 5001 shifts the thumb by 5001.
  scroller.m_dragging = 1;
  scroller.m_lastX = 0;
  DragTo(5001);
  EXPECT_EQ(scroller.Block()->position[0], 5001.0f);
  // The range runs from -5000 to 0 over a track of 10000: -5000 + 5001 * 5000 / 10000 is -2499.5,
  // which truncates to -2499. Rounding down, or truncating the offset before adding it, would give
  // -2500.
  EXPECT_EQ(Frame().V_ScrollPosSound, -2499);
  DragTo(20000);
  EXPECT_EQ(scroller.Block()->position[0], 10000.0f) << "held at the track's end";
  EXPECT_EQ(Frame().V_ScrollPosSound, 0);
  DragTo(20000, false);
  EXPECT_EQ(scroller.m_dragging, 0);
}

TEST_F(Scrollers, AValueOfAnEmptyRangePlacesTheThumbByItsDistance) {
  Frame().V_ScrollStartSound = Frame().V_ScrollEndSound = 10;
  Frame().V_ScrollPosSound = 12;
  scroller.Block()->minPos = 100;
  scroller.Block()->maxPos = 110;
  DragTo(0, false);
  // Start and end are equal, so there is no length to divide by. The value lies 2 past the start,
  // and 100 + 2 * (110 - 100) gives 120; a thumb placed by its value is not held at maxPos.
  EXPECT_EQ(scroller.Block()->position[0], 120.0f);
}

TEST_F(Scrollers, NamesChooseTheSetting) {
  const struct {
    const char* name;
    std::int32_t CZR_GameMainFrame::*value;
    std::int32_t CZR_GameMainFrame::*start;
  } cases[] = {{"Scroller_Sound", &CZR_GameMainFrame::V_ScrollPosSound, &CZR_GameMainFrame::V_ScrollStartSound},
               {"SCROLLER_MUSIC", &CZR_GameMainFrame::V_ScrollPosMusic, &CZR_GameMainFrame::V_ScrollStartMusic},
               {"Scroller_BrightNiss", &CZR_GameMainFrame::V_ScrollPosBright, &CZR_GameMainFrame::V_ScrollStartBright}};
  // The value id still names the sound variable in every case, so a match on the name takes
  // precedence over the id. Binding again replaces the pointers of the case before.
  for (const auto& c : cases) {
    std::strcpy(scroller.Block()->name, c.name);
    scroller.Bind(session.handlers.get());
    EXPECT_EQ(scroller.m_pValue, &(Frame().*c.value)) << c.name;
    EXPECT_EQ(scroller.m_pRangeStart, &(Frame().*c.start)) << c.name;
  }
}

// A scroller that shows no setting lets the form update the controls after it.
TEST_F(Scrollers, WithoutASettingItDoesNothingAndLetsTheFormGoOn) {
  std::strcpy(scroller.Block()->name, "Scroller_Other");
  scroller.Bind(session.handlers.get());
  // The value comes from the id alone, but only a known name gives a range; Bind also clears the
  // range left by the binding in SetUp.
  EXPECT_NE(scroller.m_pValue, nullptr);
  EXPECT_EQ(scroller.m_pRangeStart, nullptr);
  scroller.Block()->position[0] = 7.0f;
  session.Mouse(110, 110, false);
  EXPECT_TRUE(scroller.Update(16.0f));
  EXPECT_EQ(scroller.Block()->position[0], 7.0f);
  CZR_Scroller unbound(nullptr, session.input.get(), session.media.get());
  unbound.Bind(session.handlers.get());
  EXPECT_TRUE(unbound.Update(16.0f));
}

TEST_F(Scrollers, AZeroEnableByteHidesIt) {
  scroller.Block()->enableVariableId = session.Id("V_Check_Hints");
  scroller.Bind(session.handlers.get());
  // The byte changes after Bind, so Update has to read it afresh each frame. Unlike the button,
  // which shows a disabled frame, the scroller disappears.
  Frame().V_Check_Hints = 0;
  DragTo(110, false);
  EXPECT_FALSE(scroller.m_visible);
  EXPECT_EQ(scroller.m_state, kStateNormal);
  Frame().V_Check_Hints = 1;
  session.Mouse(110, 110, false);
  scroller.Update(16.0f);
  EXPECT_TRUE(scroller.m_visible);
  EXPECT_EQ(scroller.m_frameIndex, CZR_Scroller::kFrameHover) << "the whole control hits";
}

TEST_F(PictureControls, AnAnimatedPictureWrapsBothWays) {
  CZR_AnimPicture picture(nullptr, session.input.get());
  *picture.GetFrames() = 8;
  // At 0.01 frames per millisecond, an update of 100 ms advances one frame.
  picture.Block()->speed = 0.01f;
  std::vector<std::int32_t> shown;
  for (int frame = 0; frame < 9; ++frame) {
    picture.Update(100.0f);
    shown.push_back(picture.m_frameIndex);
  }
  // The eighth update wraps from 7 to 0 and the ninth still shows 0, so frame 0 lasts two updates
  // at the wrap.
  EXPECT_EQ(shown, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 0, 0}));
  picture.Block()->speed = -0.01f;
  picture.m_current = 0.0f;
  // 60 ms backwards is -0.6 of a frame. Truncating that directly would show frame 0, so the
  // position has to wrap below zero before it becomes an index.
  picture.Update(60.0f);
  EXPECT_EQ(picture.m_frameIndex, 7) << "backwards from frame 0 to the last";
}

TEST_F(PictureControls, AnAnimatedPictureCutsItsGridAndSkipsAnEmptyOne) {
  CZR_AnimPicture picture(nullptr, session.input.get());
  Place(picture);
  *picture.GetId() = session.Id("T_Strip.tex");
  *picture.GetFrames() = 4;
  const struct {
    std::int32_t columns, rows;
    // Four frames fit 2 x 2 and 4 x 1. A zero count must not be divided by, 1 x 1 yields no
    // frames, and 64 columns are more than the strip's 32 pixels, leaving cells of no width.
    std::size_t frames;
  } cases[] = {{2, 2, 4}, {4, 1, 4}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {64, 1, 0}};
  for (const auto& c : cases) {
    picture.Block()->columns = c.columns;
    picture.Block()->rows = c.rows;
    picture.BindTexture(session.archive.resources.get());
    EXPECT_EQ(picture.FrameRects().size(), c.frames) << c.columns << " x " << c.rows;
  }
  picture.Block()->columns = 2;
  picture.Block()->rows = 2;
  picture.BindTexture(session.archive.resources.get());
  // The strip is 32 x 8, so a 2 x 2 grid has cells of 16 x 4, and the scale stretches one cell
  // over the 40 x 20 control.
  EXPECT_EQ(picture.m_scaleX, 40.0f / 16.0f);
  EXPECT_EQ(picture.m_scaleY, 20.0f / 4.0f);
  picture.Block()->columns = 0;
  picture.BindTexture(session.archive.resources.get());
  picture.Block()->speed = 0.01f;
  // Five frames' worth of time passes with no rectangles cut, so Update and Draw must both cope
  // with an empty list. The mask drops the top byte and compares colour only.
  picture.Update(500.0f);
  for (std::uint32_t pixel : DrawSpriteFrame([&] { picture.Draw(); })) ASSERT_EQ(pixel & 0xFFFFFFu, 0u);
}

}  // namespace

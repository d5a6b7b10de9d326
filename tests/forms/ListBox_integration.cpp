// The list box over the frame's players list and its scroll variables: its range, the
// wheel, rows chosen by clicks, the double click, and its lines cut at both edges on the
// real device.
#include "forms/ZR_ListBox.h"

#include <gtest/gtest.h>

#include "ControlSession.h"
#include "DrawnPixels.h"
#include "Kernel/GraphDeviceTest.h"

namespace {

using controls::ControlSession;

constexpr int kLeft = 100, kTop = 100, kWidth = 200;

class ListBoxes : public GraphDeviceTest {
 protected:
  // A box at (100, 100), 200 wide, of lines 10 high, over the items.
  void SetUp() override {
    GraphDeviceTest::SetUp();
    Show(session.archive.frame);
    ListBoxBlock* block = list.Block();
    block->position[0] = kLeft;
    block->position[1] = kTop;
    block->width = block->hitBox[2] = kWidth;
    block->height = block->hitBox[3] = 25;
    block->fontId = controls::kWhiteFont;
    block->listVariableId = session.Id("V_Container_ListBox");
    block->positionVariableId = session.Id("V_Pos_ListBox");
    block->startVariableId = session.Id("V_Start_ListBox");
    block->endVariableId = session.Id("V_End_ListBox");
    block->doubleClickEventId = session.Id("OnDoubleClick");
  }
  void Fill(std::initializer_list<const char*> items, std::int32_t height) {
    for (const char* item : items) session.AddItem(item);
    list.Block()->height = list.Block()->hitBox[3] = height;
    Frame().V_Start_ListBox = -7;
    list.Bind(session.handlers.get());
  }
  CZR_GameMainFrame& Frame() { return session.archive.frame; }
  // A click at the row's y within the box: enter, press, release.
  void Click(int y) {
    for (bool down : {false, true, false}) {
      session.Mouse(kLeft + 10, kTop + y, down);
      list.Update(16.0f);
    }
  }
  void Wheel(int delta) {
    session.input->m_nWheel = delta;
    list.Update(16.0f);
    EXPECT_EQ(session.input->m_nWheel, 0);
  }

  ControlSession session;
  CZR_ListBox list{nullptr, session.input.get(), session.media.get(), session.fonts.get()};
};

TEST_F(ListBoxes, TheWheelScrollsWithinTheRange) {
  Fill({"a", "bb", "ccc", "dddd"}, 25);
  EXPECT_EQ(Frame().V_Start_ListBox, 0);
  EXPECT_EQ(Frame().V_End_ListBox, 15);
  session.Mouse(kLeft + 10, kTop + 5, false);
  list.Update(16.0f);
  ASSERT_EQ(list.m_state, kStateHover);
  const struct {
    int delta;
    std::int32_t position;
  } steps[] = {{-120, 4}, {-120, 8}, {-120, 12}, {-120, 15}, {120, 11}, {0, 11}};
  for (const auto& step : steps) {
    Wheel(step.delta);
    EXPECT_EQ(Frame().V_Pos_ListBox, step.position);
  }
}

TEST_F(ListBoxes, ListsThatFitDoNotScroll) {
  Fill({"a", "bb", "ccc"}, 100);
  EXPECT_EQ(Frame().V_End_ListBox, 0);
  session.Mouse(kLeft + 10, kTop + 5, false);
  list.Update(16.0f);
  Wheel(-120);
  EXPECT_EQ(Frame().V_Pos_ListBox, 0);
  Frame().V_Pos_ListBox = 30;
  list.Update(16.0f);
  EXPECT_EQ(Frame().V_Pos_ListBox, 0) << "a position past the lines goes back to the start";
}

TEST_F(ListBoxes, AClickSelectsTheRowUnderIt) {
  Fill({"a", "bb"}, 25);
  list.Block()->hitBox[1] = -20;
  list.Block()->hitBox[3] = 50;
  const struct {
    int y;
    std::int32_t selected;
  } clicks[] = {{12, 1}, {3, 0}, {24, 0}, {19, 1}, {-5, 1}, {-15, 1}};
  for (const auto& click : clicks) {
    Click(click.y);
    EXPECT_EQ(list.m_selected, click.selected) << "a click at " << click.y;
  }
}

TEST_F(ListBoxes, ADoubleClickRaisesItsEvent) {
  Fill({"a", "bb"}, 25);
  Click(5);
  Click(5);
  EXPECT_EQ(list.m_doubleClick, 1);
  list.Update(16.0f);
  EXPECT_EQ(session.handlers->trace, "double");
  EXPECT_EQ(list.m_doubleClick, 0);
  EXPECT_EQ(list.m_clickTimerRunning, 0);
}

TEST_F(ListBoxes, AFontOfNoHeightShowsAndSelectsNothing) {
  list.Block()->fontId = session.Id("Font_Flat.fnt");
  Frame().V_End_ListBox = 3;
  Fill({"a", "bb"}, 25);
  EXPECT_EQ(Frame().V_End_ListBox, 3);
  Click(5);
  EXPECT_EQ(list.m_selected, -1);
  EXPECT_EQ(controls::Find(DrawSpriteFrame([&] { list.Draw(); }), 0xFFFFFF).count, 0);
}

// Scrolled by 5 in a box 22 high: the first line loses its top 5 rows, the third its bottom
// 3, the fourth is not drawn; the selected line is in the selected font (red).
TEST_F(ListBoxes, LinesAreCutAtTheEdges) {
  Fill({"a", "bb", "ccc", "dddd"}, 22);
  Frame().V_Pos_ListBox = 5;
  list.m_selected = 1;
  const std::vector<std::uint32_t> pixels = DrawSpriteFrame([&] { list.Draw(); });
  auto rowWidth = [&](int y, std::uint32_t rgb) {
    int width = 0;
    for (int x = 0; x < controls::kScreenWidth; ++x) width += (pixels[y * controls::kScreenWidth + x] & 0xFFFFFFu) == rgb;
    return width;
  };
  const struct {
    int from, to, width;
    std::uint32_t rgb;
  } bands[] = {{95, 99, 0, 0xFFFFFF}, {100, 104, 8, 0xFFFFFF}, {105, 114, 16, 0xFF0000},
               {115, 121, 24, 0xFFFFFF}, {122, 140, 0, 0xFFFFFF}};
  for (const auto& band : bands) {
    for (int y = band.from; y <= band.to; ++y) EXPECT_EQ(rowWidth(y, band.rgb), band.width) << "row " << y;
  }
  const controls::Drawn third = controls::Find(
      std::vector<std::uint32_t>(pixels.begin() + 115 * controls::kScreenWidth, pixels.end()), 0xFFFFFF);
  EXPECT_EQ(third.left, kLeft + (kWidth - 24) / 2) << "centred";
}

// A position below the range's start (a screen may set one) draws from the first line.
TEST_F(ListBoxes, ANegativePositionDrawsFromTheTop) {
  Fill({"a", "bb"}, 25);
  Frame().V_Pos_ListBox = -15;
  const controls::Drawn drawn = controls::Find(DrawSpriteFrame([&] { list.Draw(); }), 0xFFFFFF);
  EXPECT_EQ(drawn.top, kTop);
  EXPECT_EQ(drawn.count, 3 * 8 * 10);
}

}  // namespace

// The control's state machine, its handlers, sounds, double clicks and fades, driven through
// the real input manager's window-message state frame by frame.
#include "forms/ZR_Control.h"

#include <gtest/gtest.h>

#include "ControlSession.h"

namespace {

using controls::ControlSession;

// Walks one control through scripted frames: each frame places the cursor, sets the left button
// and calls Update, after which the tests read the control's state, the handlers' trace, the busy
// sound channels or the alpha. The fixture resolves event names to ids and binds them to handlers,
// so a test that changes an id has to call Bind again. The trace grows until it is cleared, and
// control and session are shared by the cases of a table, which therefore reset what they depend
// on. Here x 20 falls within the hit box's 10 to 50 and x 200 beyond it.
constexpr int kInside = 20, kOutside = 200;

// A 40 x 30 control at (10, 10) whose hit box covers it, with every event bound to a
// tracing handler and the focus and click events sounding.
struct Tracked : ::testing::Test {
  void SetUp() override {
    ControlBlock* block = control.Block();
    block->position[0] = block->position[1] = 10.0f;
    block->hitBox[2] = 40;
    block->hitBox[3] = 30;
    const char* events[] = {"OnFocus", "OnLoseFocus", "OnDown", "OnClick"};
    // The event number indexes the name array, so the names must stand in the order of the event
    // constants, one for each of kControlEventCount.
    for (int event = 0; event < kControlEventCount; ++event) block->eventIds[event] = session.Id(events[event]);
    block->soundOwnerId = session.Id("Lvl_MainInterface.lvl");
    block->soundEventIds[kEventFocus] = session.Id("S_Ev_Focus");
    block->soundEventIds[kEventClick] = session.Id("S_Ev_Click");
    control.Bind(session.handlers.get());
  }
  // One frame with the cursor inside or outside and the button down or up.
  bool Frame(bool inside, bool down, float ms = 16.0f) {
    // Only x moves between inside and outside; y stays at 20, within the box's 10 to 40.
    session.Mouse(inside ? kInside : kOutside, kInside, down);
    return control.Update(ms);
  }
  std::string& Trace() { return session.handlers->trace; }

  // Declared before the control, whose initialiser takes the session's input and media pointers;
  // the control is also destroyed first.
  ControlSession session;
  CZR_Control control{nullptr, session.input.get(), session.media.get()};
};

TEST_F(Tracked, StateMachineByFrames) {
  struct Step {
    bool inside, down;
    std::int32_t state;
    const char* trace;
  };
  const struct {
    const char* name;
    // Each step's trace is the whole text since the case began, so a step that repeats the
    // previous text shows that no handler ran in that frame.
    std::vector<Step> steps;
  } cases[] = {
      {"enter, press, release, leave",
       {{true, false, kStateHover, "focus"},
        {true, true, kStatePressed, "focus down"},
        {true, false, kStateHover, "focus down click"},
        {false, false, kStateNormal, "focus down click lose"}}},
      {"a press that slides in does nothing until released",
       {{false, true, kStateNormal, ""}, {true, true, kStateNormal, ""}, {true, false, kStateHover, "focus"}}},
      {"leaving while pressed loses the focus, no click",
       {{true, false, kStateHover, "focus"},
        {true, true, kStatePressed, "focus down"},
        {false, true, kStateNormal, "focus down lose"},
        {false, false, kStateNormal, "focus down lose"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    control.m_state = kStateNormal;
    Trace().clear();
    for (const Step& step : c.steps) {
      EXPECT_TRUE(Frame(step.inside, step.down));
      EXPECT_EQ(control.m_state, step.state);
      EXPECT_EQ(Trace(), step.trace);
    }
  }
}

TEST_F(Tracked, ADisabledControlIsLeftAlone) {
  control.m_state = kStateDisabled;
  // StartFade sets the alpha to 0. The three 16 ms frames below would raise it if the fade ran, so
  // an alpha still at 0 shows that a disabled control skips its fade as well as its events.
  control.StartFade(kFadeIn);
  for (bool down : {false, true, false}) EXPECT_TRUE(Frame(true, down));
  EXPECT_EQ(control.m_state, kStateDisabled);
  EXPECT_EQ(Trace(), "");
  EXPECT_EQ(control.GetAlpha(), 0);
  EXPECT_TRUE(session.Sounding().empty());
}

// A refusal makes Update return false, but the state it leaves depends on the event. Focus and
// down have already moved to hover and pressed when their handler answers, while click and lose
// stay in the state they came from.
TEST_F(Tracked, AHandlerAnsweringFalseStopsTheUpdateAndKeepsTheState) {
  const struct {
    const char* refused;
    std::int32_t from;
    bool inside, down;
    std::int32_t state;
  } cases[] = {
      {"focus", kStateNormal, true, false, kStateHover},
      {"down", kStateHover, true, true, kStatePressed},
      {"click", kStatePressed, true, false, kStatePressed},
      {"lose", kStateHover, false, false, kStateHover},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    // Assigning the whole map drops the previous case's refusal, so one handler refuses at a time.
    // The refused handler still appears in the trace, because Record appends the name before it
    // answers.
    session.handlers->refused = {{c.refused, true}};
    control.m_state = c.from;
    Trace().clear();
    EXPECT_FALSE(Frame(c.inside, c.down));
    EXPECT_EQ(control.m_state, c.state);
    EXPECT_EQ(Trace(), c.refused);
  }
  EXPECT_TRUE(session.Sounding().empty()) << "a refused event plays no sound";
}

TEST_F(Tracked, ClicksUnder300MsApartAreADoubleClick) {
  const struct {
    float pressMs, releaseMs;
    // The press and release frames add up to the time since the first click: 200 + 99 = 299 ms
    // counts as double, 200 + 100 = 300 ms no longer does.
    std::uint8_t doubleClick;
  } cases[] = {{200.0f, 99.0f, 1}, {200.0f, 100.0f, 0}};
  for (const auto& c : cases) {
    control.m_state = kStateNormal;
    // Stops the timer left by the previous case, whose last click could otherwise pair with this
    // case's first one.
    control.m_clickTimerRunning = 0;
    Frame(true, false);
    Frame(true, true);
    Frame(true, false);
    EXPECT_EQ(control.m_doubleClick, 0) << "the first click never counts";
    Frame(true, true, c.pressMs);
    Frame(true, false, c.releaseMs);
    EXPECT_EQ(control.m_doubleClick, c.doubleClick) << c.pressMs + c.releaseMs;
  }
}

TEST_F(Tracked, EventsSoundThroughTheMediaManager) {
  Frame(true, false);
  EXPECT_EQ(session.Sounding(), std::vector<ResourceID>{session.Id("Snd_Focus.ogg")});
  Frame(true, true);
  Frame(true, false);
  EXPECT_EQ(session.Sounding(), (std::vector<ResourceID>{session.Id("Snd_Focus.ogg"), session.Id("Snd_Click.ogg")}));
}

TEST_F(Tracked, AClickHandlerThatDisablesEndsTheClick) {
  control.Block()->eventIds[kEventClick] = session.Id("OnDisable");
  control.Bind(session.handlers.get());
  Frame(true, false);
  Frame(true, true);
  // A click normally returns the control to hover and starts the double-click timer. Once the
  // handler has disabled the control, neither happens, yet Update still answers true.
  EXPECT_TRUE(Frame(true, false));
  EXPECT_EQ(control.m_state, kStateDisabled);
  EXPECT_EQ(control.m_clickTimerRunning, 0);
}

TEST_F(Tracked, EventsWithoutAHandlerRunNothing) {
  ControlBlock* block = control.Block();
  block->eventIds[kEventFocus] = session.Id("OnUnbound");
  block->eventIds[kEventDown] = kNoResource;
  block->eventIds[kEventClick] = session.Id("Snd_Key.ogg");  // not an event name
  control.Bind(session.handlers.get());
  // An event name with no handler set, no id at all and the id of a sound all bind to null. The
  // states below still advance through hover and pressed without them.
  EXPECT_EQ(control.m_handlers[kEventFocus], nullptr);
  EXPECT_EQ(control.m_handlers[kEventDown], nullptr);
  EXPECT_EQ(control.m_handlers[kEventClick], nullptr);
  for (bool down : {false, true, false}) EXPECT_TRUE(Frame(true, down));
  EXPECT_EQ(control.m_state, kStateHover);
  EXPECT_EQ(Trace(), "");
}

TEST_F(Tracked, FadesInAndOutAtTheirPace) {
  control.StartFade(kFadeIn);
  EXPECT_EQ(control.GetAlpha(), 0);
  Frame(false, false, 100.0f);
  EXPECT_EQ(control.GetAlpha(), 100);
  Frame(false, false, 200.0f);
  EXPECT_EQ(control.GetAlpha(), 255);
  EXPECT_EQ(control.m_fadePhase, kFadeNone);
  control.StartFade(kFadeOut);
  Frame(false, false, 250.0f);
  // Fading out takes 500 ms for the full range, so 250 ms removes half: 255 - 127.5 = 127.5, read
  // as 127. Fading in is faster, about one step per millisecond.
  EXPECT_EQ(control.GetAlpha(), 127) << "127.5 rounds toward zero";
  Frame(false, false, 250.0f);
  EXPECT_EQ(control.GetAlpha(), 0);
  EXPECT_EQ(control.m_fadePhase, kFadeNone);
  control.StartFade(kFadeIn);
  // Puts the alpha at its target before any frame has run. The phase ends in the frame that brings
  // the alpha to its target, as above, and not when a frame finds it already there.
  control.SetAlpha(255);
  Frame(false, false, 10.0f);
  EXPECT_EQ(control.m_fadePhase, kFadeIn) << "a reached target keeps the phase";
  EXPECT_EQ(control.GetAlpha(), 255);
}

TEST(Control, TheHitBoxIsRelativeToTheWorldPosition) {
  ControlSession session;
  CZR_Control parent(nullptr, nullptr, nullptr);
  parent.Block()->position[0] = 100.5f;
  CZR_Control control(&parent, session.input.get(), nullptr);
  control.Block()->position[0] = 10.7f;
  control.Block()->hitBox[0] = 5;
  control.Block()->hitBox[2] = 10;
  control.Block()->hitBox[3] = 10;
  // The positions add up to 100.5 + 10.7 = 111.2, and the box's offset of 5 puts its left edge at
  // 116. Dropping the fractions before adding would give 115, which the first case rules out. The
  // width of 10 makes 125 the last column inside and 126 the first outside.
  const struct {
    int x;
    std::int32_t state;
  } cases[] = {{115, kStateNormal}, {116, kStateHover}, {125, kStateHover}, {126, kStateNormal}};
  for (const auto& c : cases) {
    control.m_state = kStateNormal;
    session.Mouse(c.x, 5, false);
    control.Update(16.0f);
    EXPECT_EQ(control.m_state, c.state) << c.x;
  }
}

}  // namespace

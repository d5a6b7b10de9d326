// The captions of a game level made over the caption archive: the level's title from the
// player's stage or without a player, the lives icon, the HUD words with their texts and
// places, and the per-frame pass keeping the HUD's texts up to date.
#include "ZR_LevelCaptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameState.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_SceneLayer.h"
#include "ZR_FramePass.h"
#include "automats/CaptionSession.h"

namespace {

using caption_session::CaptionSession;

class LevelCaptions : public GraphDeviceTest {
 protected:
  // The name and number set at the end are markers: a test can tell whether making the captions
  // wrote these fields or left them alone.
  void SetUp() override {
    ResetFrameState();
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<CaptionSession>(device_);
    std::strcpy(frame().m_szLevelName, "before");
    frame().m_nLevelInStage = 9;
  }
  // The frame holds plain pointers to the fixture's profile and to a level local to the test body,
  // which is already gone here. They are cleared before the session, and the frame with it, is
  // destroyed.
  void TearDown() override {
    frame().m_pProfile = nullptr;
    frame().m_pLevel = nullptr;
    session_.reset();
    GraphDeviceTest::TearDown();
    ResetFrameState();
  }

  CZR_GameMainFrame& frame() { return session_->frame; }
  // A null word gives a readable text, so a missing caption fails the comparison instead of
  // crashing the test.
  static std::string Text(CZR_GameObject* word) { return word ? WordDataOf(word)->text : "(none)"; }
  // The word of the words' layer showing the text, or null.
  CZR_GameObject* WordShowing(const std::string& text) {
    CPtrArray<CZR_GameObject>& objects = session_->Layer(0).Opaque();
    for (std::uint16_t i = 0; i < objects.m_nCount; ++i) {
      // Objects without word data are skipped, since the layer also holds others, such as the face
      // icon. The first match is returned.
      WordData* data = WordDataOf(objects.m_ppItems[i]);
      if (data && text == data->text) return objects.m_ppItems[i];
    }
    return nullptr;
  }
  static float X(CZR_GameObject* object) { return object->Block()->position[0]; }
  static float Y(CZR_GameObject* object) { return object->Block()->position[1]; }

  std::unique_ptr<CaptionSession> session_;
  // Owned by the fixture and handed to the frame by address, so tests can change the stage and
  // read back what the per-frame pass writes.
  PlayerProfile profile_{};
};

TEST_F(LevelCaptions, AGameLevelGetsItsHudWordsInTheirPlaces) {
  GlobalLevelIndex = 4;  // expected in 46 s
  MakeLevelCaptions(frame());
  // These are the texts at creation. LEVEL:1 appears although the level index is 4; the real
  // number, index + 1, comes with the first UpdateHud. The two time words are created but start
  // hidden.
  const struct {
    CZR_GameObject* word;
    const char* text;
    float x, y;
    std::int32_t align;
    float scale;
    bool visible;
  } hud[] = {
      {frame().m_pLivesCaption, "x30", -330, 265, 1, 1.5f, true},
      {frame().m_pScoreCaption, "SCORE:1", -200, 275, 1, 1.3f, true},
      {frame().m_pLevelCaption, "LEVEL:1", 210, 275, 0, 1.3f, true},
      {frame().m_pYourTimeCaption, "TIME  0:00", -380, -280, 1, 1.0f, false},
      {frame().m_pExpTimeCaption, "EXP  0:46", 380, -280, -1, 1.0f, false},
  };
  for (const auto& w : hud) {
    SCOPED_TRACE(w.text);
    // This has to be the fatal kind of check, because the next line dereferences the word.
    ASSERT_NE(w.word, nullptr);
    const WordData& data = *WordDataOf(w.word);
    EXPECT_STREQ(data.text, w.text);
    EXPECT_EQ(X(w.word), w.x);
    EXPECT_EQ(Y(w.word), w.y);
    EXPECT_EQ(data.align, w.align);
    EXPECT_EQ(data.scale, w.scale);
    EXPECT_EQ(data.bob, 0.0f);
    EXPECT_FALSE(data.fadingIn);
    EXPECT_FALSE(data.timed);
    EXPECT_EQ(w.word->m_visible, w.visible);
    // There is one letter object per character and blanks count too: "TIME  0:00" has 10.
    EXPECT_EQ(data.letters->m_nCount, std::strlen(w.text));
  }
  const ResourceID face = session_->names.IdByName("Ob_Face_Ufo.god");
  CPtrArray<CZR_GameObject>& objects = session_->Layer(0).Opaque();
  // Counting the faces as well as checking their place catches both a missing icon and a second
  // one.
  int faces = 0;
  for (std::uint16_t i = 0; i < objects.m_nCount; ++i) {
    CZR_GameObject* object = objects.m_ppItems[i];
    if (object->Block()->templateId != face) continue;
    ++faces;
    EXPECT_EQ(X(object), -365.0f);
    EXPECT_EQ(Y(object), 266.0f);
  }
  EXPECT_EQ(faces, 1);
}

TEST_F(LevelCaptions, TheTitleNamesThePlayersLevelOrJustLevels) {
  // Without a player the number is the index + 1, so 42 gives 43, and the frame's name and number
  // keep their markers. With one, stage 2 and index 42 give 3-3: the stage + 1, then the level
  // within it. A name that can't be found becomes a single blank, which is also stored in the
  // frame.
  const struct {
    bool player;
    std::uint16_t stage;
    int levelIndex;
    const char* name;
    const char* number;
    const char* kept;
    int inStage;
  } cases[] = {
      {false, 0, 42, "Levels", "LEVEL:43", "before", 9},
      {true, 2, 42, "Jaguar", "LEVEL:3-3", "Jaguar", 3},
      {true, 2, 47, " ", "LEVEL:3-8", " ", 8},    // no such message
      {true, 9, 185, " ", "LEVEL:10-6", " ", 6},  // a stage the game does not have
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // Each case gets a new session, since words left from an earlier case could be found by their
    // text. The old one is released before the new one is built, and the new frame needs its
    // markers again.
    session_.reset();
    session_ = std::make_unique<CaptionSession>(device_);
    std::strcpy(frame().m_szLevelName, "before");
    frame().m_nLevelInStage = 9;
    profile_.currentStage = c.stage;
    frame().m_pProfile = c.player ? &profile_ : nullptr;
    GlobalLevelIndex = c.levelIndex;
    MakeLevelCaptions(frame());
    // The name stands above or below the centre by the same distance as the number, with x at 0.
    // Unlike the HUD words, both are timed and fade in.
    for (const auto& [text, y] : {std::pair{c.name, -25.0f}, std::pair{c.number, 25.0f}}) {
      CZR_GameObject* word = WordShowing(text);
      ASSERT_NE(word, nullptr) << text;
      EXPECT_EQ(X(word), 0.0f);
      EXPECT_EQ(Y(word), y);
      EXPECT_TRUE(WordDataOf(word)->timed);
      EXPECT_TRUE(WordDataOf(word)->fadingIn);
    }
    EXPECT_STREQ(frame().m_szLevelName, c.kept);
    EXPECT_EQ(frame().m_nLevelInStage, c.inStage);
  }
}

TEST_F(LevelCaptions, ThePerFramePassKeepsTheHudsTextsUpToDate) {
  CZR_Level level(&frame());
  frame().m_pLevel = &level;
  frame().m_nGameMode = 1;
  GlobalLevelIndex = 42;
  MakeLevelCaptions(frame());
  // The values change after the captions exist, so the new texts can only come from the pass.
  LivesLeft = 2;
  GlobalGameScore = 1250;
  FramePass::UpdateHud(frame());
  EXPECT_EQ(Text(frame().m_pLivesCaption), "x2");
  EXPECT_EQ(Text(frame().m_pScoreCaption), "SCORE:1250");
  EXPECT_EQ(Text(frame().m_pLevelCaption), "LEVEL:43");
  session_->Frame(10);
  // The letters are counted once a frame has run with the new texts: "x2" has 2 and "SCORE:1250"
  // has 10.
  EXPECT_EQ(WordDataOf(frame().m_pLivesCaption)->letters->m_nCount, 2);
  EXPECT_EQ(WordDataOf(frame().m_pScoreCaption)->letters->m_nCount, 10);

  LivesLeft = -1;  // wrapped at game over
  profile_.currentStage = 2;
  frame().m_pProfile = &profile_;
  frame().m_nLevelInStage = 3;
  FramePass::UpdateHud(frame());
  // A negative count is shown as a blank, not as a number. With a profile present, the level text
  // changes from index + 1 to stage and level.
  EXPECT_EQ(Text(frame().m_pLivesCaption), " ");
  EXPECT_EQ(Text(frame().m_pLevelCaption), "LEVEL:3-3");
  // Besides updating the texts, the pass stores the current level index in the profile.
  EXPECT_EQ(profile_.runLevelIndex, 42);

  // 65000 ms is 1:05. While V_Check_ExpTime is 0 the words stay hidden and the old text stays too,
  // so a hidden time word can be out of date.
  frame().m_fLevelTime = 65000;
  FramePass::ShowLevelTime(frame());
  EXPECT_FALSE(frame().m_pYourTimeCaption->m_visible);
  EXPECT_FALSE(frame().m_pExpTimeCaption->m_visible);
  EXPECT_EQ(Text(frame().m_pYourTimeCaption), "TIME  0:00");
  frame().V_Check_ExpTime = 1;
  FramePass::ShowLevelTime(frame());
  EXPECT_TRUE(frame().m_pYourTimeCaption->m_visible);
  EXPECT_TRUE(frame().m_pExpTimeCaption->m_visible);
  EXPECT_EQ(Text(frame().m_pYourTimeCaption), "TIME  1:05");
  EXPECT_EQ(Text(frame().m_pExpTimeCaption), "EXP  0:47");
  // Clearing the flag hides both words again on the next call.
  frame().V_Check_ExpTime = 0;
  FramePass::ShowLevelTime(frame());
  EXPECT_FALSE(frame().m_pYourTimeCaption->m_visible);
  EXPECT_FALSE(frame().m_pExpTimeCaption->m_visible);
}

TEST_F(LevelCaptions, WithoutTheWordTemplateNoCaptionIsMadeAndThePassWritesNothing) {
  // The ID is cleared after SetUp has built the session and before any caption is made, so every
  // word creation finds no template.
  WellKnownIds.Ob_Wordletter = kNoResource;
  CZR_Level level(&frame());
  frame().m_pLevel = &level;
  frame().m_nGameMode = 1;
  MakeLevelCaptions(frame());
  EXPECT_EQ(frame().m_pLivesCaption, nullptr);
  EXPECT_EQ(frame().m_pScoreCaption, nullptr);
  EXPECT_EQ(frame().m_pLevelCaption, nullptr);
  EXPECT_EQ(frame().m_pYourTimeCaption, nullptr);
  EXPECT_EQ(frame().m_pExpTimeCaption, nullptr);
  // The flag is set so that ShowLevelTime takes the path that shows and rewrites the words.
  // Nothing is asserted after the calls: the test passes if both functions get through with null
  // captions.
  frame().V_Check_ExpTime = 1;
  FramePass::UpdateHud(frame());
  FramePass::ShowLevelTime(frame());
}

}  // namespace

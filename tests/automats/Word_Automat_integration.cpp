// Captions on the test device: the line laid out by alignment and angle, texts rewritten in
// place, the fade-in stretch, the dismissal, the break-up, and the letters drawn.
#include "automats/Word_Automat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "CaptionSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_SceneLayer.h"
#include "automats/Letters_Automat.h"
#include "platform/crt/crt.h"

namespace {

using caption_session::CaptionSession;
using caption_session::Width;

// A still word that is there at once.
auto Still(float scale, std::int32_t align) {
  // Captures by value, so the returned setup outlives this call and can also be run inside another
  // setup, as the turned and timed words do.
  return [=](WordData& data) {
    data.scale = scale;
    data.align = align;
    // Without the bob the height of the line is constant and can be compared exactly.
    data.bob = 0;
    // Skips the fade, and with it the stretch of the letters, so the first frame already shows the
    // final layout.
    data.fadingIn = false;
  };
}

class Captions : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<CaptionSession>(device_);
  }
  void TearDown() override {
    session_.reset();
    GraphDeviceTest::TearDown();
  }

  CaptionSession& s() { return *session_; }
  // Reads the world matrix, where layout puts its result, and not the position in the block.
  static float X(const CZR_GameObject* object) { return object->m_world.Row(3).x; }
  static float Y(const CZR_GameObject* object) { return object->m_world.Row(3).y; }
  static LetterData& Data(CZR_GameObject* letter) { return *LetterDataOf(letter); }

  std::unique_ptr<CaptionSession> session_;
};

TEST_F(Captions, ThePenStartsByAlignmentAndAdvancesByTheScaledWidths) {
  // 'A' is 6 wide, 'B' 8 and 'C' 10: the line "ABC" is 24 wide. Each centre lies half its
  // glyph's unscaled width past the pen.
  const struct {
    // Only the sign counts. Positive starts the line at the anchor, zero centres it, and negative
    // ends it there, with -5 acting like -1.
    std::int32_t align;
    float scale;
    // For a line of 24 at scale 2 the width is 48: centred it starts 24 before the anchor, and
    // ended there 48 before it.
    float penStart;  // relative to the anchor
  } cases[] = {
      {1, 1.0f, 0.0f},    {1, 2.0f, 0.0f},  {0, 1.0f, -12.0f},
      {0, 2.0f, -24.0f},  {-1, 1.0f, -24.0f}, {-5, 2.0f, -48.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << c.align << " scale " << c.scale);
    CZR_GameObject* word = s().Word("ABC", 100, 50, Still(c.scale, c.align));
    ASSERT_NE(word, nullptr);
    ASSERT_EQ(s().Letters(word).m_nCount, 3);
    // Updates the word without its letters, so their places are as the word laid them out, before
    // the letters add their own step of one unit upwards.
    s().WordsOnly(10);
    const float pen = 100 + c.penStart;
    EXPECT_FLOAT_EQ(X(s().Letter(word, 0)), pen + 3);
    // The pen moves by scaled widths but the half width is not scaled. At scale 2 from pen 100,
    // 'B' lies at 100 + 6 x 2 + 4 = 116.
    EXPECT_FLOAT_EQ(X(s().Letter(word, 1)), pen + 6 * c.scale + 4);
    // 14 is the width of 'A' and 'B' together, 6 + 8.
    EXPECT_FLOAT_EQ(X(s().Letter(word, 2)), pen + 14 * c.scale + 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Y(s().Letter(word, i)), 50.0f);
    // Retires the word with its letters before the next case makes its own.
    word->DeactivateTree();
  }
}

TEST_F(Captions, ATurnedLineLiesThroughTheAnchorAtItsAngle) {
  CZR_GameObject* word = s().Word("ABC", -40, 30, [](WordData& data) {
    Still(1, 1)(data);
    data.spin = 0.001f;
  });
  s().WordsOnly(500);  // turned by 0.5
  for (int i = 0; i < 3; ++i) {
    const float dx = X(s().Letter(word, i)) + 40, dy = Y(s().Letter(word, i)) - 30;
    // Every letter must give the same slope seen from the anchor, which proves that the line turns
    // about that point and not about its own middle.
    EXPECT_NEAR(dy / dx, std::tan(0.5f), 1e-5) << i;
  }
  EXPECT_NEAR(X(s().Letter(word, 0)) + 40, 3 * std::cos(0.5f), 1e-5);
  // The letters stand one unit above the line, turned with it.
  s().Frame(0);
  const float dx = X(s().Letter(word, 0)) + 40, dy = Y(s().Letter(word, 0)) - 30;
  EXPECT_NEAR(dx, 3 * std::cos(0.5f) - std::sin(0.5f), 1e-4);
  EXPECT_NEAR(dy, 3 * std::sin(0.5f) + std::cos(0.5f), 1e-4);
}

TEST_F(Captions, EachLetterHoldsTheQuadOfItsGlyph) {
  CZR_GameObject* word = s().Word("Z", 0, 0, Still(1, 1));
  const formats::FontGlyph glyph = caption_session::Glyphs()['Z'];
  const float w = static_cast<float>(Width('Z')), h = caption_session::kLineHeight;
  // The glyph's edges are in texture pixels; dividing by the width of 512 and the height of 256
  // gives coordinates from 0 to 1.
  const float l = glyph.left / 512.0f, r = glyph.right / 512.0f;
  const float t = glyph.top / 256.0f, b = (glyph.top + h) / 256.0f;
  // Each corner is x, y, z, u, v, in the order top left, bottom left, bottom right, top right. The
  // quad is centred on its origin, and since v grows downwards the upper corners take the glyph's
  // top.
  const float expected[4][5] = {
      {-w / 2, h / 2, 0, l, t}, {-w / 2, -h / 2, 0, l, b}, {w / 2, -h / 2, 0, r, b}, {w / 2, h / 2, 0, r, t}};
  const MeshRecord* quad = s().Letter(word, 0)->m_pQuad;
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->vertexFormat, 258u);
  // Five floats of 4 bytes, which is what lets the buffer be copied straight into the array below.
  EXPECT_EQ(quad->stride, 20u);
  BYTE* bytes = nullptr;
  ASSERT_EQ(quad->vertexBuffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
  float vertices[4][5];
  std::memcpy(vertices, bytes, sizeof vertices);
  quad->vertexBuffer->Unlock();
  for (int v = 0; v < 4; ++v) {
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(vertices[v][k], expected[v][k]) << v << "," << k;
  }
}

TEST_F(Captions, ARewrittenTextAddsLettersAtOnceAndRetiresTheOnesCutOff) {
  CZR_GameObject* word = s().Word("123456789", 0, 0, Still(1, 1));
  s().Frame(10);
  // The pointers are kept to show later that a rewrite reuses the same letter objects and does not
  // make new ones.
  std::vector<CZR_GameObject*> nine(s().Letters(word).m_ppItems, s().Letters(word).m_ppItems + 9);

  WriteWordText(word, "1234567890");
  // This frame creates the tenth letter but does not yet lay it out, so it is still far above the
  // screen.
  s().Frame(10);
  ASSERT_EQ(s().Letters(word).m_nCount, 10);
  EXPECT_EQ(WordDataOf(word)->letterCount, 10);
  CZR_GameObject* tenth = s().Letter(word, 9);
  EXPECT_EQ(Data(tenth).character, '0');
  EXPECT_GT(Y(tenth), 800.0f) << "laid out from the next frame on";
  s().Frame(10);
  // On the line at height 0, plus the one unit by which letters stand above it.
  EXPECT_NEAR(Y(tenth), 1.0f, 1e-5);

  // Seven characters against ten: the first seven letters stay, with the third changed to 'X', and
  // the last three are cut.
  WriteWordText(word, "12X4567");
  s().Frame(10);
  ASSERT_EQ(s().Letters(word).m_nCount, 7);
  EXPECT_EQ(WordDataOf(word)->letterCount, 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s().Letter(word, i), nine[i]) << "kept in place";
  EXPECT_EQ(Data(s().Letter(word, 2)).character, 'X');
  for (CZR_GameObject* cut : {nine[7], nine[8], tenth}) {
    EXPECT_FALSE(cut->m_active);
    EXPECT_FALSE(cut->m_inUse);
  }
  // The retired letters serve the next caption.
  CZR_GameObject* next = s().Word("abc");
  // Three new letters for three retired ones, so each must be reused. The order in which they come
  // back is left open.
  for (int i = 0; i < 3; ++i) {
    CZR_GameObject* letter = s().Letter(next, i);
    EXPECT_TRUE(letter == nine[7] || letter == nine[8] || letter == tenth) << i;
    EXPECT_EQ(Data(letter).word, next);
  }
}

TEST_F(Captions, TextsAreCutAt511Characters) {
  // Both ways of setting a text are tried with more than fits, creation with 700 characters and
  // the rewrite with 600.
  const std::string longText(700, 'w');
  CZR_GameObject* word = s().Word(longText.c_str(), 0, 0, Still(1, 1));
  EXPECT_EQ(std::strlen(WordDataOf(word)->text), 511u);
  EXPECT_EQ(s().Letters(word).m_nCount, 511);
  WriteWordText(word, std::string(600, 'v'));
  EXPECT_EQ(std::strlen(WordDataOf(word)->text), 511u);
}

TEST_F(Captions, LettersOfAFadingWordStartThreeTimesAsTallAndShrinkIn400Ms) {
  // Made without Still, because this test needs the default fade.
  CZR_GameObject* word = s().Word("AB");
  EXPECT_EQ(WordDataOf(word)->Alpha(word), 0.0f);
  CZR_GameObject* letter = s().Letter(word, 0);
  EXPECT_TRUE(Data(letter).shrinking);
  EXPECT_EQ(Data(letter).stretch, 3.0f);
  // The stretch falls from 3 to 1 over 400 ms, so by 0.5 in each frame of 100 ms.
  for (const float stretch : {2.5f, 2.0f, 1.5f}) {
    s().Frame(100);
    EXPECT_FLOAT_EQ(Data(letter).stretch, stretch);
    EXPECT_TRUE(Data(letter).shrinking);
  }
  s().Frame(100);
  EXPECT_EQ(Data(letter).stretch, 1.0f);
  EXPECT_FALSE(Data(letter).shrinking);
  // The alpha rises by 0.002 per ms and needs 500 ms, so the letters have reached their final
  // height one frame before the fade ends.
  EXPECT_FLOAT_EQ(WordDataOf(word)->Alpha(word), 0.8f);
  EXPECT_TRUE(WordDataOf(word)->fadingIn);
  s().Frame(100);
  EXPECT_EQ(WordDataOf(word)->Alpha(word), 1.0f);
  EXPECT_FALSE(WordDataOf(word)->fadingIn);
}

TEST_F(Captions, ADismissedWordIsRetiredWithItsLetters500MsLater) {
  CZR_GameObject* word = s().Word("Bye", 0, 0, Still(1, 1));
  s().Frame(10);
  // Only starts the dismissal: the letters begin to grow, but the word stays active until its fade
  // has run out.
  Word_Automat::Dismiss(word);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Data(s().Letter(word, i)).growing);
  for (int step = 0; step < 3; ++step) s().Frame(125);
  EXPECT_TRUE(word->m_active);
  // After 3 x 125 = 375 of the 500 ms a quarter of the alpha is left.
  EXPECT_FLOAT_EQ(WordDataOf(word)->Alpha(word), 0.25f);
  EXPECT_GT(Data(s().Letter(word, 0)).stretch, 1.0f);
  s().Frame(125);
  EXPECT_FALSE(word->m_active);
  EXPECT_FALSE(word->m_visible);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s().Letter(word, i)->m_active) << i;
}

TEST_F(Captions, ATimedWordBreaksUpWithThreeDrawsPerLetterTheFirstForTheFall) {
  CZR_GameObject* word = s().Word("ABCD", 0, 0, [](WordData& data) {
    Still(1, 1)(data);
    data.timed = true;
    data.lifetime = 300;
  });
  // 200 of the 300 ms, so the word must still be showing.
  s().Frame(200);
  EXPECT_EQ(word->m_state, Word_Automat::kShow);
  crt::srand(7);
  // Draws the numbers in advance in the order the break-up is expected to use them: letter by
  // letter, and for each the fall, the sideways speed and the spin.
  int draws[4][3];
  for (auto& d : draws) {
    for (int& r : d) r = crt::rand();
  }
  // The same seed again, so the word receives the numbers just recorded. One extra draw anywhere
  // before or between the letters would shift the rest and fail the checks.
  crt::srand(7);
  s().WordsOnly(100);  // the letters have not moved yet
  ASSERT_EQ(word->m_state, Word_Automat::kBreakUp);
  for (int i = 0; i < 4; ++i) {
    CZR_GameObject* letter = s().Letter(word, i);
    const LetterData& data = Data(letter);
    EXPECT_EQ(letter->m_state, Letters_Automat::kFlyApart);
    // The letter is cut loose from its word, so the layout no longer sets its place.
    EXPECT_EQ(data.word, nullptr);
    // The draw gives -9 to 0, hence a speed between -0.45 and 0: a letter may start at rest but
    // never upwards.
    EXPECT_FLOAT_EQ(data.velocity[1], static_cast<float>(draws[i][0] % 10 - 9) * 0.05f) << i;
    // From -50 to 49, so the letters spread to both sides.
    EXPECT_FLOAT_EQ(data.velocity[0], static_cast<float>(draws[i][1] % 100 - 50) * 0.005f) << i;
    EXPECT_FLOAT_EQ(data.spinRate, static_cast<float>(draws[i][2] % 10 - 5) * 0.00001f) << i;
  }
  // Every letter falls, faster and faster; the word waits for the last to leave the screen.
  const std::vector<CZR_GameObject*> letters(s().Letters(word).m_ppItems, s().Letters(word).m_ppItems + 4);
  bool allFallenBefore = false;
  for (int frame = 0; frame < 1000 && word->m_active; ++frame) {
    // Taken before the frame is run, so when the loop ends it tells how things stood just before
    // the word was retired.
    allFallenBefore = std::all_of(letters.begin(), letters.end(), [](CZR_GameObject* l) { return Data(l).done; });
    std::vector<float> before;
    for (CZR_GameObject* letter : letters) before.push_back(Y(letter));
    s().Frame(33);
    // The letters are retired together with the word, so their places are not compared after that
    // frame.
    if (!word->m_active) break;
    for (int i = 0; i < 4; ++i) EXPECT_LT(Y(letters[i]), before[i]) << i;
  }
  EXPECT_FALSE(word->m_active);
  EXPECT_TRUE(allFallenBefore) << "retired only once every letter had fallen below -1000";
  EXPECT_EQ(s().Letters(word).m_nCount, 0);
  for (CZR_GameObject* letter : letters) EXPECT_FALSE(letter->m_active);
}

TEST_F(Captions, AnEmptyTimedWordBreaksUpAfterItsLifetimeAndGoesTheNextFrame) {
  // No lifetime is given, so the default applies; the two frames below place its end at 2000 ms.
  CZR_GameObject* word = s().Word("", 0, 0, [](WordData& data) { data.timed = true; });
  EXPECT_EQ(s().Letters(word).m_nCount, 0);
  s().Frame(1999);
  EXPECT_EQ(word->m_state, Word_Automat::kShow);
  s().Frame(1);
  EXPECT_EQ(word->m_state, Word_Automat::kBreakUp);
  EXPECT_TRUE(word->m_active);
  // With no letters to wait for, the break-up is over in its first frame.
  s().Frame(1);
  EXPECT_FALSE(word->m_active);
}

TEST_F(Captions, TheWordDrawsItsLettersWithTheFontInTheScreenOverlay) {
  // "YY" at scale 2 from the screen's centre: each Y (14 x 16) drawn about 28 x 32 pixels,
  // centred 7 and 35 pixels right of the anchor and one above it.
  // Lit as the game lights its scene; the letters take the word's colour.
  CZR_GameObject* word = s().Word("YY", 0, 0, Still(2, 1));
  word->m_pMaterial->material.Diffuse = {1, 1, 0, 1};
  word->m_pMaterial->material.Emissive = {1, 1, 0, 1};
  s().Frame(10);
  // Set after the frame and just before drawing, so that these states are in force when the word
  // renders.
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  Clear(0xFF000000u);
  word->CallRender();
  const std::vector<std::uint32_t> pixels = BackBuffer();
  // The back buffer is 800 pixels wide and stored row by row. The alpha is forced to full, so only
  // the colours are compared.
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 800 + x] | 0xFF000000u; };
  // The anchor is at pixel (400, 300) with rows counted downwards, so the first centre is (407,
  // 299). The pen then moves on by 14 x 2 = 28, which puts the second at 435.
  EXPECT_TRUE(ColourNear(at(407, 299), 0xFFFFFF00u, 10));
  EXPECT_TRUE(ColourNear(at(435, 299), 0xFFFFFF00u, 10));
  EXPECT_TRUE(ColourNear(at(380, 299), 0xFF000000u, 10));  // left of the anchor
  // The second letter reaches about 14 pixels past its centre, to 449, so 470 is clear of it.
  EXPECT_TRUE(ColourNear(at(470, 299), 0xFF000000u, 10));  // past the line's end
  EXPECT_TRUE(ColourNear(at(407, 340), 0xFF000000u, 10));  // below the line
  EXPECT_FALSE(s().Letter(word, 0)->m_visible) << "the letters never draw themselves";
}

TEST_F(Captions, WithoutTheLetterTemplateAWordHasNoLetters) {
  // The first session is dropped before the second is made on the same device, so the two do not
  // exist side by side.
  session_.reset();
  session_ = std::make_unique<CaptionSession>(device_, caption_session::ArchiveParts{.letterTemplate = false});
  CZR_GameObject* word = s().Word("abc", 0, 0, Still(1, 1));
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(s().Letters(word).m_nCount, 0);
  s().Frame(10);
  // A rewrite adds letters by a different route from creation, so it is tried without the template
  // as well.
  WriteWordText(word, "abcd");
  s().Frame(10);
  EXPECT_EQ(s().Letters(word).m_nCount, 0);
  Clear(0xFF000000u);
  // Nothing is compared afterwards; the point is that drawing a word without letters gets through.
  word->CallRender();
}

}  // namespace

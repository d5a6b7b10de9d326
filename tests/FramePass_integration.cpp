// The per-frame pass with its window and device (SDL's offscreen driver): a lost device
// and its reset, a failed Present, the level's thumbnail; and the sounds under the two
// pause toggles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "FramePassFrame.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "fixtures/ScratchDirectory.h"
#include "platform/d3d8/d3d8.h"

namespace {

// Each DrawnPass test runs the pass on a frame that has a window and a Direct3D device, and reads
// the result from the sub-step count and the layers drawn: two sub-steps stand for a drawn frame,
// one for a frame whose drawing was skipped. The probes' onDraw hooks run inside the drawing, so a
// test can lose the device or fill the target at that point. The last test takes a sound session's
// frame instead and asks a looping sound whether it still plays after each kind of toggle.
constexpr float kDt = 10.0f;
constexpr char kClass[] = "Pass test";

class DrawnPass : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame_.CreateAppWindow(kClass, 800, WS_CAPTION, 0, 0, 600));
    ASSERT_EQ(CreateDirect3D(&frame_), D3D_OK);
    GlobalFrame = &frame_;
  }
  void TearDown() override {
    // The handle is kept aside because the window is destroyed only after the display objects that
    // use it are released.
    HWND window = frame_.m_hWnd;
    ReleaseDisplayObjects();
    frame_.m_pDevice = nullptr;
    frame_.m_pSprite = nullptr;
    DestroyWindow(window);
    DispatchWaitingMessages();
    // A window class can be unregistered only once no window of it is left.
    UnregisterClassA(kClass);
    std::free(frame_.m_pClassName);
    frame_.m_pClassName = nullptr;
  }

  // Sub-steps of one frame.
  int Frame() {
    PassFrame::subSteps = 0;
    // Reading the counts also zeroes them, so these two calls drop what earlier frames left.
    frame_.Updated();
    frame_.Drawn();
    frame_.FrameMove(true, kDt);
    return PassFrame::subSteps;
  }

  // The layer's probe clears the back buffer to the colour when it is drawn.
  void ClearWhenDrawn(int layer, D3DCOLOR colour) {
    // A later clear covers an earlier one, so the final colour tells which of the hooked layers
    // was drawn last.
    frame_.probes[layer]->onDraw = [this, colour] {
      frame_.m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
    };
  }

  PassFrame frame_;
};

TEST_F(DrawnPass, ALostDeviceSkipsTheDrawingAndTheSecondSubStepUntilItIsReset) {
  d3d8::SimulateDeviceLoss(frame_.m_pDevice);
  EXPECT_EQ(Frame(), 1);
  EXPECT_TRUE(frame_.Drawn().empty());
  // Lost, then ready for the reset: the pass resets it and draws again.
  EXPECT_EQ(Frame(), 2);
  EXPECT_EQ(frame_.Drawn(), Range(0, PassFrame::kLayers - 1));
  EXPECT_EQ(frame_.m_pDevice->TestCooperativeLevel(), D3D_OK);
  EXPECT_NE(frame_.m_pSprite, nullptr);
  EXPECT_EQ(frame_.m_pSprite, GlobalSprite);
}

TEST_F(DrawnPass, AFailedPresentAsksForAResetInTheNextFrame) {
  // The loss comes while layer 3 draws, after the device was found ready, so this frame still
  // takes both sub-steps and only its Present fails.
  frame_.probes[3]->onDraw = [this] { d3d8::SimulateDeviceLoss(frame_.m_pDevice); };
  EXPECT_EQ(Frame(), 2);
  EXPECT_EQ(GlobalResetNeeded, 1);
  // Left in place, the hook would lose the device again in the frame that resets it.
  frame_.probes[3]->onDraw = nullptr;
  EXPECT_EQ(Frame(), 1) << "lost";
  EXPECT_EQ(Frame(), 2) << "reset";
  EXPECT_EQ(GlobalResetNeeded, 0);

  // A reset asked for on a healthy device is made too.
  GlobalResetNeeded = 1;
  EXPECT_EQ(Frame(), 2);
  EXPECT_EQ(GlobalResetNeeded, 0);
  EXPECT_NE(frame_.m_pSprite, nullptr);
}

TEST_F(DrawnPass, TheThumbnailIsTheFrameWithoutLayer20AndIsNotPresented) {
  fixtures::ScratchDirectory folder;
  GlobalDataLevelPath = (folder.path() / "DataLevel").string();
  std::filesystem::create_directory(folder.path() / "DataLevel");
  GlobalLevelIndex = 37;
  ClearWhenDrawn(3, D3DCOLOR_XRGB(0, 0, 255));
  ClearWhenDrawn(20, D3DCOLOR_XRGB(0, 255, 0));
  // Were it presented, its Present would fail and ask for a reset.
  frame_.probes[5]->onDraw = [this] { d3d8::SimulateDeviceLoss(frame_.m_pDevice); };
  GlobalThumbnailWanted = 1;
  Frame();
  EXPECT_EQ(GlobalThumbnailTaken, 1);
  EXPECT_EQ(GlobalResetNeeded, 0);
  std::vector<int> drawn = Range(0, PassFrame::kLayers - 1);
  // Range starts at 0, so position 20 holds index 20.
  drawn.erase(drawn.begin() + 20);
  EXPECT_EQ(frame_.Drawn(), drawn);

  std::ifstream file(folder.path() / "DataLevel" / "ScrLevel_37.bmp", std::ios::binary);
  ASSERT_TRUE(file) << "the thumbnail is written";
  const std::vector<unsigned char> bmp{std::istreambuf_iterator<char>(file), {}};
  // The BMP headers take 14 + 40 = 54 bytes, and one 24-bit pixel takes 3 more.
  ASSERT_GE(bmp.size(), 54u + 3);
  // BMP numbers are little-endian: the bytes 250, 0, 0, 0 read as 250. Width is at offset 18 and
  // height at 22.
  auto read32 = [&](std::size_t at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24; };
  EXPECT_EQ(read32(18), 250);
  EXPECT_EQ(read32(22), 200);
  EXPECT_EQ(bmp[54], 255) << "blue: layer 3's colour, layer 20 left out";
  EXPECT_EQ(bmp[55], 0);

  frame_.probes[5]->onDraw = nullptr;
  // The device is still lost from the thumbnail frame: the first frame skips its drawing, the
  // second resets it and the third draws normally. Each call drops the counts before it, so only
  // the third is checked.
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(frame_.Drawn(), Range(0, PassFrame::kLayers - 1)) << "later frames draw layer 20";
}

TEST_F(DrawnPass, WithoutTheDataLevelFolderNoThumbnailIsWritten) {
  GlobalThumbnailWanted = 1;
  Frame();
  // The flag says that the request was dealt with, not that a file exists.
  EXPECT_EQ(GlobalThumbnailTaken, 1);
  EXPECT_FALSE(std::filesystem::exists("/ScrLevel_0.bmp"));
}

// ---------------------------------------------------------------------------------------
// The sounds under the pause toggles.

TEST(PauseToggles, TheKeysPauseTheLoopingSoundsAndJoystickButtonNineDoesNot) {
  formats::ArchiveWriter writer;
  writer.Group("Sounds", CZR_SoundServer::kTypeKey, "Snd");
  writer.Entry("Snd_Loop.ogg", ToneOgg(1000));
  SoundSession session(writer);
  ResetFrameState();
  std::int32_t channel = -1;
  ASSERT_TRUE(session.manager->Play(session.Id("Snd_Loop.ogg"), nullptr, true, false, &channel, false, false, false,
                                    0, 5, 1, -1));
  session.manager->Update();
  CZR_Sound* loop = session.manager->Channel(channel).sound;
  ASSERT_TRUE(IsPlaying(loop));

  CZR_GameMainFrame& frame = session.archive.frame;
  frame.m_nGameMode = 1;
  // With the thumbnail taken the intro counts as over; before that the joystick toggle would wait.
  GlobalThumbnailTaken = 1;
  CZR_DirectInput input;
  frame.m_pDInput = &input;
  for (int toggle = 0; toggle < 2; ++toggle) {
    // The toggle uses up the release, so each round has to set it again.
    input.m_JoystickReleased[9] = 1;
    frame.FrameMove(true, kDt);
    EXPECT_EQ(frame.m_bPaused, toggle == 0 ? 1 : 0);
    EXPECT_TRUE(IsPlaying(loop)) << toggle;
  }
  frame.OnKeyDown(VK_ESCAPE, 0, 0);
  EXPECT_EQ(frame.m_bPaused, 1);
  EXPECT_FALSE(IsPlaying(loop));
  frame.OnKeyDown(VK_ESCAPE, 0, 0);
  EXPECT_EQ(frame.m_bPaused, 0);
  EXPECT_TRUE(IsPlaying(loop));
  // The input is a local that dies before the session's frame, so the frame must let go of it
  // here.
  frame.m_pDInput = nullptr;
  ResetFrameState();
}

}  // namespace

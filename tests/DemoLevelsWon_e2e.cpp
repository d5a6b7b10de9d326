// Every level of play of the demo data won by a scripted player in the game frame itself,
// on a copy of the game folder the build packs: the ball launched at once, the paddle kept
// under the first ball so far off its centre that the rebound leaves towards the target
// farthest back (with a small sway, so that no rebound repeats for ever), the prizes
// fetched while the ball is far, and the lives topped up. A level that cannot be won (a target that nothing breaks, a brick out of every
// ball's reach) fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameState.h"
#include "GameRun.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "ZR_Application.h"
#include "ZR_FramePass.h"
#include "ZR_GameMainFrame_Child.h"
#include "automats/Automat_Ball.h"
#include "automats/BallData.h"
#include "fixtures/DemoManifest.h"
#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysWorld.h"
#include "platform/win32/win32.h"

namespace {

// The longest frame the frame timer passes on; 12000 of them are over six minutes of play.
constexpr float kFrameMs = 33.0f;
constexpr int kMostFrames = 12000;
constexpr char kWindowClass[] = "Demo levels won";
// Beyond this z towards the back wall the ball is far enough for the hand to fetch a prize.
constexpr float kFarBallZ = 110.0f;

std::vector<std::string> LevelsOfPlay() {
  std::vector<std::string> levels = fixtures::DemoLevelNames(ZR_DEMO_MANIFEST);
  std::erase_if(levels, [](const std::string& level) {
    return level == "Lvl_Logo.lvl" || level == "Lvl_Screen.lvl" || level == "Lvl_MainInterface.lvl";
  });
  return levels;
}

// The material indices of the level-end rules' targets, "Stone" and "Order".
constexpr int kStoneMaterial = 1;
constexpr int kOrderMaterial = 4;

struct Spot {
  float x = 0, z = 0;
};

// The target left farthest from the paddle's line, which the hand aims at; none when no
// target is left.
std::optional<Spot> AimedTarget(const CZR_GameMainFrame& frame) {
  if (!frame.m_pWorld) return std::nullopt;
  const CPtrArrayEx& bodies = frame.m_pWorld->m_pBodies;
  std::optional<Spot> aimed;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    const auto* body = static_cast<const CPhysBody*>(bodies.m_ppItems[i]);
    if (!body->m_pOwner || !body->m_pMaterial) continue;
    const auto material = static_cast<std::int32_t>(body->m_pMaterial->m_index);
    if (material != frame.m_Materials[kStoneMaterial] && material != frame.m_Materials[kOrderMaterial]) continue;
    const float* position = static_cast<const CZR_GameObject*>(body->m_pOwner)->Block()->position;
    if (!aimed || position[2] < aimed->z) aimed = Spot{position[0], position[2]};
  }
  return aimed;
}

// How far off the paddle's centre the ball must meet it to leave towards x: the paddle
// turns an offset dx into a direction of dx / (17 slope) across per unit forward, the slope
// 4 up to an offset of 4 and 4.67 - dx / 6 beyond.
float OffsetToward(const Spot& ball, const Spot& target) {
  const float across = (target.x - ball.x) / std::max(20.0f, ball.z - target.z);
  float offset = across * 68.0f;
  if (std::fabs(offset) > 4.0f) offset = across * 17.0f * 4.6667f / (1.0f + std::fabs(across) * 17.0f * 0.16667f);
  return std::clamp(offset, -16.0f, 16.0f);
}

// A prize on its way to the paddle's line, which the hand goes for while the ball is far.
const CZR_GameObject* FallingPrize(const CZR_GameMainFrame& frame) {
  return frame.PriezeList && frame.PriezeList->m_nCount > 0 ? frame.PriezeList->m_ppItems[0] : nullptr;
}

// The player's hand: the held ball sent off, the paddle under the first flying ball, or
// under a falling prize while that ball is far up the field.
void Play(CZR_GameMainFrame& frame, int frameNumber) {
  LivesLeft = 9;
  CZR_GameObject* board = BoardObject;
  if (!board || !frame.BallList) return;
  const CPtrArray<CZR_GameObject>& balls = *frame.BallList;
  for (std::uint16_t i = 0; i < balls.m_nCount; ++i) {
    CZR_GameObject* ball = balls.m_ppItems[i];
    BallData* data = BallDataOf(ball);
    if (!data) continue;
    if (ball->m_state == kBallHeld) data->heldClock = kAutoLaunchMs;
    if (ball->m_state != kBallFlying) continue;
    const float* position = ball->Block()->position;
    const CZR_GameObject* prize = FallingPrize(frame);
    if (prize && position[2] < kFarBallZ) {
      board->Block()->position[0] = std::clamp(prize->Block()->position[0], 3.0f, 157.0f);
      break;
    }
    const std::optional<Spot> target = AimedTarget(frame);
    const float sway = 2.0f * std::sin(static_cast<float>(frameNumber) * 0.05f);
    const float offset = (target ? OffsetToward(Spot{position[0], position[2]}, *target) : 0.0f) + sway;
    board->Block()->position[0] = std::clamp(position[0] - offset, 3.0f, 157.0f);
    break;
  }
}

class DemoLevelWon : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ResetFrameState();
    GlobalProgramDir = copy_.Folder().string();
    frame_ = std::make_unique<CZR_GameMainFrame_Child>(&application_);
    application_.m_pFrame = frame_.get();
    ASSERT_TRUE(frame_->CreateAppWindow(kWindowClass, 800, WS_CAPTION | WS_SYSMENU, 0, 0, 600));
    ASSERT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
    frame_->SetupLights();
    frame_->CreateServers();
  }
  void TearDown() override {
    HWND window = frame_ ? frame_->m_hWnd : nullptr;
    frame_.reset();
    ReleaseDisplayObjects();
    if (window) DestroyWindow(window);
    UnregisterClassA(kWindowClass);
    ResetFrameState();
  }

  game_run::GameCopy copy_;
  CZR_Application application_;
  std::unique_ptr<CZR_GameMainFrame_Child> frame_;
};

TEST_P(DemoLevelWon, ByAPlayerWhoKeepsThePaddleUnderTheBall) {
  const ResourceID level = frame_->m_pNameServer->IdByName(GetParam().c_str());
  ASSERT_NE(level, kNoResource);
  LivesLeft = 9;
  frame_->SwitchLevel(level);
  int frames = 0;
  for (; frames < kMostFrames && !frame_->m_bLevelWon; ++frames) {
    frame_->FrameMove(true, kFrameMs);
    Play(*frame_, frames);
  }
  EXPECT_TRUE(frame_->m_bLevelWon) << GetParam() << ": " << FramePass::CountTargets(*frame_)
                                   << " targets left after " << frames << " frames";
}

std::string LevelTestName(const testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (const char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoLevelWon, testing::ValuesIn(LevelsOfPlay()), LevelTestName);

}  // namespace

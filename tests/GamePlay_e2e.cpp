// The demo levels played as a person plays them: the real program under an X server of our
// own, the mouse moved and clicked with xdotool, what it shows read from screenshots and
// what it logs from its run log. A player's hand follows the ball and the prizes it sees.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameUnderX.h"
#include "PlayUnderX.h"
#include "SavedPlayer.h"
#include "ZR_ExitCodes.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::Image;
using game_run::Blue;
using game_run::BonusGreen;
using game_run::Find;
using game_run::FindBall;
using game_run::FindPaddle;
using game_run::Game;
using game_run::Green;
using game_run::OnPath;
using game_run::kBonusLine;
using game_run::kFieldTop;
using game_run::kFirstRow;
using game_run::kGameOverPlateRim;
using game_run::kHallOfFameRim;
using game_run::kLevelPlateRim;
using game_run::kPaddleBandTop;
using game_run::Red;
using game_run::ResultGold;
using game_run::Spot;
using game_run::Steer;
using game_run::WaitForHeldBall;
using game_run::White;
using d3d8_test::XServer;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game draws its 800 x 600 screen over the whole of this one.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kExitClosed = kExitNormal;
// Where the screenshots are kept for a person to look at.
constexpr char kShots[] = "gameplay-shots";

struct Box {
  int x, y, width, height;
};

// The HUD's lives count and score, as the screen shows them.
constexpr Box kLivesHud{55, 0, 70, 40};
constexpr Box kScoreHud{180, 0, 100, 40};

// The extra life falling to the paddle is the one red thing.
std::optional<Spot> FindPrize(const Image& shot) {
  return Find(shot, kFieldTop, shot.height, 12,
              [](uint32_t p) { return Red(p) > 170 && Green(p) < 90 && Blue(p) < 110; });
}

// The pixels of the HUD's white text in one of the shots and not in the other, at the best
// of the small shifts by which the HUD's words move about; the sand behind the text moves
// with the camera and counts for nothing.
int DifferingPixels(const Image& a, const Image& b, const Box& box) {
  const auto text = [](uint32_t p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) > 200; };
  constexpr int kShift = 3;
  int least = box.width * box.height;
  for (int sy = 0; sy <= kShift; ++sy) {
    for (int sx = -kShift; sx <= kShift; ++sx) {
      int differing = 0;
      for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
          const int bx = x + sx, by = y + sy - kShift / 2;
          const bool other = bx >= 0 && by >= 0 && bx < b.width && by < b.height && text(b.At(bx, by));
          if (text(a.At(x, y)) != other) ++differing;
        }
      }
      least = std::min(least, differing);
    }
  }
  return least;
}

class GamePlay : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_TRUE(server_.Start()) << "Xvfb does not start";
  }

  // The run ended cleanly, with nothing amiss in its log.
  void ExpectCleanEnd(Game& game) {
    EXPECT_EQ(game.Close(), kExitClosed) << game.Log();
    const std::string log = game.Log();
    EXPECT_NE(log.find("END SESSION: "), std::string::npos) << log;
    EXPECT_EQ(game_run::ErrorLines(log), std::vector<std::string>{}) << log;
  }

  XServer server_{kWidth, kHeight};
};

// One round of play on the level: the ball launched, followed and returned, the prize
// chased. A person may miss the prize (a ball let through first marks it missed), so the
// test plays up to three rounds, each in a fresh game.
struct Round {
  bool left = false, rebounded = false, wallRebound = false, caught = false;
  Image held, shot;
};

Round PlayRound(Game& game) {
  Round round;
  if (!game.Start("Lvl_Egypt_01.lvl") || !game.WaitForLog("NL: Lvl_Egypt_01.lvl\n", 60s)) return round;
  const std::optional<Image> held = WaitForHeldBall(game);
  if (!held) return round;
  round.held = *held;
  game.Keep(*held, kShots, "held");
  const Spot start = *FindBall(*held);

  game.Click();
  // The hand follows the ball, and goes for the prize while the ball is away; the paddle
  // meets the ball off its centre, by turns on either side, so that it flies to the walls.
  std::optional<Spot> last;
  double lastDx = 0, lastDy = 0;
  int rebounds = 0;
  int gone = 0;
  for (auto deadline = Clock::now() + 90s; Clock::now() < deadline;) {
    round.shot = game.Shot();
    if (round.shot.width != kWidth) continue;
    const std::optional<Spot> ball = FindBall(round.shot);
    const std::optional<Spot> paddle = FindPaddle(round.shot);
    const std::optional<Spot> prize = FindPrize(round.shot);
    if (ball && ball->y < start.y - 120) round.left = true;
    if (ball && last) {
      const double dx = ball->x - last->x, dy = ball->y - last->y;
      // Coming down near the paddle, then going up again: the paddle returned it.
      if (lastDy > 2 && dy < -2 && ball->y > kPaddleBandTop - 120) {
        round.rebounded = true;
        ++rebounds;
      }
      // Across, then back, out by a side wall.
      if (lastDx * dx < 0 && std::abs(dx) > 2 && std::abs(lastDx) > 2 && (ball->x < 260 || ball->x > 540)) {
        round.wallRebound = true;
      }
      if (std::abs(dx) + std::abs(dy) > 1) lastDx = dx, lastDy = dy;
    }
    if (ball) last = ball;
    if (paddle) {
      const bool ballComing = ball && lastDy > 0 && ball->y > 300;
      if (prize && !ballComing) {
        Steer(game, *paddle, prize->x);
      } else if (ball) {
        Steer(game, *paddle, ball->x + (rebounds % 2 == 0 ? 70 : -70));
      }
    }
    const std::string log = game.Log();
    round.caught = log.find("TP: 'Life.god'\n") != std::string::npos;
    if (round.left && round.rebounded && round.wallRebound && round.caught) break;
    // A life lost after the prize fell (the ball and the paddle gone for a while) marks the
    // prize missed: this round cannot catch it any more.
    gone = ball || paddle ? 0 : gone + 1;
    if (log.find("CP: 'Life.god'\n") != std::string::npos && !round.caught && gone >= 3) break;
  }
  game.Keep(round.shot, kShots, "played");
  return round;
}

TEST_F(GamePlay, TheBallIsLaunchedReboundsBreaksBricksAPrizeIsCaughtAndALostBallCostsALife) {
  std::optional<Game> game;
  Round round;
  for (int attempt = 0; attempt < 3 && !round.caught; ++attempt) {
    game.emplace(server_);
    round = PlayRound(*game);
  }
  ASSERT_EQ(round.held.width, kWidth) << "the paddle never showed the ball it holds\n" << game->Log();
  EXPECT_TRUE(round.left) << "the ball did not leave the paddle";
  EXPECT_TRUE(round.rebounded) << "the paddle never returned the ball";
  EXPECT_TRUE(round.wallRebound) << "the ball never came back from a side wall";
  EXPECT_GT(DifferingPixels(round.held, round.shot, kScoreHud), 20) << "the score HUD did not change";
  const std::string log = game->Log();
  EXPECT_NE(log.find("CP: 'Life.god'\n"), std::string::npos) << "no brick dropped its prize\n" << log;
  EXPECT_TRUE(round.caught) << "the paddle caught no prize in three rounds\n" << log;
  Image shot = round.shot;

  // The hand takes the paddle away from the ball until the ball is lost: the lives HUD
  // shows another count than it did before, in two shots running.
  const Image before = shot;
  bool lifeLost = false, gone = false;
  int missing = 0;
  Image previous;
  for (auto deadline = Clock::now() + 60s; !lifeLost && Clock::now() < deadline;) {
    shot = game->Shot();
    if (shot.width != kWidth) continue;
    const std::optional<Spot> ball = FindBall(shot);
    const std::optional<Spot> paddle = FindPaddle(shot);
    if (ball && paddle) Steer(*game, *paddle, ball->x < kWidth / 2 ? kWidth - 60 : 60);
    // A new ball held on the paddle is sent off again.
    if (ball && paddle && ball->y > kPaddleBandTop - 40 && std::abs(ball->x - paddle->x) < 60) game->Click();
    // The ball went out of the field: for a while there is none. The paddle's splinters, of
    // its own colours, lie about where it burst, so its look does not tell; the lives HUD
    // below confirms the loss.
    missing = ball ? 0 : missing + 1;
    if (missing >= 3) gone = true;
    lifeLost = gone && previous.width == kWidth && DifferingPixels(before, previous, kLivesHud) > 15 &&
               DifferingPixels(before, shot, kLivesHud) > 15;
    previous = shot;
  }
  game->Keep(shot, kShots, "life-lost");
  EXPECT_TRUE(lifeLost) << "the lives HUD did not change";
  ExpectCleanEnd(*game);
}

// A save file with one player, the current one, with every option at its default (hints on
// unless asked otherwise).
void WriteSaveWithAPlayer(const fs::path& folder, bool hints = true) {
  PlayerProfile player = game_run::NewPlayer("Tester");
  player.options[kOptionHints] = hints ? 1 : 0;
  game_run::WriteSaveWithPlayer(folder, player);
}

// The help form's gold rim at its left edge, where the field shows no gold.
bool HelpShown(const Image& shot) {
  int gold = 0;
  for (int y = 160; y < 440; ++y) {
    for (int x = 244; x < 252; ++x) {
      const uint32_t p = shot.At(x, y);
      gold += Red(p) > 150 && Green(p) > 100 && Red(p) > Blue(p) + 60;
    }
  }
  return gold > 400;
}

// The mean of the red, green and blue of every pixel.
double Brightness(const Image& shot) {
  double sum = 0;
  for (const uint32_t p : shot.pixels) sum += Red(p) + Green(p) + Blue(p);
  return shot.pixels.empty() ? 0 : sum / (3.0 * static_cast<double>(shot.pixels.size()));
}

// The pixels of the box that pass the test.
template <typename Test>
int Count(const Image& shot, const Box& box, Test test) {
  int count = 0;
  for (int y = box.y; y < box.y + box.height && y < shot.height; ++y) {
    for (int x = box.x; x < box.x + box.width && x < shot.width; ++x) count += test(shot.At(x, y));
  }
  return count;
}

// The won level fades out and its result comes up over it: the bonus counts up in green
// and stands at its end; Next plays the next level of the missions (from a level started
// by name, the second of them, this same level).
TEST_F(GamePlay, BreakingTheLastBrickShowsTheLevelsResultWithItsCountedBonusAndNextPlaysOn) {
  Game game(server_);
  WriteSaveWithAPlayer(game.Folder(), /*hints=*/false);
  ASSERT_TRUE(game.Start("Lvl_Egypt_02.lvl"));
  ASSERT_TRUE(game.WaitForLog("NL: Lvl_Egypt_02.lvl\n", 60s)) << game.Log();
  const std::optional<Image> held = WaitForHeldBall(game);
  ASSERT_TRUE(held) << "the paddle never showed the ball it holds\n" << game.Log();
  const double light = Brightness(*held);
  game.Click();
  std::optional<Image> dimmed;
  for (auto deadline = Clock::now() + 60s; Clock::now() < deadline;) {
    const Image shot = game.Shot();
    if (shot.width != kWidth) continue;
    const double factor = Brightness(shot) / light;
    if (factor > 0.1 && factor < 0.8 && Count(shot, kLevelPlateRim, ResultGold) < 200) dimmed = shot;
    if (game.Log().find("CF: Frm_LevelComplited.frm\n") != std::string::npos) break;
  }
  ASSERT_NE(game.Log().find("CF: Frm_LevelComplited.frm\n"), std::string::npos) << game.Log();
  if (dimmed) game.Keep(*dimmed, kShots, "win-fading");
  EXPECT_TRUE(dimmed) << "no frame of the fade was seen";
  // The form fades in over a quarter second; the count starts 700 ms after it opened.
  std::this_thread::sleep_for(400ms);
  const Image opened = game.Shot();
  std::this_thread::sleep_for(3s);
  const Image counted = game.Shot();
  game.Keep(opened, kShots, "result-opened");
  game.Keep(counted, kShots, "result-counted");
  EXPECT_GT(Count(counted, kLevelPlateRim, ResultGold), 600) << "no result plate";
  EXPECT_GT(Count(counted, kBonusLine, BonusGreen), 150) << "no bonus line";
  const auto differing = [&] {
    int count = 0;
    for (int y = kBonusLine.y; y < kBonusLine.y + kBonusLine.height; ++y) {
      for (int x = kBonusLine.x; x < kBonusLine.x + kBonusLine.width; ++x) {
        count += BonusGreen(opened.At(x, y)) != BonusGreen(counted.At(x, y));
      }
    }
    return count;
  };
  EXPECT_GT(differing(), 20) << "the bonus did not count up";

  game.MoveMouseTo(123, 434);
  game.Click();
  for (auto deadline = Clock::now() + 30s; game.LogCount("NL: Lvl_Egypt_02.lvl\n") < 2 && Clock::now() < deadline;) {
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_EQ(game.LogCount("NL: Lvl_Egypt_02.lvl\n"), 2u) << game.Log();
  const std::optional<Image> again = WaitForHeldBall(game);
  EXPECT_TRUE(again) << "the next level does not play";
  if (again) game.Keep(*again, kShots, "next-level");
  ExpectCleanEnd(game);
}

// Every ball let past the paddle until no life is left: the run's result, then the hall of
// fame with the run's score in its first row, white as the newest record.
TEST_F(GamePlay, LosingEveryLifeShowsGameOverAndThenTheHallOfFameWithTheScore) {
  Game game(server_);
  WriteSaveWithAPlayer(game.Folder(), /*hints=*/false);
  ASSERT_TRUE(game.Start("Lvl_Egypt_01.lvl"));
  ASSERT_TRUE(game.WaitForLog("NL: Lvl_Egypt_01.lvl\n", 60s)) << game.Log();
  ASSERT_TRUE(WaitForHeldBall(game)) << game.Log();
  for (auto deadline = Clock::now() + 180s; Clock::now() < deadline;) {
    if (game.Log().find("CF: Frm_GameOver.frm\n") != std::string::npos) break;
    game_run::PlayAwayFromTheBall(game);
  }
  ASSERT_TRUE(game.WaitForLog("CF: Frm_GameOver.frm\n", 5s)) << game.Log();
  std::this_thread::sleep_for(1s);
  const Image over = game.Shot();
  game.Keep(over, kShots, "game-over");
  EXPECT_GT(Count(over, kGameOverPlateRim, ResultGold), 300) << "no game-over plate";

  game.Key("Return");
  ASSERT_TRUE(game.WaitForLog("CF: Frm_HallOfFame.frm\n", 30s)) << game.Log();
  std::this_thread::sleep_for(1s);
  const Image table = game.Shot();
  game.Keep(table, kShots, "hall-of-fame");
  EXPECT_GT(Count(table, kHallOfFameRim, ResultGold), 500) << "no hall-of-fame plate";
  EXPECT_GT(Count(table, kFirstRow, White), 80) << "the new record is not in the first row";
  ExpectCleanEnd(game);
}

TEST_F(GamePlay, APlayerWithHintsOnIsShownTheFirstLevelsHelpOnItsFirstPlay) {
  std::optional<Game> game;
  game.emplace(server_);
  WriteSaveWithAPlayer(game->Folder());
  ASSERT_TRUE(game->Start("Lvl_Egypt_01.lvl"));
  ASSERT_TRUE(game->WaitForLog("CF: Frm_DynHelp_1.frm\n", 60s)) << "the help did not open\n" << game->Log();
  std::this_thread::sleep_for(1500ms);
  const Image shot = game->Shot();
  game->Keep(shot, kShots, "level-help");
  EXPECT_TRUE(HelpShown(shot)) << "the help form is not on the screen";
  ExpectCleanEnd(*game);
}

}  // namespace

// The machinery level's double door and the band its bricks on paths circle in, on the
// screen once the intro's camera has come to rest.
constexpr Box kDoor{384, 390, 60, 26};
constexpr Box kPathBand{0, 315, kWidth, 60};

// The door's bronze, which neither the floor nor the sand bricks show.
int DoorPixels(const Image& shot, const Box& box) {
  int count = 0;
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) {
      const uint32_t p = shot.At(x, y);
      count += Blue(p) < 56 && Red(p) > 95 && Red(p) - Blue(p) > 60 && Green(p) > 55;
    }
  }
  return count;
}

int ChangedPixels(const Image& a, const Image& b, const Box& box) {
  int count = 0;
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) {
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      count += std::max({std::abs(Red(p) - Red(q)), std::abs(Green(p) - Green(q)), std::abs(Blue(p) - Blue(q))}) > 40;
    }
  }
  return count;
}

bool Inside(const Spot& spot, const Box& box, int margin) {
  return spot.x >= box.x - margin && spot.x < box.x + box.width + margin && spot.y >= box.y - margin &&
         spot.y < box.y + box.height + margin;
}

TEST_F(GamePlay, OnTheMachineryLevelBricksCircleOnTheirPathsAndTheDoorSwingsOpenAndShut) {
  Game game(server_);
  ASSERT_TRUE(game.Start("Lvl_Egypt_04.lvl"));
  ASSERT_TRUE(game.WaitForLog("NL: Lvl_Egypt_04.lvl\n", 60s)) << game.Log();
  const std::optional<Image> held = WaitForHeldBall(game);
  ASSERT_TRUE(held) << "the paddle never showed the ball it holds\n" << game.Log();

  // A second apart, the bricks on their paths stand elsewhere.
  std::this_thread::sleep_for(1s);
  const Image later = game.Shot();
  game.Keep(*held, kShots, "machinery-before");
  game.Keep(later, kShots, "machinery-later");
  EXPECT_GT(ChangedPixels(*held, later, kPathBand), 400) << "the bricks on their paths stood still";

  // The hand plays, keeping the paddle under the ball, until a ball from the front has
  // swung a leaf open and it has fallen shut again. While the ball is away from it, an open
  // leaf shows little of its face, and a shut one all of it.
  const int closed = DoorPixels(*held, kDoor);
  ASSERT_GT(closed, 600) << "no door where the level stands it";
  bool opened = false, shut = false;
  std::string faces;
  for (auto deadline = Clock::now() + 60s; !shut && Clock::now() < deadline;) {
    const Image shot = game.Shot();
    if (shot.width != kWidth) continue;
    const std::optional<Spot> ball = FindBall(shot);
    const std::optional<Spot> paddle = FindPaddle(shot);
    if (ball && paddle) {
      if (ball->y > kPaddleBandTop - 40 && std::abs(ball->x - paddle->x) < 60) game.Click();
      Steer(game, *paddle, ball->x);
    }
    if (ball && Inside(*ball, kDoor, 30)) continue;
    const int face = DoorPixels(shot, kDoor);
    if (!opened && face < closed * 3 / 4) {
      opened = true;
      faces += " open at " + std::to_string(face);
      game.Keep(shot, kShots, "machinery-door-open");
    } else if (opened && face > closed * 9 / 10) {
      shut = true;
      game.Keep(shot, kShots, "machinery-door-shut");
    }
  }
  EXPECT_TRUE(opened) << "the ball did not swing the door open";
  EXPECT_TRUE(shut) << "the door did not fall shut again;" << faces << " of " << closed;
  ExpectCleanEnd(game);
}

// The triggers' level: nobody plays, the ball waits on the paddle. Its double door, where
// the machinery level has it, stands until the level has run six seconds and is then broken
// open by the trigger; meanwhile the gun the trigger loads breaks the brick that drops a
// bad prize.
TEST_F(GamePlay, OnTheTriggersLevelTheDoorOpensAtItsTimeAndABrokenBrickDropsABadPrize) {
  Game game(server_);
  ASSERT_TRUE(game.Start("Lvl_Egypt_05.lvl"));
  ASSERT_TRUE(game.WaitForLog("NL: Lvl_Egypt_05.lvl\n", 60s)) << game.Log();
  const auto switched = Clock::now();
  const std::optional<Image> held = WaitForHeldBall(game);
  ASSERT_TRUE(held) << "the paddle never showed the ball it holds\n" << game.Log();
  const auto settled = Clock::now();
  game.Keep(*held, kShots, "triggers-door-shut");
  // The level's time runs no faster than the clock: before six seconds the door stands.
  if (settled - switched < 5s) {
    EXPECT_GT(DoorPixels(*held, kDoor), 600) << "no door where the level stands it";
  }
  std::optional<std::chrono::duration<double>> openedAfter;
  for (auto deadline = Clock::now() + 40s; !openedAfter && Clock::now() < deadline;) {
    const Image shot = game.Shot();
    const auto taken = Clock::now();
    if (shot.width != kWidth || DoorPixels(shot, kDoor) > 60) continue;
    openedAfter = taken - switched;
    game.Keep(shot, kShots, "triggers-door-open");
  }
  ASSERT_TRUE(openedAfter) << "the door never opened\n" << game.Log();
  EXPECT_GE(openedAfter->count(), 5.5) << "the door opened before its time";
  const std::string log = game.Log();
  const bool badPrize = log.find("CP: 'Ob_Prieze_RACKET_death.god'\n") != std::string::npos ||
                        log.find("CP: 'RACKET_DECREASE.god'\n") != std::string::npos ||
                        log.find("CP: 'Ob_PriezeBallSpeedUp.god'\n") != std::string::npos ||
                        log.find("CP: 'Ob_prize_Ball_Down.god'\n") != std::string::npos;
  EXPECT_TRUE(badPrize) << "the broken brick dropped no bad prize\n" << log;
}

// The creatures' level: the walker straight ahead of the paddle, where the screen shows it
// once the intro's camera has come to rest.
constexpr Box kWalker{390, 335, 65, 85};

// The walker's lapis blue, which neither the floor nor the sand shows.
bool WalkerBlue(uint32_t p) { return Blue(p) > 90 && Blue(p) - Red(p) > 40; }
bool CaptionWhite(uint32_t p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) > 200; }

int WalkerPixels(const Image& shot, const Box& box) {
  int count = 0;
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) count += WalkerBlue(shot.At(x, y));
  }
  return count;
}

// The pixels of the walker's figure in one shot and not in the other; none counted while
// a caption's white letters pass over it.
int StridePixels(const Image& a, const Image& b, const Box& box) {
  int differing = 0, captions = 0;
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) {
      differing += WalkerBlue(a.At(x, y)) != WalkerBlue(b.At(x, y));
      captions += CaptionWhite(a.At(x, y)) || CaptionWhite(b.At(x, y));
    }
  }
  return captions > 5 ? 0 : differing;
}

TEST_F(GamePlay, OnTheCreaturesLevelAWalkerStridesInPlaceAndTheBallKillsItForItsScore) {
  Game game(server_);
  ASSERT_TRUE(game.Start("Lvl_Egypt_06.lvl"));
  ASSERT_TRUE(game.WaitForLog("NL: Lvl_Egypt_06.lvl\n", 60s)) << game.Log();
  const std::optional<Image> held = WaitForHeldBall(game);
  ASSERT_TRUE(held) << "the paddle never showed the ball it holds\n" << game.Log();
  const int standing = WalkerPixels(*held, kWalker);
  ASSERT_GT(standing, 300) << "no walker where the level stands it";
  // It stands where it is, and its limbs swing: shots a little apart differ on it.
  int moved = 0;
  for (int i = 0; i < 20 && moved <= 30; ++i) {
    const Image a = game.Shot();
    std::this_thread::sleep_for(200ms);
    const Image b = game.Shot();
    if (a.width != kWidth || b.width != kWidth) continue;
    moved = std::max(moved, StridePixels(a, b, kWalker));
    if (moved > 30) {
      game.Keep(a, kShots, "creature-stride-1");
      game.Keep(b, kShots, "creature-stride-2");
    }
  }
  EXPECT_GT(moved, 30) << "the walker's figure did not move between the shots";
  game.Click();
  // The launched ball meets it: it dies, shrinks away, and its points show.
  std::optional<Image> gone;
  for (auto deadline = Clock::now() + 20s; !gone && Clock::now() < deadline;) {
    const Image shot = game.Shot();
    if (shot.width == kWidth && WalkerPixels(shot, kWalker) < standing / 10) gone = shot;
  }
  ASSERT_TRUE(gone) << "the walker never went";
  game.Keep(*gone, kShots, "creature-gone");
  EXPECT_GT(DifferingPixels(*held, *gone, kScoreHud), 20) << "the score HUD did not change";
  ExpectCleanEnd(game);
}

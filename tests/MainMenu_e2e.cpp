// The main menu as a person sees it: the real program on the menu's level under an X server
// of our own, its form drawn over the level with every button where the form's description
// puts it, the button under the mouse lit, a pressed one pressed and sunk, the cursor at
// the mouse.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameUnderX.h"
#include "ZR_ExitCodes.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::Image;
using game_run::Blue;
using game_run::Game;
using game_run::Green;
using game_run::Red;
namespace fs = std::filesystem;

constexpr int kWidth = 800;
constexpr char kShots[] = "menu-shots";

struct Button {
  std::string name;
  int x, y, width, height;
};

// The form description that the demo manifest's line for the form compiles.
fs::path FormDescription(const std::string& form) {
  std::ifstream manifest(ZR_DEMO_MANIFEST);
  for (std::string line; std::getline(manifest, line);) {
    std::istringstream words(line);
    std::string keyword, name, file;
    if (words >> keyword >> name >> file && keyword == "form" && name == form) {
      return fs::path(ZR_DEMO_MANIFEST).parent_path() / file;
    }
  }
  return {};
}

// The buttons of the description, in its order.
std::vector<Button> Buttons(const fs::path& description) {
  std::ifstream file(description);
  std::vector<Button> buttons;
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string kind;
    Button button;
    if (words >> kind >> button.name >> button.x >> button.y >> button.width >> button.height && kind == "button") {
      buttons.push_back(button);
    }
  }
  return buttons;
}

bool Gold(uint32_t p) { return Red(p) > 110 && Green(p) > 60 && Red(p) > Blue(p) + 50; }

// The pixels of the column that are gold, over the middle rows of the button.
int GoldInColumn(const Image& shot, const Button& b, int x) {
  int gold = 0;
  for (int y = b.y + b.height / 2 - 10; y <= b.y + b.height / 2 + 10; ++y) gold += Gold(shot.At(x, y));
  return gold;
}

// The button's rim stands at its left and right edges, and not just outside them.
bool RimInPlace(const Image& shot, const Button& b) {
  const int left = GoldInColumn(shot, b, b.x + 2) + GoldInColumn(shot, b, b.x + 3);
  const int right = GoldInColumn(shot, b, b.x + b.width - 3) + GoldInColumn(shot, b, b.x + b.width - 4);
  const int outside = GoldInColumn(shot, b, b.x - 6) + GoldInColumn(shot, b, b.x + b.width + 5);
  return left > 30 && right > 30 && outside < 5;
}

enum class Look { kNormal, kLit, kPressed, kOther };

const char* Name(Look look) {
  switch (look) {
    case Look::kNormal:
      return "normal";
    case Look::kLit:
      return "lit";
    case Look::kPressed:
      return "pressed";
    default:
      return "other";
  }
}

// The plate's colour left of the caption: slate, warm and light under the mouse, near black
// when pressed.
Look LookOf(const Image& shot, const Button& b) {
  int r = 0, g = 0, bl = 0, n = 0;
  for (int y = b.y + 13; y < b.y + 21; ++y) {
    for (int x = b.x + 13; x < b.x + 25; ++x) {
      const uint32_t p = shot.At(x, y);
      r += Red(p), g += Green(p), bl += Blue(p), ++n;
    }
  }
  r /= n, g /= n, bl /= n;
  if (r > bl + 20 && r > 60) return Look::kLit;
  if (r + g + bl < 75) return Look::kPressed;
  if (bl > r + 10 && r + g + bl < 200) return Look::kNormal;
  return Look::kOther;
}

// The cursor's cream and gold body, right of and below the point where the mouse stands.
int CursorPixels(const Image& shot, int x, int y) {
  int count = 0;
  for (int py = y; py < y + 24 && py < shot.height; ++py) {
    for (int px = x; px < x + 16 && px < shot.width; ++px) {
      const uint32_t p = shot.At(px, py);
      count += Red(p) > 200 && Green(p) > 140 && Red(p) > Blue(p) + 40;
    }
  }
  return count;
}

// Every button in its place (a pressed one sunk 1 right and 4 down), the one named in the
// look given, the others normal.
void ExpectMenu(const Image& shot, const std::vector<Button>& buttons, const std::string& named, Look look) {
  ASSERT_EQ(shot.width, kWidth);
  for (Button b : buttons) {
    if (b.name == named && look == Look::kPressed) b.x += 1, b.y += 4;
    EXPECT_TRUE(RimInPlace(shot, b)) << b.name << " is not where the description puts it";
    const Look expected = b.name == named ? look : Look::kNormal;
    EXPECT_STREQ(Name(LookOf(shot, b)), Name(expected)) << b.name;
  }
}

using MainMenu = game_run::MenuTest;

TEST_F(MainMenu, ItsButtonsStandWhereTheFormPutsThemAndLightAndPressUnderTheMouse) {
  const std::vector<Button> buttons = Buttons(FormDescription("Frm_MianForm.frm"));
  ASSERT_EQ(buttons.size(), 5u);
  Game game(server_);
  ASSERT_TRUE(game.Start("Lvl_MainInterface.lvl"));
  ASSERT_TRUE(game.WaitForLog("CF: Frm_MianForm.frm\n", 60s)) << game.Log();
  // A first start asks for the player's name over the menu.
  ASSERT_TRUE(game.WaitForLog("CF: Frm_NewRename.frm\n", 30s)) << game.Log();
  std::this_thread::sleep_for(500ms);
  game.Type("Menu");
  game.Key("Return");

  // The mouse into the top left corner, away from every button.
  for (int i = 0; i < 4; ++i) game.MoveMouse(-400, -400);
  Image shot;
  for (auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
    shot = Settled(game);
    if (shot.width == kWidth && LookOf(shot, buttons[0]) == Look::kNormal) break;
  }
  game.Keep(shot, kShots, "menu");
  ExpectMenu(shot, buttons, "", Look::kNormal);
  // The cursor stands where the mouse went, in the corner over the sky.
  EXPECT_GT(CursorPixels(shot, 0, 0), 40) << "no cursor at the mouse";

  const Button& play = buttons.front();
  game.MoveMouse(play.x + play.width / 2, play.y + play.height / 2);
  shot = Settled(game);
  game.Keep(shot, kShots, "play-lit");
  ExpectMenu(shot, buttons, play.name, Look::kLit);

  const Button& exit = buttons.back();
  game.MoveMouse(0, exit.y - play.y);
  shot = Settled(game);
  game.Keep(shot, kShots, "exit-lit");
  ExpectMenu(shot, buttons, exit.name, Look::kLit);
  EXPECT_LT(CursorPixels(shot, 0, 0), 5) << "the cursor stayed in the corner";

  // Held down, the button sinks by the press offset; let go, it asks whether to leave, and
  // Escape stays.
  game.Xdotool({"mousedown", "1"});
  shot = Settled(game);
  game.Xdotool({"mouseup", "1"});
  game.Keep(shot, kShots, "exit-pressed");
  ExpectMenu(shot, buttons, exit.name, Look::kPressed);
  ASSERT_TRUE(game.WaitForLog("CF: Frm_Exit.frm\n", 30s)) << game.Log();
  // The dialog reads keys as its frames sample them: on a busy machine a key may fall
  // between two frames, so it is pressed again until the dialog has gone.
  for (int tries = 0; tries < 5; ++tries) {
    game.Key("Escape");
    shot = Settled(game);
    if (RimInPlace(shot, buttons.front()) && LookOf(shot, exit) == Look::kLit) break;
  }
  ExpectMenu(shot, buttons, exit.name, Look::kLit);

  EXPECT_EQ(game.Close(), kExitNormal) << game.Log();
  const std::string log = game.Log();
  EXPECT_NE(log.find("END SESSION: "), std::string::npos) << log;
  EXPECT_EQ(game_run::ErrorLines(log), std::vector<std::string>{}) << log;
}

}  // namespace

// The sign-up dialog and the tray icon on an X server of the test's own, used as a person
// uses them: the dialog's fields typed into and its buttons clicked with xdotool, its
// message boxes answered with Enter, the request seen by a web server on 127.0.0.1; the
// icon docked into a small tray host and clicked.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "GameUnderX.h"
#include "LocalHttpServer.h"
#include "ZR_ProgramDialogs.h"
#include "fixtures/ScratchDirectory.h"
#include "platform/d3d8/child_process.h"
#include "platform/d3d8/x_server.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::ChildProcess;

// Gives each test an X server of its own and the tools to act on it: windows are found by polling
// xdotool, xwininfo and xprop, and input goes in through xdotool. Every command runs with
// environment_, which points it at that server. Members of the derived fixtures are destroyed
// before server_, so their child processes go first.
class OnTheDesktop : public testing::Test {
 protected:
  void SetUp() override {
    if (!game_run::OnPath("Xvfb") || !game_run::OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_TRUE(server_.Start()) << "Xvfb does not start";
    environment_ = game_run::WithSanitizerExitCodes(server_.ClientEnvironment());
    // Dropped so that a value set in the surrounding shell does not reach the probe; the boxes
    // here are to be answered with real key presses.
    std::erase_if(environment_, [](const std::string& entry) { return entry.starts_with("VASKDRIFT_DIALOG_ANSWER="); });
  }

  // What the command printed, or nothing when it did not start; its exit status is not looked at.
  // The output is read before the wait, since a tool blocked on a full pipe would never end.
  std::string Output(const std::vector<std::string>& command) const {
    ChildProcess tool;
    if (!tool.Start(command, environment_)) return {};
    const std::string output = tool.ReadAll();
    tool.Wait();
    return output;
  }
  void Xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    Output(arguments);
    // Gives the program time to handle the event before the next one is sent.
    std::this_thread::sleep_for(100ms);
  }
  std::vector<std::string> TopWindows() const {
    std::istringstream lines(Output({"xwininfo", "-root", "-children"}));
    std::vector<std::string> windows;
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find("0x");
      // Cuts the id from "0x" up to the next blank: a line with 0x400003 "Sign up" gives 0x400003.
      if (at != std::string::npos) windows.push_back(line.substr(at, line.find(' ', at) - at));
    }
    return windows;
  }
  std::string WindowNamed(const std::string& name) const {
    // 200 tries with 100 ms between them, so at least 20 seconds before giving up with an empty
    // string.
    for (int attempt = 0; attempt < 200; ++attempt) {
      const std::string found = Output({"xdotool", "search", "--name", "^" + name + "$"});
      if (!found.empty()) return found.substr(0, found.find('\n'));
      std::this_thread::sleep_for(100ms);
    }
    return {};
  }
  // A window kept above the owner as its transient window, waited for.
  std::string TransientOf(const std::string& owner) const {
    // xdotool prints ids in decimal and xprop in hexadecimal, so 4194307 has to become 0x400003
    // before the two can be compared.
    const std::string wanted = "window id # " + Hex(owner);
    for (int attempt = 0; attempt < 100; ++attempt) {
      for (const std::string& window : TopWindows()) {
        if (Output({"xprop", "-id", window, "WM_TRANSIENT_FOR"}).find(wanted) != std::string::npos) return window;
      }
      std::this_thread::sleep_for(100ms);
    }
    return {};
  }
  static std::string Hex(const std::string& decimalOrHex) {
    std::ostringstream text;
    // Base 0 lets the prefix decide, so both notations are taken. Text without a number throws, so
    // an empty id must be caught earlier.
    text << "0x" << std::hex << std::stoul(decimalOrHex, nullptr, 0);
    return text.str();
  }

  d3d8_test::XServer server_{1024, 768};
  std::vector<std::string> environment_;
};

class SignUpDialog : public OnTheDesktop {
 protected:
  bool Start(const web_test::LocalHttpServer& web) {
    // The stream is a temporary, closed at the end of this statement, so the settings are complete
    // before the probe starts.
    std::ofstream(scratch_.path() / "Settings.txt")
        << "web-base-address = " << web.BaseAddress() << "\nweb-plain-http-loopback = 1\n";
    if (!probe_.Start({ZR_SIGNUP_TRAY_PROBE, "dialog", scratch_.path().string()}, environment_)) return false;
    // The title is the text the probe writes into its archive; the match on the whole name passes
    // over its main window, "SignUpProbe".
    dialog_ = WindowNamed("Sign up");
    return !dialog_.empty();
  }
  // A click in the middle of the control (of a list box's field).
  void Click(int id) const {
    for (const DLGITEMTEMPLATE& item : LoadProgramDialog(kSignUpDialogId)->items) {
      if (item.id != id) continue;
      // A combo box's template height includes its dropped list, so half of it could lie below the
      // field.
      const int height = item.controlClass == DialogControlClass::kComboBox ? 12 : item.cy;
      // Dialog units are quarters of the base width and eighths of the base height: with a base
      // width of 8, x 10 and cx 40 give 30 units, or 60 pixels.
      Xdotool({"mousemove", "--window", dialog_, std::to_string((item.x + item.cx / 2) * kDialogBaseUnitX / 4),
               std::to_string((item.y + height / 2) * kDialogBaseUnitY / 8)});
      Xdotool({"click", "1"});
    }
  }
  void Type(const std::string& text) const { Xdotool({"type", "--delay", "30", text}); }
  void Key(const std::string& key) const { Xdotool({"key", key}); }
  // The message box the dialog shows, answered with Enter; false when none showed.
  bool AnswerTheBox() const {
    const std::string box = TransientOf(dialog_);
    if (box.empty()) return false;
    Xdotool({"key", "--window", box, "Return"});
    return true;
  }
  std::string Result() { return probe_.ReadLine(20s).value_or("no result"); }

  // Declared before probe_, so the folder is removed only after the probe object is gone.
  fixtures::ScratchDirectory scratch_;
  ChildProcess probe_;
  std::string dialog_;
};

TEST_F(SignUpDialog, OpensCentredAndSendsWhatWasTypedAndChosen) {
  web_test::LocalHttpServer web("REGISTERED: 0");
  ASSERT_TRUE(Start(web));
  const std::string geometry = Output({"xdotool", "getwindowgeometry", dialog_});
  // Centred on the 1024x768 screen: (1024 - 717) / 2 is 153 rounded down, (768 - 362) / 2 is 203.
  EXPECT_NE(geometry.find("Position: 153,203"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 717x362"), std::string::npos) << geometry;
  Click(kSignUpFirstName);
  Type("Ann Lee");
  Key("Tab");
  Type("O'Neil");
  Key("Tab");
  Type("ann@mail.example");
  Click(kSignUpCity);
  // On a Russian layout: "москвы", one letter taken back, then "а".
  for (const char* key : {"Cyrillic_em", "Cyrillic_o", "Cyrillic_es", "Cyrillic_ka", "Cyrillic_ve", "Cyrillic_yeru",
                          "BackSpace", "Cyrillic_a"}) {
    Key(key);
  }
  Click(kSignUpCountry);
  Type("c");
  Key("Down");
  Key("Return");
  Click(IDOK);
  ASSERT_TRUE(AnswerTheBox());
  EXPECT_EQ(Result(), "signed-up 1 e-mail-kept yes");
  EXPECT_EQ(probe_.WaitFor(20s), 0);
  ASSERT_EQ(web.Requests().size(), 1u);
  // The city is sent as one Windows-1251 byte per letter, so six letters give six escapes; UTF-8
  // would give twelve.
  EXPECT_EQ(web.Requests()[0],
            "GET /cgi-bin/serv_reg.pl?NEW=1&PROECT=vaskdrift&EMAIL=ann%40mail.example&FIRST_NAME=Ann%20Lee"
            "&LAST_NAME=O%27Neil&COUNTRY=Cameroon&CITY=%EC%EE%F1%EA%E2%E0 HTTP/1.1");
}

TEST_F(SignUpDialog, AnEmptyFieldKeepsItOpenAndCancelEndsItUntouched) {
  web_test::LocalHttpServer web("REGISTERED: 0");
  ASSERT_TRUE(Start(web));
  Click(IDOK);
  ASSERT_TRUE(AnswerTheBox()) << "the box that asks for the first name";
  // An empty result means the probe was still running when the time was up.
  EXPECT_FALSE(probe_.WaitFor(500ms)) << "the dialog stays open";
  Click(IDCANCEL);
  EXPECT_EQ(Result(), "signed-up 0 e-mail-kept no");
  EXPECT_EQ(probe_.WaitFor(20s), 0);
  EXPECT_TRUE(web.Requests().empty());
}

TEST_F(SignUpDialog, AHangUpEndsItAsCancelWould) {
  web_test::LocalHttpServer web("REGISTERED: 0");
  ASSERT_TRUE(Start(web));
  Click(kSignUpFirstName);
  Type("Ann");
  // Sent with a field half filled in, to show that typed text is dropped.
  probe_.Signal(SIGHUP);
  EXPECT_EQ(Result(), "signed-up 0 e-mail-kept no");
  EXPECT_EQ(probe_.WaitFor(20s), 0);
  EXPECT_TRUE(web.Requests().empty());
}

class TrayIconOnX : public OnTheDesktop {
 protected:
  // The tray host, ready for icons.
  bool StartTray() { return host_.Start({ZR_TRAY_HOST}, environment_) && host_.ReadLine(10s) == "ready"; }
  // Waiting for "ready" keeps the game from looking for a tray that is not there yet.
  bool StartGame() { return game_.Start({ZR_SIGNUP_TRAY_PROBE, "tray"}, environment_); }
  std::string GameSays() { return game_.ReadLine(10s).value_or("nothing"); }
  // The docked icon's window.
  std::string Docked() {
    const std::string line = host_.ReadLine(10s).value_or("");
    // "docked " is seven characters long and the rest is the window id; another line, or none in
    // time, gives an empty string.
    return line.starts_with("docked ") ? line.substr(7) : std::string();
  }
  void ClickIcon(const std::string& icon, int button) const {
    Xdotool({"mousemove", "--window", icon, "8", "8"});
    Xdotool({"click", std::to_string(button)});
  }

  ChildProcess host_;
  ChildProcess game_;
};

TEST_F(TrayIconOnX, TheIconDocksAndItsClicksOpenTheMenuAndRestoreTheWindow) {
  ASSERT_TRUE(StartTray());
  ASSERT_TRUE(StartGame());
  EXPECT_EQ(GameSays(), "icon stands");
  const std::string icon = Docked();
  ASSERT_FALSE(icon.empty());
  // The right button comes first, because the left click restores the window and thereby ends the
  // probe.
  ClickIcon(icon, 3);
  EXPECT_EQ(GameSays(), "menu");
  ClickIcon(icon, 1);
  EXPECT_EQ(GameSays(), "restored");
  EXPECT_EQ(game_.WaitFor(20s), 0);
  EXPECT_EQ(host_.ReadLine(10s), "gone " + icon) << "the icon's window goes with the icon";
}

TEST_F(TrayIconOnX, WithoutATrayTheWindowStays) {
  ASSERT_TRUE(StartGame());
  EXPECT_EQ(GameSays(), "no icon, window shown");
  // The probe returns 3 when no icon stands, without entering its message loop.
  EXPECT_EQ(game_.WaitFor(20s), 3);
}

TEST_F(TrayIconOnX, ATrayThatGoesAwayGivesTheWindowBack) {
  ASSERT_TRUE(StartTray());
  ASSERT_TRUE(StartGame());
  EXPECT_EQ(GameSays(), "icon stands");
  // The icon must have docked before the host is stopped, or the test would not show the loss of a
  // tray in use.
  ASSERT_FALSE(Docked().empty());
  host_.Signal(SIGTERM);
  host_.Wait();
  EXPECT_EQ(GameSays(), "restored");
  EXPECT_EQ(game_.WaitFor(20s), 0);
}

}  // namespace

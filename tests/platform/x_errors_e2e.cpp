// The window layer's X error handling with a real X server: a request about a window that
// has gone away is reported, and the program goes on.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d8/child_process.h"
#include "platform/d3d8/x_server.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::ChildProcess;
using d3d8_test::XServer;

TEST(XErrors, ARequestAboutAWindowThatWentAwayIsReportedAndTheProgramGoesOn) {
  XServer server(320, 240);
  ASSERT_TRUE(server.Start()) << "Xvfb does not start";
  ChildProcess probe;
  ASSERT_TRUE(probe.Start({ZR_X_ERROR_PROBE}, server.ClientEnvironment()));
  const std::string output = probe.ReadAll();
  EXPECT_EQ(probe.WaitFor(30s).value_or(-100), 0) << output;
  EXPECT_NE(output.find("reported: X error: BadWindow (invalid Window parameter) for request "
                        "X_TranslateCoords (40.0) on resource 0x"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("; the game goes on\nwent on\n"), std::string::npos) << output;
}

}  // namespace

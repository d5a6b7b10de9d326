// The layer's dialog boxes on a real X server: what the dialog calls give from inside the
// procedure, an unattended run's answers, and a desktop without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d8/child_process.h"
#include "platform/d3d8/x_server.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::ChildProcess;
using d3d8_test::EnvironmentWith;
using d3d8_test::XServer;

struct ProbeRun {
  std::string output;
  int status;
};

// The probe run in the environment, with the answer given (none when empty).
ProbeRun RunProbe(std::vector<std::string> environment, const std::string& answer = "") {
  std::erase_if(environment, [](const std::string& entry) { return entry.starts_with("VASKDRIFT_DIALOG_ANSWER="); });
  if (!answer.empty()) environment.push_back("VASKDRIFT_DIALOG_ANSWER=" + answer);
  ChildProcess probe;
  if (!probe.Start({ZR_DIALOG_PROBE}, environment)) return {"", -100};
  ProbeRun run{probe.ReadAll(), 0};
  run.status = probe.WaitFor(30s).value_or(-100);
  return run;
}

TEST(DialogBox, TheDialogCallsAndAnUnattendedRunsAnswers) {
  XServer server(320, 240);
  ASSERT_TRUE(server.Start()) << "Xvfb does not start";
  for (const auto& [answer, result] : {std::pair{"cancel", "answered 5\n"}, {"ok", "answered 0\n"}}) {
    const ProbeRun run = RunProbe(server.ClientEnvironment(), answer);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, std::string("result 42\n") + result) << answer;
  }
}

TEST(DialogBox, WithoutADisplayItIsNotShown) {
  const ProbeRun run = RunProbe(EnvironmentWith({{"DISPLAY", ""}}));
  EXPECT_EQ(run.output, "result -1\n");
}

}  // namespace

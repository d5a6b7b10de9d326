// The tests' leak check: a leak allocated in the session bus library is passed over, and a
// leak of the program's own still fails the run.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d8/child_process.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::ChildProcess;
using d3d8_test::EnvironmentWith;

struct ProbeRun {
  int status;
  std::string output;
};

ProbeRun RunProbe(const std::string& mode) {
  ChildProcess probe;
  if (!probe.Start({"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>&1", ZR_LEAK_PROBE, mode}, EnvironmentWith({}))) return {-1, {}};
  std::string output = probe.ReadAll();
  return {probe.WaitFor(30s).value_or(-100), output};
}

TEST(LeakCheck, PassesOverTheSessionBusLibraryAndKeepsTheProgramsOwnLeaksFatal) {
#ifndef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "built without AddressSanitizer";
#endif
  const ProbeRun dbus = RunProbe("dbus");
  EXPECT_EQ(dbus.status, 0) << dbus.output;
  const ProbeRun own = RunProbe("own");
  EXPECT_NE(own.status, 0) << own.output;
  EXPECT_NE(own.output.find("Direct leak of 1032 byte(s) in 1 object(s)"), std::string::npos) << own.output;
}

}  // namespace

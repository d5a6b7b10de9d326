// The crash path of the program: faults, kernel exceptions and fatal errors, each run on a
// fresh copy of a program folder. The dialogs are answered through VASKDRIFT_DIALOG_ANSWER,
// which writes what each showed to standard error; the crash reporter and the report
// sender are scripts that note how they were started. The sanitizers leave the fault
// signals to the program, and a crashed run's leaks are not reported (nothing unwinds).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Kernel/ZR_LayerIdLists.h"
#include "ProgramCopy.h"
#include "ZR_ExitCodes.h"
#include "formats/ArchiveWriter.h"
#include "formats/LevelWriter.h"
#include "formats/Payloads.h"
#include "platform/d3d8/child_process.h"
#include "platform/d3d8/x_server.h"

namespace {

using namespace std::chrono_literals;
using d3d8_test::ChildProcess;
using d3d8_test::EnvironmentWith;
using game_run::ProgramCopy;
using game_run::WaitForExit;
namespace fs = std::filesystem;

constexpr char kApplicationErrorDialog[] =
    "Application error: An error occured while running the game:\n\nWould you like a bug report to be "
    "composed and sent to the developer of the game?\n(answered \"";

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A program folder with a report sender, and a folder on the PATH with the crash reporter,
// each noting its arguments in a file beside the program.
class CrashRun {
 public:
  explicit CrashRun(const char* program = ZR_CRASH_PROBE, ProgramCopy::Archive archive = ProgramCopy::Archive::kNone)
      : copy_(archive, "game", program), tools_(copy_.Folder().parent_path() / "tools") {
    fs::create_directories(tools_);
    WriteScript(copy_.Folder() / "SendBugReport.exe", "echo sent > \"$(dirname \"$0\")/sender.txt\"");
    WriteScript(tools_ / "memorydump", "echo \"$1|$2\" > \"" + (copy_.Folder() / "reporter.txt").string() + "\"");
  }

  // The exit status of a run with the argument, the dialogs answered "ok" or "cancel".
  int Run(const std::string& argument, const std::string& answer = "ok", bool reporterOnPath = true) {
    ChildProcess process;
    if (!Start(process, argument, RunEnvironment(EnvironmentWith({{"SDL_VIDEODRIVER", "offscreen"},
                                                                  {"VASKDRIFT_DIALOG_ANSWER", answer}}),
                                                 reporterOnPath))) {
      return -100;
    }
    return WaitForExit(process, 60s);
  }

  bool Start(ChildProcess& process, const std::string& argument, const std::vector<std::string>& environment) {
    std::vector<std::string> arguments;
    if (!argument.empty()) arguments.push_back(argument);
    return copy_.Start(process, environment, arguments);
  }

  // The environment with the sanitizers' options for a crash and the PATH, with or without
  // the crash reporter's folder.
  std::vector<std::string> RunEnvironment(std::vector<std::string> environment, bool reporterOnPath = true) const {
    const char* path = std::getenv("PATH");
    const std::string searchPath = (reporterOnPath ? tools_.string() + ":" : std::string()) + (path ? path : "");
    std::erase_if(environment, [](const std::string& entry) {
      return entry.starts_with("ASAN_OPTIONS=") || entry.starts_with("PATH=");
    });
    environment.push_back(
        "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0:"
        "allocator_may_return_null=1:intercept_tls_get_addr=0");
    environment.push_back("PATH=" + searchPath);
    return environment;
  }

  const ProgramCopy& Copy() const { return copy_; }
  std::string Dump() const { return FileText(DumpPath()); }
  fs::path DumpPath() const { return copy_.Folder() / "VaskDrift.dmp"; }
  bool SenderStarted() const { return WaitForFile(copy_.Folder() / "sender.txt"); }
  std::string ReporterArguments() const {
    WaitForFile(copy_.Folder() / "reporter.txt");
    return FileText(copy_.Folder() / "reporter.txt");
  }

 private:
  // The scripts are started without waiting for them.
  static bool WaitForFile(const fs::path& path) {
    for (int i = 0; i < 100 && !fs::exists(path); ++i) std::this_thread::sleep_for(50ms);
    return fs::exists(path);
  }

  ProgramCopy copy_;
  fs::path tools_;
};

TEST(Crash, AnAccessViolationIsDumpedReportedAndAnswered) {
  CrashRun run;
  EXPECT_EQ(run.Run("access-violation"), kExitCrashed);
  const std::string dump = run.Dump();
  for (const char* field : {"signal: 11 (SEGV)\n", "code: 0xc0000005\n", "address: 0x10\n", "registers:\n",
                            "backtrace:\n", "maps:\n", "VaskDrift\n"}) {
    EXPECT_NE(dump.find(field), std::string::npos) << field;
  }
  const std::string log = run.Copy().Log();
  EXPECT_NE(log.find("MemoryDump::topLevelFilter:Create(" + run.DumpPath().string() + ")\n"), std::string::npos);
  EXPECT_NE(log.find("Exception: Access violation\n"), std::string::npos) << log;
  EXPECT_NE(log.find("GlobalSoundEnabled = "), std::string::npos);
  EXPECT_EQ(Count(log, "END SESSION"), 1u) << log;
  const std::string errors = run.Copy().Errors();
  EXPECT_NE(errors.find(std::string(kApplicationErrorDialog) + "Yes\")"), std::string::npos) << errors;
  EXPECT_NE(errors.find("crashed (signal 11); its dump is " + run.DumpPath().string()), std::string::npos);
  EXPECT_TRUE(run.SenderStarted());
  const fs::path base = run.Copy().Folder() / "VaskDrift";
  EXPECT_EQ(run.ReporterArguments(), base.string() + "|" + run.DumpPath().string() + "\n");
}

// The id of the top-level window of the title, once it is there; empty when it does not
// come within 30 s. xwininfo reads the UTF-8 titles that SDL's message boxes carry, which
// xdotool's search does not.
std::string WindowNamed(const std::string& title, const std::vector<std::string>& environment) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    ChildProcess list;
    if (!list.Start({"xwininfo", "-root", "-children"}, environment)) return {};
    const std::string windows = list.ReadAll();
    list.Wait();
    const std::size_t line = windows.find("\"" + title + "\"");
    if (line != std::string::npos) {
      const std::size_t start = windows.rfind("0x", line);
      return windows.substr(start, windows.find(' ', start) - start);
    }
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

// On a display the dialog is a real window, answered as a person would: Enter on "Yes".
TEST(Crash, OnADisplayTheDialogWaitsForItsAnswer) {
  d3d8_test::XServer server(800, 600);
  ASSERT_TRUE(server.Start());
  CrashRun run;
  std::vector<std::string> environment = server.ClientEnvironment();
  std::erase_if(environment, [](const std::string& entry) {
    return entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("VASKDRIFT_DIALOG_ANSWER=");
  });
  environment = run.RunEnvironment(environment);
  ChildProcess probe;
  ASSERT_TRUE(run.Start(probe, "access-violation", environment));
  const std::string window = WindowNamed("Application error", environment);
  ASSERT_FALSE(window.empty()) << run.Copy().Errors();
  EXPECT_FALSE(probe.WaitFor(500ms)) << "the dialog waits";
  EXPECT_FALSE(fs::exists(run.Copy().Folder() / "sender.txt"));
  ChildProcess key;
  ASSERT_TRUE(key.Start({"xdotool", "key", "--window", window, "Return"}, environment));
  key.Wait();
  EXPECT_EQ(WaitForExit(probe, 30s), kExitCrashed);
  EXPECT_TRUE(run.SenderStarted());
  EXPECT_NE(run.Copy().Log().find("Exception: Access violation\n"), std::string::npos);
}

TEST(Crash, EachFaultIsNamedByItsKind) {
  const struct {
    const char* failure;
    const char* signal;
    const char* exception;
  } cases[] = {
      {"divide-by-zero", "signal: 8 (FPE)", "Exception: Integer divide by zero\n"},
      {"abort", "signal: 6 (ABRT)", "Exception: Unhandled Exeption\n"},
      {"thread-access-violation", "signal: 11 (SEGV)", "Exception: Access violation\n"},
  };
  for (const auto& fault : cases) {
    CrashRun run;
    EXPECT_EQ(run.Run(fault.failure), kExitCrashed) << fault.failure;
    EXPECT_NE(run.Dump().find(fault.signal), std::string::npos) << fault.failure;
    const std::string log = run.Copy().Log();
    EXPECT_NE(log.find(fault.exception), std::string::npos) << fault.failure << "\n" << log;
    EXPECT_EQ(Count(log, "END SESSION"), 1u) << fault.failure;
  }
}

TEST(Crash, AnExceptionHandledEarlierIsNotReportedForAFault) {
  CrashRun run;
  EXPECT_EQ(run.Run("stale-then-access-violation"), kExitCrashed);
  const std::string log = run.Copy().Log();
  EXPECT_NE(log.find("Exception: Access violation\n"), std::string::npos);
  EXPECT_EQ(log.find("handled earlier"), std::string::npos) << log;
  const std::string errors = run.Copy().Errors();
  EXPECT_EQ(errors.find("Earlier user message"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Unable to initialize DirectX drivers."), std::string::npos) << errors;
  EXPECT_NE(errors.find(kApplicationErrorDialog), std::string::npos);
}

TEST(Crash, NoStartsTheNoReportSenderAndNoReporterOnThePathStillDumps) {
  CrashRun run;
  EXPECT_EQ(run.Run("access-violation", "cancel", false), kExitCrashed);
  EXPECT_NE(run.Dump().find("code: 0xc0000005"), std::string::npos);
  EXPECT_NE(run.Copy().Errors().find(std::string(kApplicationErrorDialog) + "No\")"), std::string::npos);
  EXPECT_FALSE(run.SenderStarted());
  EXPECT_FALSE(fs::exists(run.Copy().Folder() / "reporter.txt"));
}

TEST(Crash, FatalErrorsEndInTheDialogOfTheirFlag) {
  const struct {
    const char* failure;
    const char* logged;
    const char* shown;
  } cases[] = {
      {"application-error", "throw exception:\napplication failed\n", kApplicationErrorDialog},
      {"out-of-memory", "Line 0 in module ZR_Main throw exception:\nError memory allocation\n",
       kApplicationErrorDialog},
      {"driver-error", "throw exception:\ndriver failed\n",
       "Unable to initialize DirectX drivers.: Application is unable to initialize graphics engine."},
      // A user message without a flag is shown by itself, before the servers exist under
      // the program's name, and the report of an unnamed exception follows.
      {"user-message", "throw exception:\narchive failed\n", "VaskDrift Exception: The archive is damaged.\n"},
      {"plain-exception", "Exception: Unhandled Exeption\n", kApplicationErrorDialog},
  };
  for (const auto& fatal : cases) {
    CrashRun run;
    EXPECT_EQ(run.Run(fatal.failure), kExitFatalError) << fatal.failure;
    const std::string log = run.Copy().Log();
    EXPECT_NE(log.find(fatal.logged), std::string::npos) << fatal.failure << "\n" << log;
    EXPECT_EQ(Count(log, "END SESSION"), 1u) << fatal.failure;
    const std::string errors = run.Copy().Errors();
    EXPECT_NE(errors.find(fatal.shown), std::string::npos) << fatal.failure << "\n" << errors;
    EXPECT_FALSE(fs::exists(run.DumpPath())) << fatal.failure;
  }
  CrashRun userMessage;
  userMessage.Run("user-message");
  const std::string errors = userMessage.Copy().Errors();
  EXPECT_LT(errors.find("VaskDrift Exception: The archive is damaged."), errors.find(kApplicationErrorDialog));
}

// The game itself: a start-up file that fails before the servers exist (no archive) shows
// its user message under the program's name; once they exist (an archive without the scene
// layers' lists) the archive's own text under "Error".
TEST(Crash, TheGamesStartUpFailureShowsItsTextByWhetherTheServersExist) {
  {
    CrashRun run(ZR_GAME_PROGRAM, ProgramCopy::Archive::kNone);
    EXPECT_EQ(run.Run(""), kExitFatalError);
    const std::string errors = run.Copy().Errors();
    EXPECT_NE(errors.find("VaskDrift Exception: Unable to locate interface file."), std::string::npos) << errors;
    EXPECT_NE(errors.find(kApplicationErrorDialog), std::string::npos);
  }
  CrashRun run(ZR_GAME_PROGRAM, ProgramCopy::Archive::kNone);
  formats::ArchiveWriter writer;
  writer.Group("Levels", 1);
  writer.Entry("Lvl_Logo.lvl", formats::LevelBytes({}));
  writer.Group("Texts", 4);
  writer.Entry("Text_Unable_Resource_File.msg", formats::MessageBytes({{1033, "The game's files are damaged."}}));
  writer.WriteArchive(run.Copy().Folder());
  EXPECT_EQ(run.Run(""), kExitFatalError);
  const std::string errors = run.Copy().Errors();
  EXPECT_NE(errors.find("Error: The game's files are damaged.\n"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("VaskDrift Exception:"), std::string::npos);
  EXPECT_NE(errors.find(kApplicationErrorDialog), std::string::npos);
  EXPECT_EQ(Count(run.Copy().Log(), "END SESSION"), 1u);
}

}  // namespace

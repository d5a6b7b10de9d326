/*
 * Picks the start level's name out of the process command line and stores it in a fixed global
 * buffer.
 */
#include <cstring>

#include "Kernel/ZR_StartUpState.h"
#include "ZR_GameMainFrame_Child.h"
#include "platform/win32/win32.h"

std::string StartLevelNameOf(std::string_view commandLine) {
  std::string name;
  for (std::size_t at = commandLine.find("L:"); at != std::string_view::npos;
       at = commandLine.find("L:", at + 2)) {
    const std::string_view text = commandLine.substr(at + 2, kStartLevelNameMax);
    // Each hit replaces the one before: "L:a L:b" gives "b", and a final bare "L:" gives an empty
    // name.
    name = std::string(text.substr(0, text.find_first_of(" \t")));
  }
  return name;
}

void CZR_GameMainFrame_Child::ParseCommandLine() {
  const std::string name = StartLevelNameOf(GetCommandLineA());
  std::memset(GlobalStartLevelName, 0, sizeof GlobalStartLevelName);
  // copy writes no terminator; the zeros written above end the text.
  name.copy(GlobalStartLevelName, kStartLevelNameMax);
}

/*
 * Answers settings by name from a map that the first lookup fills from the file and ForgetSettings
 * drops. Numbers are looked up as text first, so both kinds share that map.
 */
#include "Kernel/ZR_Settings.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "Kernel/ZR_ProgramDirectory.h"
#include "platform/win32/win32.h"

namespace {

std::optional<std::map<std::string, std::string>> settings;

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

const std::map<std::string, std::string>& Settings() {
  if (settings) return *settings;
  // Set before the file is opened, so a missing file leaves an empty map and is not tried again.
  settings.emplace();
  std::ifstream file(win32::ResolvePath(GlobalProgramDir + "\\Settings.txt"));
  std::string line;
  while (std::getline(file, line)) {
    const std::string text = Trimmed(line);
    // Only the first '=' splits: "a = b=c" gives the value "b=c".
    const std::size_t equals = text.find('=');
    if (text.empty() || text[0] == '#' || equals == std::string::npos) continue;
    (*settings)[Trimmed(text.substr(0, equals))] = Trimmed(text.substr(equals + 1));
  }
  return *settings;
}

}  // namespace

std::string SettingText(const char* name, const std::string& fallback) {
  const auto& all = Settings();
  const auto found = all.find(name);
  return found == all.end() ? fallback : found->second;
}

long SettingNumber(const char* name, long fallback) {
  const std::string text = SettingText(name, "");
  if (text.empty()) return fallback;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // Text left over, as in "12ms", or a value out of long's range gives the fallback.
  return errno == 0 && end && *end == '\0' ? value : fallback;
}

void ForgetSettings() { settings.reset(); }

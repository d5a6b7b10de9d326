/*
 * Turns the game's backslash paths into paths of this case-sensitive file system, and finds the
 * program's own folder and name. ResolvePath settles one component at a time, because each is
 * looked up in the folder resolved before it. A component with no match is kept as given, so the
 * path of a file yet to be created still comes out.
 */
#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/win32/win32.h"

namespace win32 {
namespace {

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  // readlink adds no terminating zero, so the length sets the end.
  return std::string(buffer, static_cast<size_t>(length));
}

// The entry of a folder whose name equals the component ignoring ASCII case; the exact
// name wins when both exist.
std::string MatchComponent(const std::string& folder, const std::string& component) {
  if (component == "." || component == "..") return component;
  if (access((folder + component).c_str(), F_OK) == 0) return component;
  // An empty folder means a relative path's first component, which is looked up in the current
  // directory.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return component;
  std::string match = component;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, component.c_str()) == 0) {
      match = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return match;
}

}  // namespace

std::string ProgramDirectory() {
  std::string path = ExecutablePath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string ProgramBaseName() { return BaseNameWithoutExtension(ExecutablePath()); }

std::string BaseNameWithoutExtension(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A dot at the start is part of the name: ".profile" stays whole, while "game.tar.gz" becomes
  // "game.tar".
  return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string ResolvePath(std::string_view gamePath) {
  std::string path(gamePath);
  // The program's folder is a path of this file system already, whatever characters its
  // names hold; only what the game composed after it is converted.
  static const std::string programFolder = ProgramDirectory();
  // The folder must end the path or be followed by a backslash. With "/opt/game", the path
  // "/opt/game\data" qualifies and "/opt/game2" does not.
  const bool inProgramFolder = path.starts_with(programFolder) &&
                               (path.size() == programFolder.size() || path[programFolder.size()] == '\\');
  const size_t composed = inProgramFolder ? programFolder.size() : 0;
  for (size_t i = composed; i < path.size(); ++i) {
    if (path[i] == '\\') path[i] = '/';
  }
  std::string resolved;
  size_t start = 0;
  if (inProgramFolder) {
    resolved = programFolder;
    if (composed < path.size()) resolved += '/';
    // Steps over the separator. When the path is the folder alone, this lands past the end and the
    // loop does not run.
    start = composed + 1;
  } else if (!path.empty() && path[0] == '/') {
    resolved.push_back('/');
    start = 1;
  }
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    // Empty components are dropped, so "a//b" becomes "a/b"; a single trailing slash survives,
    // added after the component before it.
    if (!component.empty()) {
      resolved += MatchComponent(resolved, component);
      if (end < path.size()) resolved += '/';
    }
    start = end + 1;
  }
  return resolved;
}

}  // namespace win32

// An X server of the test's own, and screenshots of it, for checks of real windows.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3d8/child_process.h"

namespace d3d8_test {

using namespace std::chrono_literals;

// A screenshot as 0xFFRRGGBB, row 0 at the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A binary PPM with 8-bit channels, as ImageMagick writes it; empty when it is not one.
inline Image ParsePpm(const std::string& data) {
  Image image;
  int maxValue = 0;
  int headerLength = 0;
  if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &image.width, &image.height, &maxValue,
                  &headerLength) != 3 ||
      maxValue != 255 || image.width <= 0 || image.height <= 0) {
    return {};
  }
  const size_t start = static_cast<size_t>(headerLength) + 1;
  const size_t count = static_cast<size_t>(image.width) * image.height;
  if (data.size() < start + count * 3) return {};
  image.pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const auto* rgb = reinterpret_cast<const uint8_t*>(data.data() + start + i * 3);
    image.pixels[i] = 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
  }
  return image;
}

// An Xvfb with a white root window, on a display number it chooses itself.
class XServer {
 public:
  XServer(int width, int height) : width_(width), height_(height) {}

  // Stopped by SIGTERM so that it removes its lock file and socket.
  ~XServer() { Stop(); }

  // Xvfb servers started at the same moment can settle on one display number, and the one
  // that loses the socket runs on without clients: such a server is stopped and another
  // started until a client reaches it. The server never resets when its last client leaves,
  // so the probe's leaving cannot turn away the client that comes next.
  bool Start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (StartOnce() && Reachable()) return true;
      Stop();
    }
    return false;
  }

  // The environment of a program shown on this server: the real X11 video driver, and
  // no session bus for libdbus to try to start.
  std::vector<std::string> ClientEnvironment() const {
    return EnvironmentWith({{"DISPLAY", display_},
                            {"SDL_VIDEODRIVER", "x11"},
                            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}});
  }

  // Ends the server, with its clients' connections; a test may end it before its time.
  void Stop() {
    if (!server_.Running()) return;
    server_.Signal(SIGTERM);
    server_.Wait();
  }

  Image Screenshot() const {
    ChildProcess import;
    const std::vector<std::string> command = {"import", "-window", "root", "-depth", "8", "ppm:-"};
    if (!import.Start(command, ClientEnvironment())) return {};
    const std::string data = import.ReadAll();
    return import.Wait() == 0 ? ParsePpm(data) : Image{};
  }

 private:
  bool StartOnce() {
    const std::string screen = std::to_string(width_) + "x" + std::to_string(height_) + "x24";
    const std::vector<std::string> command = {
        "Xvfb", "-displayfd", "1", "-screen", "0", screen, "-wr", "-noreset", "-nolisten", "tcp"};
    if (!server_.Start(command, EnvironmentWith({}))) return false;
    const auto number = server_.ReadLine(10s);
    if (!number || number->empty()) return false;
    display_ = ":" + *number;
    return true;
  }

  bool Reachable() const {
    ChildProcess probe;
    if (!probe.Start({"xdotool", "getdisplaygeometry"}, ClientEnvironment())) return false;
    probe.ReadAll();
    return probe.Wait() == 0;
  }

  int width_;
  int height_;
  ChildProcess server_;
  std::string display_;
};

}  // namespace d3d8_test

// Opens the game window and a device through the Direct3D layer, windowed or full
// screen (or full screen, then back to windowed by Reset), and presents the window
// pattern until it is sent SIGTERM or has shown its frame count. Prints "ready" once the
// pattern has been presented a few times in the final mode.
//
//   window_probe windowed|fullscreen|fullscreen-then-windowed [--inverted-gamma] [--frames N]

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/loaded_modules.h"
#include "platform/d3d8/window_pattern.h"
#include "platform/win32/window.h"

namespace {

// Written by the signal handler and polled by the frame loop. A volatile sig_atomic_t is a type a
// handler may portably store to, so the handler does nothing else and the cleanup runs on the
// normal path.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

struct Options {
  bool fullScreen = false;
  bool thenWindowed = false;
  bool invertedGamma = false;
  long frames = 1000;
};

// Returns false for a missing or unknown mode, an unknown option, "--frames" with no value after
// it, and a count below 1. strtol yields 0 for text that is not a number, so "--frames abc" is
// refused by the final test, while "12abc" passes as 12.
bool ParseOptions(int argc, char** argv, Options* options) {
  if (argc < 2) return false;
  if (std::strcmp(argv[1], "fullscreen") == 0) {
    options->fullScreen = true;
  } else if (std::strcmp(argv[1], "fullscreen-then-windowed") == 0) {
    options->fullScreen = true;
    options->thenWindowed = true;
  } else if (std::strcmp(argv[1], "windowed") != 0) {
    return false;
  }
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--inverted-gamma") == 0) {
      options->invertedGamma = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      options->frames = std::strtol(argv[++i], nullptr, 10);
    } else {
      return false;
    }
  }
  return options->frames > 0;
}

D3DPRESENT_PARAMETERS PresentParameters(HWND window, bool fullScreen) {
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = window_pattern::kWidth;
  parameters.BackBufferHeight = window_pattern::kHeight;
  parameters.BackBufferFormat = fullScreen ? D3DFMT_X8R8G8B8 : D3DFMT_UNKNOWN;
  parameters.BackBufferCount = 1;
  // The copy swap effect requires exactly one back buffer, so BackBufferCount has to stay 1 for
  // the windowed mode.
  parameters.SwapEffect = fullScreen ? D3DSWAPEFFECT_FLIP : D3DSWAPEFFECT_COPY;
  parameters.hDeviceWindow = window;
  parameters.Windowed = fullScreen ? FALSE : TRUE;
  // DrawPattern clears the depth buffer along with the colour, which needs a depth surface on the
  // device.
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D16;
  return parameters;
}

void SetInvertingRamp(IDirect3DDevice8* device) {
  D3DGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) {
    // Multiplying by 257 spreads an 8-bit level over the 16-bit ramp: entry 0 becomes 65535, entry
    // 1 becomes 65278 (0xFEFE) and entry 255 becomes 0. A channel value v is thus shown as 255 -
    // v, which is what window_pattern::Inverted computes.
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>((255 - i) * 257);
  }
  device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
}

// The member order has to match the D3DFVF_XYZRHW | D3DFVF_DIFFUSE format set in DrawPattern: four
// floats, then the packed colour.
struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
};

// Covers pixels left..right-1 x top..bottom-1 under the rule that pixel centres lie on
// whole coordinates.
void DrawRectangle(IDirect3DDevice8* device, int left, int top, int right, int bottom,
                   D3DCOLOR color) {
  // With left 1 and right 400 the edges lie at 0.5 and 399.5, so the centres 1 to 399 are covered.
  // The neighbour starting at 400 shares the edge 399.5, leaving neither gap nor overlap.
  const float l = left - 0.5f, t = top - 0.5f, r = right - 0.5f, b = bottom - 0.5f;
  // The corners run clockwise on screen, so the default culling of counterclockwise faces keeps
  // both triangles. Depth 0.5 lies in front of the cleared 1.0.
  const ScreenVertex quad[4] = {{l, t, 0.5f, 1, color},
                                {r, t, 0.5f, 1, color},
                                {r, b, 0.5f, 1, color},
                                {l, b, 0.5f, 1, color}};
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
}

// The border is the cleared colour; the quadrants are drawn inside it.
HRESULT DrawPattern(IDirect3DDevice8* device) {
  using namespace window_pattern;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBorder, 1.0f, 0);
  device->BeginScene();
  // Set again for each frame because Reset discards the device's state.
  device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  const int midX = kWidth / 2, midY = kHeight / 2;
  DrawRectangle(device, 1, 1, midX, midY, kTopLeft);
  DrawRectangle(device, midX, 1, kWidth - 1, midY, kTopRight);
  DrawRectangle(device, 1, midY, midX, kHeight - 1, kBottomLeft);
  DrawRectangle(device, midX, midY, kWidth - 1, kHeight - 1, kBottomRight);
  device->EndScene();
  return device->Present(nullptr, nullptr, nullptr, nullptr);
}

// Presents until stopped; false when the device fails.
bool PresentFrames(IDirect3DDevice8* device, HWND window, const Options& options) {
  constexpr long kFramesPerMode = 5;
  // 5 frames in a single mode, 10 when switching: frames 0 to 4 are full screen and 5 to 9
  // windowed. A smaller --frames count ends the run without "ready" being printed.
  const long readyAfter = kFramesPerMode * (options.thenWindowed ? 2 : 1);
  for (long frame = 0; frame < options.frames && !stopRequested; ++frame) {
    if (options.thenWindowed && frame == kFramesPerMode) {
      D3DPRESENT_PARAMETERS windowed = PresentParameters(window, false);
      if (FAILED(device->Reset(&windowed))) {
        std::fprintf(stderr, "window probe: Reset failed\n");
        return false;
      }
    }
    if (FAILED(DrawPattern(device))) {
      std::fprintf(stderr, "window probe: Present failed\n");
      return false;
    }
    if (frame + 1 == readyAfter) {
      std::printf("ready\n");
      // Output to a pipe is buffered, so without the flush a waiting parent would not see the line
      // until the probe exits.
      std::fflush(stdout);
    }
    // With the default of 1000 frames these pauses alone keep the window up for at least 16
    // seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return true;
}

// Returns 0 when the frame loop ends by count or by signal, and 1 when the window, the device or a
// frame fails. Teardown goes in reverse order of creation: device, Direct3D object, window.
int Run(const Options& options) {
  HWND window =
      win32::CreateGameWindow("window probe", window_pattern::kWidth, window_pattern::kHeight);
  if (!window) return 1;
  d3d8_test::KeepLoadedModulesLoaded();
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  IDirect3DDevice8* device = nullptr;
  D3DPRESENT_PARAMETERS parameters = PresentParameters(window, options.fullScreen);
  bool presented = false;
  if (d3d && d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                               &device) == D3D_OK) {
    if (options.invertedGamma) SetInvertingRamp(device);
    presented = PresentFrames(device, window, options);
    device->Release();
  } else {
    std::fprintf(stderr, "window probe: no device\n");
  }
  if (d3d) d3d->Release();
  win32::DestroyGameWindow(window);
  return presented ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: window_probe windowed|fullscreen|fullscreen-then-windowed "
                 "[--inverted-gamma] [--frames N]\n");
    return 2;
  }
  // Installed before the window opens, so a SIGTERM during set-up does not kill the process: the
  // loop then shows no frame and the probe exits with 0 after its cleanup.
  std::signal(SIGTERM, RequestStop);
  return Run(options);
}

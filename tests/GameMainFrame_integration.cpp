// The program's frame with its window (SDL's offscreen driver) and its device: messages
// through the window procedure, the display device and the teardown.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameState.h"
#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_TriggerServer.h"
#include "TeardownLines.h"
#include "TestLog.h"
#include "ZR_Application.h"
#include "ZR_GameMainFrame.h"
#include "ZR_GameMainFrame_Child.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveWriter.h"

namespace {

// The switch back from full screen is expected to restore this style, with WS_VISIBLE added.
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Gives every test a frame with a visible window but no device; tests that need one call
// CreateDirect3D themselves. No servers are made either, so a test creates just those it uses and
// hands them to the frame.
class FrameWithWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameState();
    frame_ = std::make_unique<CZR_GameMainFrame_Child>(&application_);
    application_.m_pFrame = frame_.get();
    // A failure here skips the test's body, which could do nothing without a window. TearDown
    // still runs.
    ASSERT_TRUE(frame_->CreateAppWindow("Frame test", 800, kWindowStyle, 0, 0, 600));
    ShowWindow(frame_->m_hWnd, SW_SHOWNORMAL);
  }

  void TearDown() override {
    // Read before the frame is deleted. After the test that closes the window this handle is
    // already null.
    HWND window = frame_->m_hWnd;
    frame_.reset();
    ReleaseDisplayObjects();
    DestroyWindow(window);
    UnregisterClassA("Frame test");
    // Takes out the messages that destroying the window leaves in the queue, so the next test does
    // not receive them.
    Dispatch();
    ResetFrameState();
  }

  // Returns false once the quit message has been met, true otherwise.
  static bool Dispatch() { return DispatchWaitingMessages(); }

  HWND Window() const { return frame_->m_hWnd; }

  // Declared before the frame and so destroyed after it: the files last as long as anything that
  // may have them open.
  fixtures::ScratchDirectory folder_;
  CZR_Application application_;
  std::unique_ptr<CZR_GameMainFrame> frame_;
};

TEST_F(FrameWithWindow, TheWindowProcedureReachesTheFrame) {
  EXPECT_EQ(frame_->m_bWindowCreated, 1);
  EXPECT_STREQ(frame_->m_pClassName, "Frame test");
  frame_->m_nGameMode = 1;
  GlobalThumbnailTaken = 1;

  // The simulated input only queues messages. Nothing reaches the frame until Dispatch, so the
  // whole sequence arrives in this order.
  win32::SimulateText(Window(), "ж");
  win32::SimulateKey(Window(), 'P', true);
  win32::SimulateKey(Window(), 'P', false);
  // The last argument marks the key as extended, which on a keyboard is the Enter of the numeric
  // pad.
  win32::SimulateKey(Window(), VK_RETURN, true, true);
  win32::SimulateKey(Window(), VK_RETURN, false, true);
  ASSERT_TRUE(Dispatch());
  EXPECT_EQ(frame_->m_bPaused, 1) << "P opened the game menu";
  EXPECT_EQ(frame_->m_bCharReady, 1);
  // The frame keeps one character, so Enter's 13 has replaced the letters sent before it.
  EXPECT_EQ(frame_->m_nChar, 13) << "Enter's character came last";
  EXPECT_EQ(frame_->m_nLastKeyUp, VK_RETURN);
  // Bit 24 of a key message's lParam, the extended-key flag, kept in its place and not shifted
  // down: 1 << 24 = 0x1000000.
  EXPECT_EQ(frame_->m_nKeyExtended, 0x1000000);

  win32::SimulateMouseButton(Window(), 1, true, 100, 200);
  // Dispatched before the release is sent, because the capture can only be seen while the button
  // is down.
  ASSERT_TRUE(Dispatch());
  EXPECT_EQ(GetCapture(), Window()) << "a press captures the mouse";
  win32::SimulateMouseMove(Window(), 150, 250);
  win32::SimulateMouseButton(Window(), 1, false, 160, 260);
  ASSERT_TRUE(Dispatch());
  EXPECT_EQ(GetCapture(), nullptr);
  // Entry 0 follows the pointer and entry 1 keeps where the button went down. Entry 3 keeps where
  // it came up. Entry 0 reads 160 and not the 150 of the move, so the release updates it as well.
  const POINT* at = frame_->m_MousePositions;
  EXPECT_EQ(at[0].x, 160);
  EXPECT_EQ(at[1].x, 100);
  EXPECT_EQ(at[1].y, 200);
  EXPECT_EQ(at[3].y, 260);
  EXPECT_EQ(frame_->m_nMouseFlags, 0);
}

TEST_F(FrameWithWindow, FocusActivatesTheApplicationAndAltNeverOpensTheSystemMenu) {
  win32::SimulateFocus(Window(), true);
  ASSERT_TRUE(Dispatch());
  // Sets up the missed activation by hand: the window has the focus while both flags say the
  // application is inactive.
  GlobalDeactivated = 1;
  application_.m_bActive = 0;
  // Any message to the active window completes a missed activation.
  SendMessageA(Window(), WM_NULL, 0, 0);
  EXPECT_EQ(GlobalDeactivated, 0);
  EXPECT_EQ(application_.m_bActive, 1);
  // 0 means the command was handled. Passed on to the default procedure, it would open the system
  // menu and hold up the game loop.
  EXPECT_EQ(SendMessageA(Window(), WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
}

TEST_F(FrameWithWindow, TheCursorShowsOverTheFrameAndHidesOverTheGame) {
  // The display count belongs to the system and may start at any value, so the test compares
  // against what it found.
  const int cursor = CursorCount();
  win32::SimulatePointerLeaving(Window());
  ASSERT_TRUE(Dispatch());
  EXPECT_EQ(GlobalCursorShownOverFrame, 1);
  // Exactly one step up. The count rises with each show call, so showing the cursor again on every
  // message would need as many hides to undo.
  EXPECT_EQ(CursorCount(), cursor + 1);
  win32::SimulateMouseMove(Window(), 1, 1);
  ASSERT_TRUE(Dispatch());
  EXPECT_EQ(GlobalCursorShownOverFrame, 0);
  EXPECT_EQ(CursorCount(), cursor);
}

TEST_F(FrameWithWindow, ClosingTheWindowEndsTheLoop) {
  win32::SimulateCloseRequest(Window());
  EXPECT_FALSE(Dispatch()) << "the quit message came";
  // The frame must forget a destroyed window, or later calls would use a dead handle.
  EXPECT_EQ(frame_->m_hWnd, nullptr);
  EXPECT_EQ(frame_->m_bWindowCreated, 0);
}

TEST_F(FrameWithWindow, DuringTheTeardownMessagesPassTheFrameBy) {
  GlobalTeardown = 1;
  win32::SimulateText(Window(), "x");
  // The message is still taken from the queue and dispatched; only the frame's handling of it is
  // skipped.
  ASSERT_TRUE(Dispatch());
  EXPECT_EQ(frame_->m_bCharReady, 0);
}

// ---------------------------------------------------------------------------------------
// The display device.

// A Direct3D object that refuses devices with a D24S8 depth buffer and passes everything
// else to ours, recording the devices asked for.
class D24S8Refusal : public IDirect3D8 {
 public:
  // One entry for each CreateDevice call, in call order, so a test can read both the number of
  // attempts and what changed between them.
  struct Asked {
    DWORD behaviour;
    D3DFORMAT depth;
    BOOL windowed;
  };
  std::vector<Asked> asked;

  D24S8Refusal() : real_(Direct3DCreate8(D3D_SDK_VERSION)) {}
  ULONG AddRef() override { return ++references_; }
  // The count is copied to a local because no member may be read once the object has deleted
  // itself.
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      real_->Release();
      delete this;
    }
    return left;
  }
  UINT GetAdapterCount() override { return real_->GetAdapterCount(); }
  HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* m) override { return real_->GetAdapterDisplayMode(a, m); }
  UINT GetAdapterModeCount(UINT a) override { return real_->GetAdapterModeCount(a); }
  HRESULT EnumAdapterModes(UINT a, UINT i, D3DDISPLAYMODE* m) override { return real_->EnumAdapterModes(a, i, m); }
  HRESULT CheckDeviceType(UINT a, D3DDEVTYPE t, D3DFORMAT d, D3DFORMAT b, BOOL w) override {
    return real_->CheckDeviceType(a, t, d, b, w);
  }
  HRESULT CheckDeviceFormat(UINT a, D3DDEVTYPE t, D3DFORMAT d, DWORD u, D3DRESOURCETYPE r, D3DFORMAT f) override {
    return real_->CheckDeviceFormat(a, t, d, u, r, f);
  }
  HRESULT GetDeviceCaps(UINT a, D3DDEVTYPE t, D3DCAPS8* c) override { return real_->GetDeviceCaps(a, t, c); }
  HRESULT CreateDevice(UINT a, D3DDEVTYPE t, HWND w, DWORD behaviour, D3DPRESENT_PARAMETERS* p,
                       IDirect3DDevice8** device) override {
    // Recorded before the refusal, so failed attempts are listed as well.
    asked.push_back({behaviour, p->AutoDepthStencilFormat, p->Windowed});
    if (p->AutoDepthStencilFormat == D3DFMT_D24S8) return D3DERR_NOTAVAILABLE;
    return real_->CreateDevice(a, t, w, behaviour, p, device);
  }

 private:
  // Private, so the object can only live on the heap and only Release can end it.
  ~D24S8Refusal() override = default;
  IDirect3D8* real_;
  // Starts at 1 for the creator, as COM objects do, so one Release without any AddRef destroys it.
  ULONG references_ = 1;
};

TEST_F(FrameWithWindow, DeviceCreationFillsTheFrameAndBothParameterSets) {
  TestLog log(folder_);
  ASSERT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
  EXPECT_EQ(frame_->m_pDevice, GlobalDevice);
  ASSERT_NE(frame_->m_pSprite, nullptr);
  EXPECT_EQ(frame_->m_pSprite, GlobalSprite);
  EXPECT_EQ(frame_->m_PlainTextureFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(frame_->m_AlphaTextureFormat, D3DFMT_A4R4G4B4);
  EXPECT_EQ(frame_->m_nPictureWidth, 800);
  EXPECT_EQ(frame_->m_nPictureHeight, 600);

  const D3DPRESENT_PARAMETERS& windowed = frame_->m_WindowedParameters;
  const D3DPRESENT_PARAMETERS& full = frame_->m_FullScreenParameters;
  D3DDISPLAYMODE desktop;
  ASSERT_EQ(GlobalDirect3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
  // In a window Direct3D 8 needs a back buffer of the desktop's format. Full screen is free to
  // choose its own from the adapter's modes.
  EXPECT_EQ(windowed.BackBufferFormat, desktop.Format);
  EXPECT_EQ(GlobalBackBufferFormat, desktop.Format);
  EXPECT_EQ(full.BackBufferFormat, D3DFMT_R5G6B5) << "our adapter's first 800 x 600 mode";
  EXPECT_EQ(windowed.SwapEffect, D3DSWAPEFFECT_COPY);
  EXPECT_EQ(full.SwapEffect, D3DSWAPEFFECT_FLIP);
  // Direct3D 8 accepts only the default interval, 0, for a windowed device; waiting for the
  // vertical blank can be asked for in full screen alone.
  EXPECT_EQ(windowed.FullScreen_PresentationInterval, 0u);
  EXPECT_EQ(full.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_ONE);
  // What both sets must agree on, so that a switch changes neither the picture's size nor its
  // depth buffer.
  for (const D3DPRESENT_PARAMETERS* p : {&windowed, &full}) {
    EXPECT_EQ(p->BackBufferWidth, 800u);
    EXPECT_EQ(p->BackBufferHeight, 600u);
    EXPECT_EQ(p->BackBufferCount, 1u);
    EXPECT_EQ(p->hDeviceWindow, Window());
    EXPECT_TRUE(p->EnableAutoDepthStencil);
    EXPECT_EQ(p->AutoDepthStencilFormat, D3DFMT_D24S8);
  }
  EXPECT_TRUE(windowed.Windowed);
  EXPECT_FALSE(full.Windowed);

  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(GlobalDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The top byte is masked off because its content does not matter for the colour.
  EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[0] & 0xFFFFFF, 0u) << "cleared to black";
  backBuffer->UnlockRect();
  // GetBackBuffer added a reference. A back buffer still held would make a later Reset of the
  // device fail.
  backBuffer->Release();

  const std::vector<std::string> lines = log.NewLines();
  const std::vector<std::string> expected = {
      "CDF: FF = 800X600 D3DFMT_R5G6B5 BBF=D3DFMT_R5G6B5",
      "TTF: D3DFMT_A4R4G4B4FS_PI=D3DPRESENT_INTERVAL_ONE",
  };
  // Guards the step back of two lines below, which needs at least two to be there.
  ASSERT_GE(lines.size(), 2u);
  // Only the last two lines are compared, as creating the device may log others before them.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), expected);
}

TEST_F(FrameWithWindow, ADirectXOlderThan8EndsBeforeAnyDirect3DObject) {
  bool created = false;
  // A DisplayPlatform starts out with working functions, and a test replaces just the ones it
  // wants to fake.
  DisplayPlatform old;
  old.probeVersion = [] { return 0x700; };
  // Never expected to run. If it does, the flag records it, and the null return keeps a real
  // object from being made.
  old.createDirect3D = [&created]() -> IDirect3D8* {
    created = true;
    return nullptr;
  };
  try {
    CreateDirect3D(frame_.get(), old);
    ADD_FAILURE() << "no exception";
  } catch (const CZR_FatalExeption& e) {
    EXPECT_TRUE(e.IsDirectXTooOld());
    EXPECT_FALSE(e.IsDriverError());
    EXPECT_FALSE(e.IsApplicationError());
    // This error carries a flag and no text, unlike the driver error in the next test.
    EXPECT_FALSE(e.Message().has_value());
    EXPECT_FALSE(e.UserMessage().has_value());
  }
  EXPECT_FALSE(created);
  EXPECT_EQ(frame_->m_pDevice, nullptr);
}

TEST_F(FrameWithWindow, WithoutDirect3DTheDriverErrorEndsTheStart) {
  DisplayPlatform none;
  // The version probe keeps its default, so the start gets past the version check and fails at the
  // object itself.
  none.createDirect3D = []() -> IDirect3D8* { return nullptr; };
  try {
    CreateDirect3D(frame_.get(), none);
    ADD_FAILURE() << "no exception";
  } catch (const CZR_FatalExeption& e) {
    EXPECT_TRUE(e.IsDriverError());
    EXPECT_EQ(e.Message().value_or(""), "Can't create and initialize Direct3D");
    EXPECT_EQ(e.UserMessage().value_or(""), "Unable to initialize DirectX drivers.");
    EXPECT_EQ(e.File().value_or(""), "ZR_GameMainFrame.cpp");
  }
}

TEST_F(FrameWithWindow, ARefusedD24S8GivesWayToD16InBothSets) {
  // A raw pointer without a reference of its own: the display code holds the object, so its list
  // has to be read before TearDown releases the display objects.
  auto* refusal = new D24S8Refusal;
  DisplayPlatform platform;
  platform.createDirect3D = [refusal] { return refusal; };
  ASSERT_EQ(CreateDirect3D(frame_.get(), platform), D3D_OK);
  ASSERT_EQ(refusal->asked.size(), 2u);
  // Software vertex processing (0x20) together with the multithreaded (0x04) and FPU-preserve
  // (0x02) flags.
  constexpr DWORD kSoftware = 0x26;
  EXPECT_EQ(refusal->asked[0].behaviour, kSoftware);
  EXPECT_EQ(refusal->asked[0].depth, D3DFMT_D24S8);
  EXPECT_TRUE(refusal->asked[0].windowed);
  EXPECT_EQ(refusal->asked[1].behaviour, kSoftware);
  EXPECT_EQ(refusal->asked[1].depth, D3DFMT_D16);
  // Only a windowed device was made, yet the full-screen set changes too. Otherwise the next
  // switch would ask for the refused format again.
  EXPECT_EQ(frame_->m_WindowedParameters.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(frame_->m_FullScreenParameters.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_NE(frame_->m_pDevice, nullptr);
}

TEST_F(FrameWithWindow, AFullScreenDeviceIsAskedForWithHardwareVertexProcessingFirst) {
  TestLog log(folder_);
  // Set before the device is created, since this flag decides which parameter set is used.
  frame_->m_bWindowed = 0;
  auto* refusal = new D24S8Refusal;
  DisplayPlatform platform;
  platform.createDirect3D = [refusal] { return refusal; };
  ASSERT_EQ(CreateDirect3D(frame_.get(), platform), D3D_OK);
  ASSERT_EQ(refusal->asked.size(), 2u);
  // 0x46 is the hardware flag 0x40 with the same 0x04 and 0x02 as in 0x26. The refusing object
  // turns down D24S8, so the second attempt, which succeeds, has changed the depth format as well
  // as the vertex processing.
  EXPECT_EQ(refusal->asked[0].behaviour, 0x46u);
  EXPECT_FALSE(refusal->asked[0].windowed);
  EXPECT_EQ(refusal->asked[1].behaviour, 0x26u);
  const std::vector<std::string> lines = log.NewLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"ATC 3DDevice: Result=D3DERR_NOTAVAILABLE", "STC 3DDevice: Result=D3D_OK"}));
}

TEST_F(FrameWithWindow, WithoutAFullScreenFormatTheSwitchFails) {
  ASSERT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
  // An unknown back buffer format is not valid for full screen, so every attempt to Reset the
  // device fails whatever depth format goes with it.
  frame_->m_FullScreenParameters.BackBufferFormat = D3DFMT_UNKNOWN;
  try {
    frame_->SetFullScreen();
    ADD_FAILURE() << "no exception";
  } catch (const CZR_FatalExeption& e) {
    EXPECT_TRUE(e.IsDriverError());
    EXPECT_EQ(e.Message().value_or(""), "Can't set full screen");
  }
  // The fallback writes D16 into both sets and does not put D24S8 back when that attempt fails
  // too.
  EXPECT_EQ(frame_->m_WindowedParameters.AutoDepthStencilFormat, D3DFMT_D16) << "D16 was tried too";
}

// The frame's objects made on the device, held once more by the test so that it can tell
// whether the frame let go of them. A texture's level surface shares the texture's count.
struct HeldObjects {
  // Takes what the frame and the record hold at this moment. It has to be built before a reset,
  // because both then point at new objects.
  explicit HeldObjects(const CZR_GameMainFrame& frame, const DynamicTexture& record)
      : objects{frame.m_pSprite, record.texture, record.renderToSurface} {
    for (IUnknown* object : objects) object->AddRef();
  }
  std::vector<IUnknown*> objects;
};

TEST_F(FrameWithWindow, EveryResetMakesTheSpriteAndTheRenderTargetsAnew) {
  ASSERT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
  auto* record = new DynamicTexture;
  record->width = 128;
  record->height = 128;
  frame_->m_pDynamicTextures->Add(record);
  ASSERT_EQ(frame_->CreateDynamicTextures(), D3D_OK);
  ASSERT_NE(record->renderToSurface, nullptr);
  frame_->m_pDInput = new CZR_DirectInput;
  // Differs from the 7, 8 sent as a mouse message below, so the test can tell which of the two
  // sources GetMousePosition used.
  frame_->m_pDInput->m_CursorX = 123;
  frame_->m_pDInput->m_CursorY = 456;
  frame_->m_pInputManager = new CZR_InputManager(*frame_);
  frame_->OnMouseMove(0, 7, 8);
  // Gives the camera known values, from which the expected view matrix is worked out again after
  // each switch.
  frame_->m_Camera.eye[1] = 120.0f;
  frame_->m_Camera.target[0] = 80.0f;

  // Full screen comes first because the frame starts in a window; the second pass then covers the
  // way back.
  for (const bool toFullScreen : {true, false}) {
    const HeldObjects before(*frame_, *record);
    if (toFullScreen) {
      // The two directions report failure differently: SetFullScreen throws, while SetWindowed
      // returns a result code.
      frame_->SetFullScreen();
    } else {
      ASSERT_EQ(frame_->SetWindowed(), D3D_OK);
    }
    EXPECT_EQ(frame_->m_bWindowed, toFullScreen ? 0 : 1);
    EXPECT_EQ(GetWindowLongPtrA(Window(), GWL_STYLE),
              LONG_PTR{toFullScreen ? WS_POPUP | WS_VISIBLE : WS_VISIBLE | kWindowStyle});
    // Each object's last reference is now the test's own.
    for (IUnknown* object : before.objects) EXPECT_EQ(object->Release(), 0u) << toFullScreen;
    EXPECT_NE(frame_->m_pSprite, nullptr);
    EXPECT_EQ(frame_->m_pSprite, GlobalSprite);
    EXPECT_NE(record->texture, nullptr);
    EXPECT_NE(record->surface, nullptr);
    EXPECT_NE(record->renderToSurface, nullptr);
    BOOL lightOn = FALSE;
    GlobalDevice->GetLightEnable(0, &lightOn);
    EXPECT_TRUE(lightOn) << "the lights are set again after the Reset";
    D3DMATRIX view;
    GlobalDevice->GetTransform(D3DTS_VIEW, &view);
    const FrameCamera& c = frame_->m_Camera;
    const D3DXVECTOR3 eye(c.eye[0], c.eye[1], c.eye[2]), at(c.target[0], c.target[1], c.target[2]),
        up(c.up[0], c.up[1], c.up[2]);
    D3DXMATRIX expected;
    D3DXMatrixLookAtRH(&expected, &eye, &at, &up);
    // Compared bit for bit, which works because the same function is given the same floats. A
    // camera set up with other arithmetic could fail here while looking right.
    EXPECT_EQ(std::memcmp(&view, &expected, sizeof view), 0) << "and the level's camera";
    // The mouse follows DirectInput's cursor in full screen, the messages when windowed.
    const POINT mouse = frame_->m_pInputManager->GetMousePosition();
    EXPECT_EQ(mouse.x, toFullScreen ? 123 : 7);
    EXPECT_EQ(mouse.y, toFullScreen ? 456 : 8);
  }
}

TEST_F(FrameWithWindow, RestoringTheDeviceSwapsTheFullScreenFormatWithoutAReset) {
  ASSERT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
  ID3DXSprite* before = frame_->m_pSprite;
  frame_->RestoreDevice();
  EXPECT_EQ(frame_->m_pSprite, before) << "nothing happens while windowed";
  // Only the flag changes, the device itself stays windowed. That is enough to send RestoreDevice
  // down its full-screen path.
  frame_->m_bWindowed = 0;
  frame_->RestoreDevice();
  // Each call swaps the format for the other one, so the second call brings back R5G6B5.
  EXPECT_EQ(frame_->m_FullScreenParameters.BackBufferFormat, D3DFMT_X8R8G8B8);
  frame_->RestoreDevice();
  EXPECT_EQ(frame_->m_FullScreenParameters.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_NE(frame_->m_pSprite, nullptr);
}

TEST_F(FrameWithWindow, TheCameraProjectsWithAThreeQuartersHeight) {
  ASSERT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
  D3DMATRIX projection;
  frame_->SetCamera(0, 0, 300, 0, 0, 0, 0, 1, 0, 0.9f, true, 1.0f, 500000.0f);
  GlobalDevice->GetTransform(D3DTS_PROJECTION, &projection);
  // A right-handed perspective matrix holds 2 near / width and 2 near / height.
  EXPECT_NEAR(2.0f / projection.m[0][0], 0.9661f, 1e-4f);
  EXPECT_NEAR(2.0f / projection.m[1][1], 0.7246f, 1e-4f);
  // With perspective off the same argument is the width itself: 100 wide gives 75 high.
  frame_->SetCamera(0, 0, 300, 0, 0, 0, 0, 1, 0, 100.0f, false, 1.0f, 500000.0f);
  GlobalDevice->GetTransform(D3DTS_PROJECTION, &projection);
  EXPECT_FLOAT_EQ(2.0f / projection.m[0][0], 100.0f);
  EXPECT_FLOAT_EQ(2.0f / projection.m[1][1], 75.0f);
  // This element is 1 in an orthographic matrix and 0 in a perspective one, so it tells the two
  // apart.
  EXPECT_FLOAT_EQ(projection.m[3][3], 1.0f) << "orthographic";

  D3DMATRIX view;
  GlobalDevice->GetTransform(D3DTS_VIEW, &view);
  // A right-handed view looks down its negative z axis, so a target 300 ahead of the eye has z =
  // -300.
  EXPECT_FLOAT_EQ(view.m[3][2], -300.0f) << "the eye 300 in front of the origin";
}

TEST_F(FrameWithWindow, TheLightsAndStatesOfThePlayingField) {
  ASSERT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
  frame_->SetupLights();
  D3DLIGHT8 light{};
  ASSERT_EQ(GlobalDevice->GetLight(0, &light), D3D_OK);
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(light.Diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(light.Specular.b, 1.0f);
  // The light adds no ambient part of its own; the full white ambient is the render state checked
  // below.
  EXPECT_FLOAT_EQ(light.Ambient.g, 0.0f);
  // The direction is stored as given and not scaled to length 1, so the raw component can be
  // compared.
  EXPECT_FLOAT_EQ(light.Direction.y, -567.43f);
  struct State {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } states[] = {{D3DRS_LIGHTING, TRUE},
                {D3DRS_AMBIENT, 0xFFFFFFFF},
                {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
                {D3DRS_ALPHABLENDENABLE, FALSE}};
  for (const State& s : states) {
    DWORD value = 0;
    GlobalDevice->GetRenderState(s.state, &value);
    EXPECT_EQ(value, s.value) << s.state;
  }
  DWORD value = 0;
  GlobalDevice->GetTextureStageState(0, D3DTSS_ALPHAARG2, &value);
  // The second alpha argument is the result of the stage before. At stage 0 there is none, and
  // Direct3D uses the diffuse colour instead.
  EXPECT_EQ(value, D3DTA_CURRENT);
  GlobalDevice->GetTextureStageState(0, D3DTSS_MINFILTER, &value);
  EXPECT_EQ(value, D3DTEXF_LINEAR);
}

// ---------------------------------------------------------------------------------------
// The teardown.

TEST_F(FrameWithWindow, TheTeardownDeletesTheMembersInOrderAndLogsEach) {
  // Fills the frame with one of each thing the teardown has to delete, so the pass through
  // ReleaseLevel meets real objects as well as null pointers.
  formats::ArchiveWriter writer;
  writer.Group("Texts", 4, "Txt");
  writer.Entry("Str_Stored.msg", {1, 2, 3});
  // A loose entry lies in a file of its own beside the archive, yet the name server still finds it
  // by name.
  writer.Loose("Str_Loose.msg", {4, 5, 6});
  writer.WriteArchive(folder_.path());
  writer.WriteLooseFiles(folder_.path());
  // Made with new and never deleted here: the frame owns its servers, and ReleaseLevel deletes
  // them. The same holds for those below.
  auto* names = new CZR_NameServer;
  // The archive has to be opened before the IO manager is made, which takes both the open file and
  // the names read from it.
  GlobalResourceFile = OpenResourceArchive(folder_.path().string(), *names);
  frame_->m_pNameServer = names;
  frame_->m_pIOManager = new CZR_IOManager(GlobalResourceFile, names, frame_.get());
  frame_->m_pResourceServer = new CZR_ResourceServer(frame_.get(), nullptr, 1049);
  frame_->m_pFontServer = new CZR_FontServer(frame_.get());
  frame_->m_pTriggerServer = new CZR_TriggerServer(frame_.get());
  // A loose file left open: the block stream closes it after the IO manager is gone.
  ASSERT_TRUE(frame_->m_pResourceServer->OpenStream(names->IdByName("Str_Loose.msg")));
  ASSERT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
  // Two records, so that emptying the list has to get past its first entry.
  for (int i = 0; i < 2; ++i) {
    auto* record = new DynamicTexture;
    record->width = record->height = 128;
    frame_->m_pDynamicTextures->Add(record);
  }
  ASSERT_EQ(frame_->CreateDynamicTextures(), D3D_OK);
  // Heap copies and not literals, because the strings go over to the frame's lists and the test
  // does not free them.
  frame_->m_pPlayerNames->Add(strdup("Player"));
  frame_->V_Container_ListBox->Add(strdup("Entry"));

  TestLog log(folder_);
  // Drops the lines logged so far, so that those of the teardown can be compared as a whole.
  log.NewLines();
  frame_->ReleaseLevel();
  EXPECT_EQ(log.NewLines(), kTeardownLines);
  // From here on the window procedure keeps messages away from the frame, whose members are gone.
  EXPECT_EQ(GlobalTeardown, 1);
  EXPECT_EQ(GlobalResourceFile, nullptr);
  EXPECT_EQ(frame_->m_pDevice, nullptr);
  EXPECT_EQ(frame_->m_pSprite, nullptr);
  EXPECT_EQ(frame_->m_pNameServer, nullptr);
  EXPECT_EQ(frame_->m_pFontServer, nullptr);
  EXPECT_EQ(frame_->m_pTriggerServer, nullptr);
  EXPECT_EQ(frame_->BallList, nullptr);
  EXPECT_EQ(frame_->V_EditBox, nullptr);

  // A second run, as the base class's teardown would be, finds nothing left to delete.
  frame_->ReleaseLevel();
  // The steps are logged again even though the pointers are null by now, so the number of lines
  // stays the same while nothing is deleted twice.
  EXPECT_EQ(log.NewLines().size(), kTeardownLines.size());
}

TEST_F(FrameWithWindow, ARecordOutsideTheListIsLeftAlone) {
  // On the stack on purpose: deleting it would be an error, so the function must look the record
  // up in the list before it frees anything.
  DynamicTexture outside;
  auto* inside = new DynamicTexture;
  frame_->m_pDynamicTextures->Add(inside);
  RemoveDynamicTexture(frame_.get(), &outside);
  EXPECT_EQ(frame_->m_pDynamicTextures->m_nCount, 1);
  // This record came from new and is in the list, so removing it also takes over its deletion; the
  // test must not touch it afterwards.
  RemoveDynamicTexture(frame_.get(), inside);
  EXPECT_EQ(frame_->m_pDynamicTextures->m_nCount, 0);
}

}  // namespace

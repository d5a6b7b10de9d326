// The adapter's answers, the device's life (reset, loss, presentation, gamma) and how it
// meets bad calls.
#include <string>

#include "platform/d3d8/device_fixture.h"

namespace d3d8_test {
namespace {

class DeviceLifeTest : public DeviceTest {};

// The search resumes one character after a match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(DeviceLifeTest, AdapterOffersTheModesAndFormatsTheGameChoosesFrom) {
  ASSERT_EQ(d3d_->GetAdapterModeCount(D3DADAPTER_DEFAULT), 2u);
  D3DDISPLAYMODE mode;
  ASSERT_EQ(d3d_->EnumAdapterModes(D3DADAPTER_DEFAULT, 0, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 800u);
  EXPECT_EQ(mode.Height, 600u);
  EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
  // Modes are numbered from 0, so with two of them index 2 is the first one out of range.
  EXPECT_EQ(d3d_->EnumAdapterModes(D3DADAPTER_DEFAULT, 2, &mode), D3DERR_INVALIDCALL);
  ASSERT_EQ(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);

  EXPECT_EQ(d3d_->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
  EXPECT_EQ(d3d_->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, FALSE),
            D3DERR_NOTAVAILABLE);
  struct FormatCheck {
    DWORD usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    HRESULT expected;
  };
  // X4R4G4B4 is refused as a texture although A4R4G4B4 is accepted, and D32 is refused as depth
  // although D16 is accepted.
  const FormatCheck checks[] = {
      {0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4, D3D_OK},
      {0, D3DRTYPE_TEXTURE, D3DFMT_A8R3G3B2, D3D_OK},
      {0, D3DRTYPE_TEXTURE, D3DFMT_X4R4G4B4, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32, D3DERR_NOTAVAILABLE},
  };
  for (const FormatCheck& check : checks) {
    // The checks share this one line, so the format number is printed to tell which of them
    // failed.
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, check.usage, check.type,
                                      check.format),
              check.expected)
        << check.format;
  }
  D3DCAPS8 caps;
  ASSERT_EQ(device_->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.MaxVertexBlendMatrices, 4u);
  EXPECT_TRUE(caps.PresentationIntervals & D3DPRESENT_INTERVAL_ONE);
}

TEST_F(DeviceLifeTest, ResetSwitchesBetweenFullScreenAndWindowed) {
  D3DPRESENT_PARAMETERS fullScreen = windowed_device::PresentParameters(window_);
  fullScreen.Windowed = FALSE;
  fullScreen.SwapEffect = D3DSWAPEFFECT_FLIP;
  fullScreen.BackBufferFormat = D3DFMT_UNKNOWN;
  fullScreen.AutoDepthStencilFormat = D3DFMT_D16;
  // Full screen needs a definite back buffer format, so D3DFMT_UNKNOWN is refused. The device must
  // survive the refusal, because the next Reset uses the same structure with just the format
  // filled in.
  EXPECT_EQ(device_->Reset(&fullScreen), D3DERR_INVALIDCALL);
  fullScreen.BackBufferFormat = D3DFMT_R5G6B5;
  ASSERT_EQ(device_->Reset(&fullScreen), D3D_OK);
  EXPECT_TRUE(win32::IsWindowFullScreen(window_));
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc;
  back->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(desc.Width, 800u);
  // The back buffer reads back in its own format.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Pure green in R5G6B5 sets the six green bits, 5 to 10: 63 << 5 is 0x07E0.
  EXPECT_EQ(*static_cast<const uint16_t*>(locked.pBits), 0x07E0);
  back->UnlockRect();
  // The reference to the back buffer has to go before the next Reset, which replaces that buffer.
  back->Release();
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  D3DPRESENT_PARAMETERS windowed = windowed_device::PresentParameters(window_);
  ASSERT_EQ(device_->Reset(&windowed), D3D_OK);
  EXPECT_FALSE(win32::IsWindowFullScreen(window_));
  EXPECT_EQ(windowed.BackBufferFormat, D3DFMT_X8R8G8B8);
}

TEST_F(DeviceLifeTest, LostDeviceRefusesPresentUntilReset) {
  d3d8::SimulateDeviceLoss(device_);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // The answer moves from DEVICELOST to DEVICENOTRESET, the state in which Reset may be called, by
  // the time the refused Present has returned. The order of these calls is part of the check.
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  D3DPRESENT_PARAMETERS parameters = windowed_device::PresentParameters(window_);
  ASSERT_EQ(device_->Reset(&parameters), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(DeviceLifeTest, GammaRampInvertingTheChannelsInvertsThePresentedImage) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204080, 1.0f, 0);
  // Read before the test sets a ramp, so the colours come through unchanged.
  EXPECT_EQ(d3d8::ReadPresentedImage(device_)[0], 0xFF204080u);
  D3DGAMMARAMP inverted;
  for (int i = 0; i < 256; ++i) {
    // 65535 is 255 * 257, so entry i holds (255 - i) * 257, whose high byte is 255 - i. Red 0x20
    // becomes 0xDF, green 0x40 becomes 0xBF and blue 0x80 becomes 0x7F.
    inverted.red[i] = inverted.green[i] = inverted.blue[i] = static_cast<WORD>(65535 - i * 257);
  }
  device_->SetGammaRamp(D3DSGR_CALIBRATE, &inverted);
  D3DGAMMARAMP kept;
  device_->GetGammaRamp(&kept);
  EXPECT_EQ(kept.green[10], inverted.green[10]);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const std::vector<D3DCOLOR> presented = d3d8::ReadPresentedImage(device_);
  EXPECT_EQ(presented[0], 0xFFDFBF7Fu);
  // The last pixel of the last row, checked with the first one so that a ramp applied to part of
  // the image would be noticed.
  EXPECT_EQ(presented[599 * kWidth + 799], 0xFFDFBF7Fu);
  // The back buffer itself keeps its colours.
  EXPECT_EQ(BackBufferPixel(0, 0), 0xFF204080u);
  // Back at the identity, whatever alpha the back buffer holds the image shows opaque.
  D3DGAMMARAMP identity;
  // Multiplying by 257 repeats the byte in both halves of the word, so 0x20 becomes 0x2020 and
  // keeps its value.
  for (int i = 0; i < 256; ++i) identity.red[i] = identity.green[i] = identity.blue[i] = static_cast<WORD>(i * 257);
  device_->SetGammaRamp(D3DSGR_CALIBRATE, &identity);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00204080, 1.0f, 0);
  EXPECT_EQ(d3d8::ReadPresentedImage(device_)[599 * kWidth + 799], 0xFF204080u);
}

TEST_F(DeviceLifeTest, NullTextureUnbindsTheStage) {
  IDirect3DTexture8* red = nullptr;
  // With a single texel the texture has the same colour at whatever coordinates the quad samples.
  ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &red), D3D_OK);
  D3DLOCKED_RECT locked;
  red->LockRect(0, &locked, nullptr, 0);
  *static_cast<uint32_t*>(locked.pBits) = 0x00FF0000;
  red->UnlockRect(0);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, red);
  // The device holds its own reference to a bound texture.
  EXPECT_EQ(red->Release(), 1u);
  // The default colour stage multiplies texture and vertex colour: red (1, 0, 0) times green (0,
  // 1, 0) is black.
  DrawScreenQuad(0, 0, 10, 10, 0xFF00FF00);
  EXPECT_EQ(BackBufferPixel(5, 5), 0xFF000000u);
  // The count of 1 above was the device's reference, so unbinding gives up the last one and red
  // must not be used after this. The stage then passes the vertex colour on, which makes the
  // second quad green.
  device_->SetTexture(0, nullptr);
  DrawScreenQuad(0, 0, 10, 10, 0xFF00FF00);
  EXPECT_EQ(BackBufferPixel(5, 5), 0xFF00FF00u);
}

TEST_F(DeviceLifeTest, UnsupportedCallsAreLoggedOnceAndIgnored) {
  // The capture has to begin before the first unsupported call. The render state and the draw are
  // repeated, so a message logged per call would be counted twice.
  testing::internal::CaptureStderr();
  EXPECT_EQ(device_->SetRenderState(D3DRS_STENCILENABLE, TRUE), D3D_OK);
  EXPECT_EQ(device_->SetRenderState(D3DRS_STENCILENABLE, TRUE), D3D_OK);
  // A non-null starting value shows that the failing CreateTexture itself writes null to the
  // pointer.
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
  EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_X4R4G4B4, D3DPOOL_MANAGED, &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(texture, nullptr);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  const ScreenVertex quad[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {10, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                {10, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {0, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
  // This is D3DFVF_XYZB5, decimal 14, the number the log line below shows.
  const DWORD fiveWeights = 0x00E;
  device_->SetVertexShader(fiveWeights);
  // An unsupported vertex format still reports success. That nothing was drawn shows in the last
  // check, where pixel (5, 5), inside this white quad, is still black.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), D3D_OK);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), D3D_OK);
  EXPECT_EQ(device_->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(40), 1), D3D_OK);
  const std::string log = testing::internal::GetCapturedStderr();
  // The messages give the enum values in decimal: D3DRS_STENCILENABLE is 52 and D3DFMT_X4R4G4B4 is
  // 30.
  EXPECT_EQ(Occurrences(log, "D3D8: unsupported render state 52"), 1u) << log;
  EXPECT_EQ(Occurrences(log, "D3D8: unsupported texture format 30"), 1u) << log;
  EXPECT_EQ(Occurrences(log, "D3D8: unsupported vertex format 14"), 1u) << log;
  EXPECT_EQ(Occurrences(log, "D3D8: unsupported texture stage state 40"), 1u) << log;
  EXPECT_EQ(BackBufferPixel(5, 5), 0xFF000000u);
}

TEST_F(DeviceLifeTest, DrawsReachingPastTheirBuffersFailAndDrawNothing) {
  struct Vertex {
    float x, y, z;
  };
  IDirect3DVertexBuffer8* vertices = nullptr;
  IDirect3DIndexBuffer8* indices = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(3 * sizeof(Vertex), 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &vertices), D3D_OK);
  // Six bytes hold exactly three 16-bit indices.
  ASSERT_EQ(device_->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices), D3D_OK);
  uint16_t* index = nullptr;
  ASSERT_EQ(indices->Lock(0, 0, reinterpret_cast<BYTE**>(&index), 0), D3D_OK);
  index[0] = 0;
  index[1] = 1;
  // The vertex buffer holds vertices 0 to 2, so index 3 points just past its end.
  index[2] = 3;
  indices->Unlock();
  BYTE* bytes = nullptr;
  // The buffer is 3 * 12 = 36 bytes long, and this range would end at byte 108.
  EXPECT_EQ(vertices->Lock(8, 100, &bytes, 0), D3DERR_INVALIDCALL);
  device_->SetVertexShader(D3DFVF_XYZ);
  device_->SetStreamSource(0, vertices, sizeof(Vertex));
  device_->SetIndices(indices, 0);
  // The index range itself fits here. The draw fails because of the value 3 stored in the index
  // buffer, although the call announces vertices 0 to 2.
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3DERR_INVALIDCALL);
  // Starting at index 1, a triangle needs indices 1 to 3, one more than the buffer holds.
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 1, 1), D3DERR_INVALIDCALL);
  // Likewise without indices: starting at vertex 1, the triangle would read vertices 1 to 3.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL);
  // Vertices 0 to 2 use the buffer to its last byte, so the limit itself is accepted.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  // With a stride of 4 the third vertex would span bytes 8 to 19, well inside the buffer. What is
  // refused is a stride shorter than the 12 bytes of a D3DFVF_XYZ vertex.
  device_->SetStreamSource(0, vertices, 4);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
  // The buffers are unbound before the test drops its own references, so the device is not left
  // with them as its sources.
  device_->SetStreamSource(0, nullptr, 0);
  device_->SetIndices(nullptr, 0);
  vertices->Release();
  indices->Release();
}

}  // namespace
}  // namespace d3d8_test

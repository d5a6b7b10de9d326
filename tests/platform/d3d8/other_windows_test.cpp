// A device keeps drawing into its own window while other windows open and close.
#include "platform/d3d8/device_fixture.h"

namespace d3d8_test {
namespace {

class OtherWindowsTest : public DeviceTest {
 protected:
  D3DCOLOR ClearedTo(D3DCOLOR color) {
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
    return BackBufferPixel(400, 300);
  }
};

TEST_F(OtherWindowsTest, OpeningAndClosingAnotherWindowLeavesTheDeviceDrawing) {
  ASSERT_EQ(ClearedTo(0xFFFF0000u), 0xFFFF0000u);
  HWND other = win32::CreateGameWindow("another window", 64, 64);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(ClearedTo(0xFF00FF00u), 0xFF00FF00u) << "while the other window is open";
  win32::DestroyGameWindow(other);
  EXPECT_EQ(ClearedTo(0xFF0000FFu), 0xFF0000FFu) << "once it has closed";
}

}  // namespace
}  // namespace d3d8_test

// Dust puffs: they start clear, swell and fade in to 0.32, fade out and give their place in
// the count back; a reused puff starts clear again.
#include <gtest/gtest.h>

#include "DebrisFixture.h"

namespace debris_test {
namespace {

using Dust = DebrisTest;

float Alpha(const CZR_GameObject* object) { return object->m_pMaterial->material.Diffuse.a; }

TEST_F(Dust, APuffFadesInSwellsDriftsFadesOutAndStartsClearWhenItIsReused) {
  for (int life = 0; life < 2; ++life) {
    SCOPED_TRACE(life);
    CZR_GameObject* puff = session_->Create("Ob_DustFlare.god");
    ++DustPuffCount;
    puff->m_world.Row(3).Set(40.0f, 5.0f, 60.0f, 1.0f);
    EXPECT_EQ(session_->Layer(1).Opaque().m_nCount, 1);
    EXPECT_TRUE(puff->Block()->flags & OBJF_MATRIX_SET);
    EXPECT_EQ(Alpha(puff), 0.0f);
    const DustData& data = *DustDataOf(puff);
    EXPECT_TRUE(data.fadingIn);
    EXPECT_NEAR(data.drift.Length(), 1.0f, 1e-5f);
    float most = 0.0f;
    int frames = 0;
    while (puff->m_active && frames < 1000) {
      Run(10.0f, 1);
      ++frames;
      if (puff->m_active) most = std::max(most, Alpha(puff));
    }
    EXPECT_FLOAT_EQ(most, 0.32f);
    // Fading in until the size passes 1.1 (1250 ms), then 0.32 at 0.0003 per ms.
    EXPECT_NEAR(frames * 10.0f, 1250.0f + 0.32f / 0.0003f, 20.0f);
    EXPECT_EQ(Alpha(puff), 1.0f);
    EXPECT_EQ(DustPuffCount, 0);
    const CVector4 travelled = puff->m_world.Row(3) - CVector4{40.0f, 5.0f, 60.0f, 1.0f};
    EXPECT_NEAR(travelled.Length(), frames * 10.0f * 0.01f, 0.5f);
  }
}

}  // namespace
}  // namespace debris_test

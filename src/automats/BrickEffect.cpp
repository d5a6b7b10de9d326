/*
 * Gives a brick its particle effect: it builds an instance name of at most 511 characters, has the
 * system created under that name and stores both in the brick's record.
 */
#include "automats/BrickEffect.h"

#include <string>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ParticleSystemServer.h"
#include "automats/BrickData.h"

std::uint32_t GlobalBrickEffectCounter = 0;

namespace {

// The longest instance name the record keeps.
constexpr std::size_t kMaxEffectName = 511;

}  // namespace

void AttachBrickEffect(CZR_GameMainFrame& frame, BrickData& data, ResourceID effectId) {
  if (effectId == kNoResource || !frame.m_pParticleSystemServer || !frame.m_pNameServer) return;
  const char* effectName = frame.m_pNameServer->NameOf(effectId);
  // With the counter at 7, an effect called Smoke becomes Smoke7; when the name server returns
  // null, the name is the number alone.
  std::string name = std::string(effectName ? effectName : "") + std::to_string(GlobalBrickEffectCounter);
  if (name.size() > kMaxEffectName) name.resize(kMaxEffectName);
  data.effect = frame.m_pParticleSystemServer->Create(name.c_str(), effectId, frame.m_pNameServer->IdByName("Effects"));
  data.effectName = name;
  ++GlobalBrickEffectCounter;
}

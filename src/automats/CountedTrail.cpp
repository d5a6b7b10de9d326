/*
 * Builds a numbered name, such as effect "Trail" with counter 7 giving "Trail7", and has the
 * particle server create the system under it.
 */
#include "automats/CountedTrail.h"

#include <cstdio>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_ParticleSystemServer.h"
#include "automats/BallRules.h"

CZR_ParticleSystem* CreateCountedTrail(CZR_GameMainFrame* frame, const char* effect, const char* layer,
                                       std::uint32_t& counter, std::string& name) {
  char text[512];
  std::snprintf(text, sizeof text, "%s%u", effect, counter);
  // Counter and name are updated before the server check, so a call that returns null still uses
  // up its number.
  ++counter;
  name = text;
  if (!frame || !frame->m_pParticleSystemServer) return nullptr;
  return frame->m_pParticleSystemServer->Create(text, NameId(frame, effect), NameId(frame, layer));
}

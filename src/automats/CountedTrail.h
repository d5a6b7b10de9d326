// The particle trails of moving objects, each under a name of its own.
#pragma once

#include <cstdint>
#include <string>

class CZR_GameMainFrame;
class CZR_ParticleSystem;

// A system of the named effect in the named scene layer, created by the particle server
// under the effect's name followed by the counter's value, which then grows by one (the
// counter is never reset, so the names stay unique). The name is stored in name; the
// result is null only without a particle server.
CZR_ParticleSystem* CreateCountedTrail(CZR_GameMainFrame* frame, const char* effect, const char* layer,
                                       std::uint32_t& counter, std::string& name);

/*
 * Creates groups of objects through the object server and starts each one through its own automat.
 * Bolts and meteors come as a series: the whole group is made in one call, and a growing delay in
 * each object's data spreads it over time. The UFOs instead get their position and persistent flag
 * before they start.
 */
#include "automats/AllySummons.h"

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_LightingBig.h"
#include "automats/Automat_Meteor.h"
#include "automats/Automat_ufo.h"
#include "automats/BallRules.h"
#include "platform/crt/crt.h"

namespace {

constexpr int kLightningBolts = 5;
constexpr float kLightningInterval = 1000.0f;
constexpr int kMeteors = 10;
constexpr float kMeteorInterval = 400.0f;

struct UfoStart {
  const char* name;
  float x;
};
constexpr UfoStart kUfos[] = {{"Ob_Ufo_Red.god", 40.0f}, {"Ob_Ufo_Green.god", 100.0f}, {"Ob_Ufo_Blue.god", 150.0f}};
constexpr float kUfoHeight = 160.0f;
constexpr float kUfoDepth = 400.0f;

CZR_GameObject* Create(CZR_GameMainFrame* frame, ResourceID id) {
  if (!frame || !frame->m_pGameObjectServer || id == kNoResource) return nullptr;
  return frame->m_pGameObjectServer->CreateObject(id, nullptr, nullptr);
}

void Start(CZR_GameObject* object) {
  if (object->m_pAutomat) object->m_pAutomat->StartObject(object);
}

}  // namespace

void SendBigLightning(CZR_GameMainFrame* frame) {
  for (int k = 0; k < kLightningBolts; ++k) {
    CZR_GameObject* bolt = Create(frame, WellKnownIds.Ob_lightningElemBig);
    if (!bolt) continue;
    Start(bolt);
    // Written after Start, so this value replaces whatever the start left there; the five bolts
    // wait 0, 1000, 2000, 3000 and 4000.
    if (BigLightningData* data = BigLightningDataOf(bolt)) data->delay = kLightningInterval * static_cast<float>(k);
  }
}

void SendFriendlyUfos(CZR_GameMainFrame* frame, bool persistent) {
  for (const UfoStart& start : kUfos) {
    CZR_GameObject* ufo = Create(frame, NameId(frame, start.name));
    if (!ufo) continue;
    float* position = ufo->Block()->position;
    position[0] = start.x, position[1] = kUfoHeight, position[2] = kUfoDepth;
    if (UfoData* data = UfoDataOf(ufo)) data->persistent = persistent;
    Start(ufo);
  }
}

void SendMeteorShower(CZR_GameMainFrame* frame) {
  for (int k = 0; k < kMeteors; ++k) {
    CZR_GameObject* meteor = Create(frame, WellKnownIds.Ob_Meteor);
    if (!meteor) continue;
    Start(meteor);
    // The random part is 0 to 99, less than the step of 400, so the meteors keep their order: k =
    // 3 gives a delay of 1200 to 1299.
    const float delay = static_cast<float>(crt::rand() % 100) + kMeteorInterval * static_cast<float>(k);
    if (MeteorData* data = MeteorDataOf(meteor)) data->delay = delay;
  }
}

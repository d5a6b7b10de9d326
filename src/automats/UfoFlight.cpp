/*
 * Flies a UFO through its waypoints, turning its heading a little each frame and rebuilding its
 * world matrix to match. Patrol spends the shots on zap targets and picks new waypoints, while
 * FlyFreely flies without either. Both share UfoData, where the desired direction is refreshed
 * after each move for the next frame's turn. A shot count of 0 is the signal to go: the next
 * Patrol call then runs LeaveField.
 */
#include "automats/UfoFlight.h"

#include <cfloat>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/AllyTargets.h"
#include "automats/Automat_ufo.h"
#include "automats/BallRules.h"
#include "automats/BoardParts.h"
#include "automats/Linthing_FlareAutomat.h"
#include "automats/StepToward.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kCruiseSpeedNearTargets = 0.05f;
constexpr float kPatrolTurnRate = 0.0006f;
constexpr float kFreeSpeedTarget = 0.1f;
constexpr float kZapRange = 120.0f;
constexpr std::uint16_t kZapHits = 10;
constexpr float kLeastWaypointDistance = 30.0f;
constexpr int kTriesNearTarget = 20;
constexpr int kRandomTries = 30;
constexpr std::uint16_t kUfoEvents = 80;
constexpr std::uint16_t kZapEvent = 4;

const CVector4 kUp{0.0f, 1.0f, 0.0f, 0.0f};

// The UFO flies along its x axis; the translation row stays.
void Orient(CZR_GameObject* ufo, const UfoData& data, const CVector4& heading) {
  CMatrix4& world = ufo->m_world;
  CVector4 x = heading;
  x.Normalize();
  // Crossing with the up vector keeps z horizontal, so the UFO pitches but does not roll. The
  // three rotation rows are set afresh on each call, which keeps the model matrix applied below
  // from piling up in them.
  CVector4 z = x.Cross(kUp);
  z.Normalize();
  const CVector4 y = z.Cross(x);
  world.Row(0).Set(x.x, x.y, x.z, 0.0f);
  world.Row(1).Set(y.x, y.y, y.z, 0.0f);
  world.Row(2).Set(z.x, z.y, z.z, 0.0f);
  world = data.modelMatrix.Multiply(world);
}

void Move(CZR_GameObject* ufo, UfoData& data, const CVector4& direction, float ms) {
  CVector4& position = ufo->m_world.Row(3);
  position += direction * (data.speed * ms);
  // Taken from the new position, so the next frame steers from where the UFO now is.
  data.desired = DirectionTo(data.waypoint, position);
}

CVector4 RandomWaypoint(int span, int offset) {
  // A span of 220 with offset -20 gives -20 to 199 for x and z; the height is 80 to 84.
  const float x = static_cast<float>(crt::rand() % span + offset);
  const float y = static_cast<float>(crt::rand() % 5 + 80);
  const float z = static_cast<float>(crt::rand() % span + offset);
  return {x, y, z, 0.0f};
}

CVector4 WaypointNear(const CVector4& target) {
  const float x = target.x + static_cast<float>(crt::rand() % 30 - 15);
  const float y = static_cast<float>(crt::rand() % 5 + 80);
  const float z = target.z + static_cast<float>(crt::rand() % 30 - 15);
  return {x, y, z, 0.0f};
}

// A waypoint is taken when it does not lie behind the UFO and is not too near.
bool Acceptable(const UfoData& data, const CVector4& position) {
  const CVector4 to{data.waypoint.x - position.x, data.waypoint.y - position.y, data.waypoint.z - position.z, 0.0f};
  // The desired direction must already belong to this waypoint, which is why Aim sets both before
  // each check. A dot product of 0 or more allows turns of up to 90 degrees.
  return data.desired.Dot(data.heading) >= 0.0f && to.Length() >= kLeastWaypointDistance;
}

void Aim(UfoData& data, const CVector4& waypoint, const CVector4& position) {
  data.waypoint = waypoint;
  data.desired = DirectionTo(waypoint, position);
}

void SendBolt(CZR_GameObject* ufo, const CVector4& target) {
  CZR_GameMainFrame* frame = ufo->m_pFrame;
  if (!frame->m_pGameObjectServer) return;
  CZR_GameObject* bolt = frame->m_pGameObjectServer->CreateObject(WellKnownIds.Ob_lightningBoard, nullptr, nullptr);
  if (!bolt) return;
  // The bolt is placed at its target, not at the UFO, and both position and flare are set before
  // its behaviour starts.
  float* position = bolt->Block()->position;
  position[0] = target.x, position[1] = target.y, position[2] = target.z;
  AimBoltFlare(bolt, ufo, target);
  StartThroughTemplateAutomat(bolt);
}

// One zap attempt: false when no zap target is left at all. A target found only beyond the
// zap range gives the shot back.
bool TryZap(CZR_GameObject* ufo, UfoData& data) {
  // The shot is charged first, and the wait for the next one, 50 to 549 ms, starts over even when
  // the shot is given back below.
  --data.shots;
  data.nextShot = static_cast<float>(crt::rand() % 500 + 50);
  data.shotClock = 0.0f;
  const NearestZap nearest = NearestZapTarget(*ufo->m_pFrame, ufo->m_world.Row(3), kZapRange);
  if (nearest.targets == 0) return false;
  if (!nearest.owner) {
    ++data.shots;
    return true;
  }
  SetPendingHits(nearest.owner, kZapHits);
  SendBolt(ufo, nearest.position);
  PlayEvent(ufo, ufo->Block()->templateId, kUfoEvents, kZapEvent);
  return true;
}

void PatrolFlight(CZR_GameObject* ufo, UfoData& data, float ms) {
  data.speed = data.cruiseSpeed;
  CVector4 aim = data.heading;
  aim.Normalize();
  // The sum of two unit vectors points midway between the present heading and the wanted one. With
  // heading (1, 0, 0) and desired (0, 0, 1) the aim is (1, 0, 1): at 16 ms and a rate of 0.0006, x
  // stays and z rises by 0.0192. The height component turns at half that rate.
  aim += data.desired;
  const float across = 2.0f * ms * data.turnRate;
  data.heading.x = StepToward(data.heading.x, aim.x, across);
  data.heading.y = StepToward(data.heading.y, aim.y, ms * data.turnRate);
  data.heading.z = StepToward(data.heading.z, aim.z, across);
  data.heading.Normalize();
  Move(ufo, data, data.heading, ms);
  Orient(ufo, data, data.heading);
}

}  // namespace

// Ranges from 0.01 to 0.068 units per ms.
float RandomSpeedTarget() { return static_cast<float>(crt::rand() % 30) * 0.002f + 0.01f; }

CVector4 DirectionTo(const CVector4& waypoint, const CVector4& from) {
  CVector4 direction{waypoint.x - from.x, waypoint.y - from.y, waypoint.z - from.z, 0.0f};
  direction.Normalize();
  return direction;
}

void FlyFreely(CZR_GameObject* ufo, UfoData& data, float ms) {
  const float step = ms * data.turnRate;
  data.speed = StepToward(data.speed, data.speedTarget, step);
  data.heading.x = StepToward(data.heading.x, data.desired.x, step);
  data.heading.y = StepToward(data.heading.y, data.desired.y, step);
  data.heading.z = StepToward(data.heading.z, data.desired.z, step);
  // Only a copy is normalized; the stored heading keeps its length, unlike in PatrolFlight, so its
  // components can go on closing in on the desired ones.
  CVector4 direction = data.heading;
  direction.Normalize();
  Move(ufo, data, direction, ms);
  Orient(ufo, data, direction);
  // Set after use, so a target chosen elsewhere, such as LeaveField's random one, governs a single
  // call.
  data.speedTarget = kFreeSpeedTarget;
}

void Patrol(CZR_GameObject* ufo, UfoData& data, float ms, bool waypointReached) {
  if (data.shots == 0) {
    LeaveField(ufo, data);
    return;
  }
  // Without normal paddle play a UFO that is not persistent gives up its remaining shots, and
  // leaves on the next call.
  if (!PaddleInNormalPlay() && !data.persistent) {
    data.shots = 0;
    return;
  }
  data.shotClock += ms;
  // TryZap runs only once the clock is due; its false means no targets are left, which ends the
  // patrol.
  if (data.shotClock >= data.nextShot && !TryZap(ufo, data)) {
    data.shots = 0;
    return;
  }
  // On the frame that picks a waypoint the UFO does not move.
  if (waypointReached) {
    ChoosePatrolWaypoint(ufo, data);
    return;
  }
  PatrolFlight(ufo, data, ms);
}

void ChoosePatrolWaypoint(CZR_GameObject* ufo, UfoData& data) {
  const CVector4 position = ufo->m_world.Row(3);
  for (int attempt = 1;; ++attempt) {
    const NearestZap nearest = NearestZapTarget(*ufo->m_pFrame, position, FLT_MAX);
    Aim(data, nearest.owner ? WaypointNear(nearest.position) : RandomWaypoint(220, -20), position);
    data.cruiseSpeed = kCruiseSpeedNearTargets;
    data.turnRate = kPatrolTurnRate;
    // The first 19 tries are checked and may return; the 20th goes straight on to the purely
    // random ones, so a crowded or badly placed target cannot hold the loop forever.
    if (attempt >= kTriesNearTarget) break;
    if (Acceptable(data, position)) return;
  }
  for (int attempt = 1; attempt < kRandomTries; ++attempt) {
    Aim(data, RandomWaypoint(220, -20), position);
    if (Acceptable(data, position)) return;
  }
  // Taken unchecked, so the search always ends with a waypoint, here with x and z from 0 to 179.
  Aim(data, RandomWaypoint(180, 0), position);
}

void LeaveField(CZR_GameObject* ufo, UfoData& data) {
  data.inPlay = false;
  // The exit point has z from 500 to 699, far past the random patrol points, which end at 199. The
  // heading is left alone, so the UFO turns towards it gradually.
  const float x = static_cast<float>(crt::rand() % 500 - 250);
  const float y = static_cast<float>(crt::rand() % 200 + 160);
  const float z = static_cast<float>(crt::rand() % 200 + 500);
  data.waypoint.Set(x, y, z, 0.0f);
  data.desired = DirectionTo(data.waypoint, ufo->m_world.Row(3));
  data.speedTarget = RandomSpeedTarget();
}

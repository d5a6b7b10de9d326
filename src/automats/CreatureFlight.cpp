// The flyers' flight: in from outside the field, patrolling above the bricks with stops to
// drop prizes, out to a point far away once the drops are used up.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_MediaManager.h"
#include "automats/BallRules.h"
#include "automats/CreatureData.h"
#include "automats/Simple_3D_Automat.h"
#include "automats/StepToward.h"
#include "physics/PhysBody.h"
#include "platform/crt/crt.h"

namespace {

constexpr std::uint16_t kVoiceEvent = 8;
constexpr std::uint16_t kDropEvent = 7;
constexpr std::uint16_t kDeathEvent = 2;
constexpr float kNear = 20.0f;
constexpr float kFieldEnd = 160.0f;
constexpr float kInnerLow = 20.0f;
constexpr float kInnerHigh = 140.0f;
constexpr float kFreeFlightSpeed = 0.1f;
// StartDrop sets the animation clock to this value, so each drop plays from the same point.
constexpr float kAnimationRestart = 0.1f;
// Tries for a waypoint ahead: near a corner of the patrol box, heading out of it, every
// waypoint lies behind, and the search would never end.
constexpr int kWaypointTries = 100;

ResourceID OwnerKey(CZR_GameObject* creature) { return creature->Block()->templateId; }

float Rand(int range) { return static_cast<float>(crt::rand() % range); }

// Unit vector between two points. Clearing w before Normalize keeps it out of the length.
CVector4 Direction(const CVector4& from, const CVector4& to) {
  CVector4 d = to - from;
  d.w = 0.0f;
  d.Normalize();
  return d;
}

// The limits count as edge, and height is tested like the other axes: x = 140 is near the edge, x
// = 139 is not. Patrol waypoints reach x = 149, so a flyer can be at the edge while on its normal
// route.
bool NearTheEdge(const CVector4& p) {
  const auto outside = [](float c) { return c <= kInnerLow || c >= kInnerHigh; };
  return outside(p.x) || outside(p.z) || outside(p.y);
}

// The flyer looks along its heading; the model matrix turns the mesh to it.
void Orient(CZR_GameObject* creature, const CreatureData& data, const CVector4& h) {
  // The heading becomes row 0 and the other two rows are built from it and the world's up axis.
  // Row 3 goes in as it stands, so the caller must have moved the creature first.
  CMatrix4& world = creature->m_world;
  const CVector4 row0{h.x, h.y, h.z, 0.0f};
  CVector4 row2 = row0.Cross({0.0f, 1.0f, 0.0f, 0.0f});
  row2.w = 0.0f;
  row2.Normalize();
  CVector4 row1 = row2.Cross(row0);
  row1.w = 0.0f;
  world = data.modelMatrix.Multiply(CMatrix4::FromRows(row0, row1, row2, world.Row(3)));
}

void Steer(CZR_GameObject* creature, CreatureData& data, float ms) {
  const float step = ms * data.turnRate;
  data.speed = StepToward(data.speed, data.speedTarget, step);
  data.heading.x = StepToward(data.heading.x, data.desired.x, step);
  data.heading.y = StepToward(data.heading.y, data.desired.y, step);
  data.heading.z = StepToward(data.heading.z, data.desired.z, step);
  CVector4 h = data.heading;
  h.w = 0.0f;
  h.Normalize();
  CVector4& at = creature->m_world.Row(3);
  at += h * (data.speed * ms);
  data.desired = Direction(at, data.waypoint);
  Orient(creature, data, h);
}

void FlyFreely(CZR_GameObject* creature, CreatureData& data, float ms) {
  Steer(creature, data, ms);
  // Set after Steer, so a target chosen with a waypoint serves for one step at most before free
  // flight replaces it.
  data.speedTarget = kFreeFlightSpeed;
}

// Clearing inPlay sends the next Fly call into its first branch, which flies to this waypoint and
// then switches to roaming. The waypoint has x from -250 to 249, y from 160 to 359 and z from 500
// to 699, well past the field's end at 160.
void Leave(CZR_GameObject* creature, CreatureData& data) {
  data.inPlay = false;
  data.waypoint.Set(Rand(500) - 250.0f, Rand(200) + 160.0f, Rand(200) + 500.0f, 1.0f);
  data.desired = Direction(creature->m_world.Row(3), data.waypoint);
  data.speedTarget = Rand(30) * 0.002f + 0.01f;
}

void StartDrop(CZR_GameObject* creature, CreatureData& data) {
  // Patrol leaves early when no drops remain, so this unsigned count cannot wrap below zero here.
  --data.dropsLeft;
  creature->m_state = kCreatureDropping;
  creature_rules::PlayVoiceUnlessSounding(creature);
  data.AnimClock() = kAnimationRestart;
  // Stops the body's movement for the drop but keeps the fourth component as it was.
  if (data.body) data.body->m_velocity.Set(0.0f, 0.0f, 0.0f, data.body->m_velocity.w);
  // Marks the prize of this stop as still to come; DropPrize sets the flag again.
  data.dropped = false;
  creature_rules::PlayDropSound(creature);
}

// A new waypoint ahead of the flyer; the last one tried when none is.
void NextPatrolWaypoint(CZR_GameObject* creature, CreatureData& data) {
  for (int tries = 0; tries < kWaypointTries; ++tries) {
    creature_rules::ChooseFieldWaypoint(creature, data, 15);
    // A dot product of zero or more means the waypoint is ahead of or level with the flyer, not
    // behind its heading.
    if (data.desired.Dot(data.heading) >= 0.0f) return;
  }
}

// One patrol frame: leave if the drops are spent, otherwise start a drop when it is due, then
// steer or pick the next waypoint. Starting a drop does not end the function, so the creature
// still gets this frame's movement.
void Patrol(CZR_GameObject* creature, CreatureData& data, float ms) {
  if (data.dropsLeft == 0) {
    Leave(creature, data);
    return;
  }
  const CVector4& at = creature->m_world.Row(3);
  data.clock += ms;
  const CZR_GameMainFrame* frame = creature->m_pFrame;
  // Once the result is shown no further drop starts, though the clock keeps running.
  if (data.clock >= data.nextDrop && !(frame && frame->m_bResultShown)) {
    if (NearTheEdge(at)) {
      data.clock = 0.0f;
      // A drop that falls due near the edge is put off by 100 to 3099 ms and its count is not used
      // up.
      data.nextDrop = Rand(3000) + 100.0f;
    } else {
      StartDrop(creature, data);
    }
  }
  if (at.Distance(data.waypoint) < kNear) {
    NextPatrolWaypoint(creature, data);
  } else {
    Steer(creature, data, ms);
  }
}

}  // namespace

namespace creature_rules {

void AdvanceAnimation(CreatureData& data, float ms) { data.AnimClock() += data.animRate * ms; }

void PlayVoiceUnlessSounding(CZR_GameObject* creature) {
  // A negative channel means no sound is held. PlayEvent receives the channel's address, so a
  // later call can tell that a voice is already playing.
  if (creature->m_soundChannel < 0) {
    PlayEvent(creature, OwnerKey(creature), kObjectEvents, kVoiceEvent, &creature->m_soundChannel);
  }
}

void PlayDropSound(CZR_GameObject* creature) { PlayEvent(creature, OwnerKey(creature), kObjectEvents, kDropEvent); }

void PlayDeathSound(CZR_GameObject* creature) {
  PlayEvent(creature, OwnerKey(creature), kObjectEvents, kDeathEvent, &creature->m_soundChannel);
}

void ChooseFieldWaypoint(CZR_GameObject* creature, CreatureData& data, int speedSteps) {
  // The ranges are x 30 to 149, y 95 to 97 and z 30 to 109. With speedSteps 15, as in patrol, the
  // speed target lies between 0.01 and 0.038; speedSteps must not be 0, since it is a divisor in
  // Rand.
  data.waypoint.Set(Rand(120) + 30.0f, Rand(3) + 95.0f, Rand(80) + 30.0f, 1.0f);
  data.desired = Direction(creature->m_world.Row(3), data.waypoint);
  data.speedTarget = Rand(speedSteps) * 0.002f + 0.01f;
}

// Between 5000 and 14999 ms.
float NextDropDelay() { return Rand(10000) + 5000.0f; }

bool StrictlyInsideField(const CVector4& p) {
  return p.x > 0.0f && p.x < kFieldEnd && p.y > 0.0f && p.y < kFieldEnd && p.z > 0.0f && p.z < kFieldEnd;
}

// Flight in three phases: out of play it heads for its waypoint and then roams, in play it flies
// freely until it is inside the field, and from then on it patrols. The caller must make sure
// data.body is set, as it is used without a check.
void Fly(CZR_GameObject* creature, CreatureData& data, float ms) {
  CVector4 h = data.heading;
  h.w = 0.0f;
  h.Normalize();
  // The body's velocity comes from the heading as it was before this frame's Steer, which moves
  // the world matrix itself.
  data.body->m_velocity = h * (data.speed * ms);
  const CVector4& at = creature->m_world.Row(3);
  if (!data.inPlay) {
    if (at.Distance(data.waypoint) < kNear) {
      creature->m_state = kCreatureRoaming;
      if (CZR_MediaManager* media = creature->m_pFrame ? creature->m_pFrame->m_pMediaManager : nullptr) {
        media->StopChannel(&creature->m_soundChannel);
      }
      data.clock = 0.0f;
      data.nextDrop = NextDropDelay();
      data.body->m_velocity.Set(0.0f, 0.0f, 0.0f, 0.0f);
      return;
    }
    FlyFreely(creature, data, ms);
  } else if (!data.patrolling) {
    FlyFreely(creature, data, ms);
    if (StrictlyInsideField(creature->m_world.Row(3))) {
      // Nothing here clears this flag again, so crossing the field's border later does not
      // interrupt the patrol.
      data.patrolling = true;
      data.clock = 0.0f;
      data.nextDrop = NextDropDelay();
    }
  } else {
    Patrol(creature, data, ms);
  }
}

}  // namespace creature_rules

// The flight of a friendly UFO (Automat_ufo): free flight to a waypoint, the patrol with its
// zaps, the choice of patrol waypoints and the way out.
#pragma once

#include "Kernel/ZR_Vector4.h"

class CZR_GameObject;
struct UfoData;

// The unit vector from the point to the waypoint (zero when they meet).
CVector4 DirectionTo(const CVector4& waypoint, const CVector4& from);

// A speed to aim at on the way in or out: 0.01 to 0.068 per ms.
float RandomSpeedTarget();

// Speed and heading step towards the speed target and the waypoint; the UFO moves and turns
// along its heading. The speed target is 0.1 from then on.
void FlyFreely(CZR_GameObject* ufo, UfoData& data, float ms);
// One patrol frame: a zap attempt when its time has come, then a new waypoint once the UFO
// reached its own, else a turn towards it at cruise speed.
void Patrol(CZR_GameObject* ufo, UfoData& data, float ms, bool waypointReached);
// The UFO heads for a point far outside the field, where it ends.
void LeaveField(CZR_GameObject* ufo, UfoData& data);
// A new patrol waypoint above the nearest zap target, or anywhere above the field, ahead of
// the UFO and at least 30 away.
void ChoosePatrolWaypoint(CZR_GameObject* ufo, UfoData& data);

// What a level's build does to the physics bodies of its objects: each motion group's
// bodies share one collision group, never used before in the run, and are moved from
// outside the physics.
#pragma once

class CZR_Level;
class CZR_GameObject;
class CPhysBody;

// The body an object's behaviour keeps in its data, or null.
CPhysBody* BodyOfObject(const CZR_GameObject* object);
// For each motion group of the level: the bodies of its objects take the next number of
// GlobalCollisionGroupCounter and the integrator that leaves them alone.
void AssignMotionCollisionGroups(CZR_Level& level);

// What a level's build does to the physics bodies of its objects: the bodies of each
// compound group are glued into one compound, and each motion group's bodies share one
// collision group, never used before in the run, and are moved from outside the physics.
#pragma once

class CZR_Level;
class CZR_GameObject;
class CPhysBody;
class CPhysWorld;

// The body an object's behaviour keeps in its data, or null.
CPhysBody* BodyOfObject(const CZR_GameObject* object);
// For each compound group of the level: its objects' bodies glued (CPhysWorld::MakeCompound).
// The root settles (IntegrateSettling), unless its object follows a path or belongs to a
// motion group: then the root and every member are moved from outside (IntegrateNone).
void MakeLevelCompounds(CZR_Level& level, CPhysWorld& world);
// For each motion group of the level: the bodies of its objects take the next number of
// GlobalCollisionGroupCounter and the integrator that leaves them alone.
void AssignMotionCollisionGroups(CZR_Level& level);

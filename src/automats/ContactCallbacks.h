// The game's material-pair contact callbacks: the physics world calls them once per new
// contact between bodies of a registered pair of materials (see GameWorld.cpp). Each
// belongs to the behaviour of the objects whose contacts it handles; until that behaviour
// exists its callback leaves the contact to the solver alone.
#pragma once

struct PhysContact;

// A ball against a brick ("UnDestroy", "Stone", "Order").
void OnBallHitsBrick(PhysContact* contact);
// A ball against a creature.
void OnBallHitsEnemy(PhysContact* contact);
// Machinery, creatures and undestroyable bricks against bricks.
void OnOrderHitsBrick(PhysContact* contact);
// A projectile against a brick or a creature.
void OnBulletHit(PhysContact* contact);
// An explosion's sphere against what it reaches.
void OnExplosionContact(PhysContact* contact);
// The paddle against a brick.
void OnBoardHitsBrick(PhysContact* contact);
// The big lightning against what it strikes.
void OnLightingContact(PhysContact* contact);
// A meteor against what it strikes.
void OnMeteorHit(PhysContact* contact);
// A falling brick against another brick or the ground.
void OnStoneImpact(PhysContact* contact);

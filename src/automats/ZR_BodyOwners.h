// The physics world's side of CZR_GameMainFrame::ForEachBodyOwner, which the kernel cannot
// answer itself: the program's frame hands its world here.
#pragma once

#include "Kernel/ZR_GameMainFrame.h"

// Visits every body of the world that has an owner, in the world's body order, with the
// owner (a game object: the game owns bodies by its objects) and the body's material index.
void VisitBodyOwners(const CPhysWorld& world, const CZR_GameMainFrame::BodyOwnerVisitor& visit);

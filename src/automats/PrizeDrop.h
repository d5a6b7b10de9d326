// Which prize a destroyed brick drops: its own fixed prize, else by chance one of the
// level's weighted prizes within the per-level quotas, else a prize that makes up for a
// passed time limit or a lost life.
#pragma once

#include "Kernel/ZR_ResourceID.h"

class CFiniteAutomat;
class CZR_GameObject;

// The quota test of a prize template: true, having counted it, when its kind is below its
// level quota (and the magnet, the barrier or eight balls in play do not rule it out).
// Kinds without a quota and other templates always pass and are counted nowhere.
bool MayDropPrize(ResourceID templateId, CZR_GameObject* brick);

// Makes a prize of the template at the brick's world position and starts it, as a prize
// from a brick; nothing when the template makes no object.
void CreatePrize(ResourceID templateId, CZR_GameObject* brick, CFiniteAutomat* automat);
// Places the new prize at the source's world position and starts it through its automat.
void StartPrizeAt(CZR_GameObject* prize, const CZR_GameObject& source);

// The prize drop of a brick being destroyed, run once after its splinters are made; the
// automat is the brick's. Only while the paddle is in play, never for a barrier piece.
void DropPrize(CZR_GameObject* brick, CFiniteAutomat* automat);

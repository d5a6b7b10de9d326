// The per-frame steps of the level machinery and the moving bricks that the active state
// runs after the hits: the plasma guns' step, and then, in this order, the teleport gate,
// the bore's bobbing, the crusher and the bore, the brick's own path and its motion group.
#pragma once

class CZR_GameObject;
struct BrickData;

void RunGunStep(CZR_GameObject* brick, BrickData& data, float ms);
void RunMachinerySteps(CZR_GameObject* brick, BrickData& data, float ms);

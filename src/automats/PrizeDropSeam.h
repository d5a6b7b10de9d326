// What a destroyed brick hands to the prize rules: the drop by chance, quota and weight, or
// the brick's own prize, created at the brick and started.
#pragma once

class CFiniteAutomat;
class CZR_GameObject;

void DropPrize(CZR_GameObject* brick, CFiniteAutomat* automat);

// The set-up of the doors and of the level machinery (switches, gates, the crusher, the
// bore, the destroyer and the two plasma guns) once their body stands at its place.
#pragma once

#include <cstdint>

#include "automats/BrickKinds.h"

class CMatrix4;
class CZR_GameObject;
struct BrickData;

// The hinge 4 units along the door's local x axis from its centre (to the left for side
// -1, the right for +1), the axis it turns about (local y, reversed for a right door), its
// rest matrix and the arm from the hinge to the centre in the door's own frame (w 1).
void SetDoorGeometry(BrickData& data, std::int32_t side, const CMatrix4& world);

// A switch starts on (frame 1, its lever thrown: the first row of the matrix reversed)
// when its on switch is set, else off (frame 0).
void SetSwitchStart(CZR_GameObject& object, BrickData& data, CMatrix4& matrix, bool on);

// The kind bits and the fields of the machine kind, the machines' children, their smoke
// and the gates' links.
void SetUpMachine(CZR_GameObject& object, BrickData& data, const BrickKind& kind);

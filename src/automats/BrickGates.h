// The links between teleport gates: each entry gate lists the exit gates of its colour in
// its own scene layer, which the ball picks from.
#pragma once

#include <cstdint>

class CZR_GameObject;

// Links the gate (its OBJF_GATE already set) with the gates of its layer, then gives it
// its code (1 to 3 entries, 4 to 6 exits). An entry appends the exits of its colour to its
// own list; an exit appends itself to the list of every entry of its colour. Since a gate
// takes its code only after its scan, every pair of a colour in a layer is linked once
// whatever the order they start in. An entry keeps at most kMaxGateExits exits; further
// ones are not linked.
void LinkGate(CZR_GameObject* gate, std::int32_t code);

// What the allies (friendly UFOs, the big lightning, meteors) ask of a behaviour that is not
// part of the game yet: the creatures. AllySeams.cpp holds the stand-in, to be replaced by
// the creatures' own definition.
#pragma once

#include <cstdint>

class CZR_GameObject;

// A zap or a strike gives the creature that many hits to take by its own rules (the value
// is set, not added to).
void SetCreaturePendingHits(CZR_GameObject* creature, std::uint16_t hits);

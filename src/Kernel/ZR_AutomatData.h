// The per-object block of a behaviour: allocated by the object's automat, owned and deleted
// by the object. Every behaviour's block derives from AutomatData, and deleting it through
// the base frees what the derived block owns, so the object never needs to know whose
// layout it holds.
#pragma once

#include <cstdint>

class CPhysBody;
struct TemplateHeader;

struct AutomatData {
  virtual ~AutomatData() = default;

  // Speed at which drawing advances the object's skinned-mesh animation; at 0 the drawing
  // only samples it, and the behaviour may advance the time itself.
  float animationSpeed = 0.0f;
  // Time of that animation, in milliseconds times speed.
  float animationTime = 0.0f;
  // Cleared by every initialisation; its use is the automat class's.
  std::uint32_t classWord = 0;
  // The header of the object's template, for handlers that read template settings.
  const TemplateHeader* templateHeader = nullptr;
};

// The block of behaviours whose objects have a physics body: the level loader and the
// trigger actions read the body here.
struct BodyAutomatData : AutomatData {
  CPhysBody* body = nullptr;
};

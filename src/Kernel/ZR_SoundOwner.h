// What the sound manager reads and writes of the object a sound belongs to. The game object
// is one; the manager holds owners by pointer and never deletes them.
#pragma once

#include <cstdint>

class CZR_SoundOwner {
 public:
  // The owner's template ID, from its parameter block.
  virtual std::int32_t SoundOwnerTemplateId() const = 0;
  // The x, y, z of its parameter block.
  virtual void SoundOwnerPosition(float out[3]) const = 0;
  // Its world position (the block position plus its parents').
  virtual void SoundOwnerWorldPosition(float out[3]) const = 0;
  // Its active flag.
  virtual bool SoundOwnerActive() const = 0;
  // Its state number (5 is leaving).
  virtual std::int32_t SoundOwnerState() const = 0;
  // Its sound-channel field: the channel of its looped sound, -1 for none.
  virtual std::int32_t& SoundChannel() = 0;

 protected:
  ~CZR_SoundOwner() = default;
};

// One entry of the world's material list.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kPhysMaterialNameSize = 60;

struct CPhysMaterial {
  float m_friction = 1.0f;    // friction bound; FLT_MAX means unbounded, 0 no friction
  float m_tangential = 0.0f;  // tangential-impulse coefficient of the immediate impulse
  float m_restitution = 0.0f; // restitution of the immediate impulse
  char m_name[kPhysMaterialNameSize] = {};  // at most 59 characters, longer names are cut
  std::uint32_t m_index = 0;  // position in the world's list
};

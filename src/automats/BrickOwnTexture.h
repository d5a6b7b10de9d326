// The frames of the texture a level gave a brick of its own (its texture ID), which the
// brick's damage look and its animation count in.
#pragma once

#include <cstdint>

class CZR_GameObject;

// 0 when the brick has no texture of its own or the texture cannot be had.
std::int32_t OwnTextureFrameCount(const CZR_GameObject* brick);

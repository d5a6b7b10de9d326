// The texture animation of the bolts (a UFO's zap and the big lightning), which end at
// their seventh frame.
#pragma once

class CZR_GameObject;

// Advances the frames of the object's state texture by the frame time (the clock is the
// caller's) and answers whether the bolt has played out: at frame 7, or at the texture's
// last frame when that comes before frame 7 (a shorter texture would loop for ever). A state
// without a texture or a speed to play it at has nothing to show and is played out at once.
bool PlayBoltFrames(CZR_GameObject* bolt, float* clock, float ms);

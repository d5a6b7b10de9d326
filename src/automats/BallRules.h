// The pieces of the ball's rules that its two state handlers, its loss and its contact
// callbacks share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kernel/ZR_ResourceID.h"

class CPhysBody;
class CZR_GameMainFrame;
class CZR_GameObject;
class CZR_ParticleSystem;
struct BallData;

// Sound events: group 80 is per object, group 77 game-wide.
inline constexpr std::uint16_t kObjectEvents = 80;
inline constexpr std::uint16_t kGameEvents = 77;

// The attached child of that index, null when the object has none there.
CZR_GameObject* AttachedChild(CZR_GameObject* object, std::size_t index);
// The game object that owns the body, or null.
CZR_GameObject* BodyOwner(CPhysBody* body);
// Moves the component away from 0 by rand() % 100 thousandths (a 0 goes negative): the
// jitter that keeps rebounds from repeating.
void PushAwayFromZero(float& component);

// The ID of a resource name, -1 when the frame has no names or the archive lacks it.
ResourceID NameId(const CZR_GameMainFrame* frame, const char* name);

// Plays the event G:E of the owner key, sounding at the owner; channel receives a looped
// sound's channel (null for none). False when nothing played.
bool PlayEvent(CZR_GameObject* owner, ResourceID ownerKey, std::uint16_t group, std::uint16_t event,
               std::int32_t* channel = nullptr);
// Stops the object's sound channel through the sound manager when it holds one (0 to 15);
// the channel becomes -1.
void StopSoundChannel(CZR_GameObject* object);

// The fire input: the left mouse button, the space bar or joystick buttons 0 to 8.
bool FireInputGiven(const CZR_GameMainFrame* frame);

// The marker at the position, the shadow quad at the position plus the template's second
// child offset (its y times the x scale). Nothing for a child the ball lacks.
void PlaceBallChildren(CZR_GameObject* ball, const float position[3]);
// The scale follows BallSizeMode; a flying ball also switches its big look and restores its
// looped sounds. Then the shadow quad follows the scale and the world matrix takes it.
void ApplySizeRule(CZR_GameObject* ball, BallData& data, float ms, bool flying);
// Every emitter on or off, and the system's own switch with them.
void SwitchTrail(CZR_ParticleSystem* trail, bool on);
// Every emitter's start and end size.
void SetTrailSize(CZR_ParticleSystem* trail, float size);

// The physics sphere of a ball that starts flying.
void CreateBallBody(CZR_GameObject* ball, BallData& data);
// The ball is lost: its looks, its list entry, a life when it was the last or doomed, and
// its own retirement with splinters.
void LoseBall(CZR_GameObject* ball, BallData& data);
// A life is lost: the barrier falls, prizes and timed frames end, the paddle dies and bursts,
// the lives go down and a caption says what is left.
void LoseLife(CZR_GameObject* ball);

// The lives caption's text for the lives left (compared unsigned), written into out: the
// game-over text once the count wrapped, the last-life text at 0, otherwise the one- or
// many-lives text with the count put in. A missing text gives " ".
const char* LivesCaptionText(CZR_GameMainFrame* frame, std::uint32_t livesLeft, char (&out)[64]);
// The text with its first integer conversion (%d, %i or %u) replaced by the value and "%%"
// by "%", every other character as it stands, cut to fit out. Texts come from the archive:
// they are never handed to printf as a format.
void FormatOneInteger(const char* text, std::int32_t value, char (&out)[64]);

/*
 * Drives particle emitters tick by tick and compares spawning, ageing, curves, keys and motion
 * with values worked out by hand or replayed from the random generator. A tick spawns particles
 * from the emitter's tracks and updates them at once, so a particle seen after its first tick has
 * already aged by dt. Tests that depend on random values seed the generator first, because the
 * number and order of draws are part of what is pinned. HandFed switches spawning off where a test
 * wants to place its own particles.
 */
#include "Kernel/ZR_ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "Kernel/ZR_ParticleFormat.h"
#include "platform/crt/crt.h"

namespace {

// The products are compared for exact equality in places, the life for one, so this factor has to
// agree with the emitter's to the last bit.
constexpr float kK = 3.0518509e-05f;

// A draw of the emitter's random term, replayed from the generator.
float Term() {
  // Two statements fix which draw comes first. Inside one expression the order of the two calls
  // would be unspecified, and swapping them would flip the sign of the term.
  const int a = crt::rand();
  const int b = crt::rand();
  return static_cast<float>(a - b) * kK;
}

// Emits nothing of its own; particles are placed by hand with the given lives.
struct HandFed : ParticleEmitter {
  // With emission off, Tick makes no draws for new particles and changes the list only by removing
  // dead ones.
  HandFed() { m_emissionEnabled = 0; }
  ParticleRecord& Add(float life) {
    ParticleRecord& particle = m_particles.emplace_back();
    particle.Init(this);
    // Written after Init, so the given life stands whatever Init stores.
    particle.m_life = life;
    return particle;
  }
};

// Counts births as the growth of the list, which is right only while no particle is removed in the
// same tick. Callers therefore use a long life or a single tick.
std::vector<int> EmittedPerTick(ParticleEmitter& emitter, int ticks, float dt) {
  std::vector<int> emitted;
  for (int i = 0; i < ticks; ++i) {
    const std::size_t before = emitter.ParticleCount();
    emitter.Tick(true, dt);
    emitted.push_back(static_cast<int>(emitter.ParticleCount() - before));
  }
  return emitted;
}

TEST(ParticleEmitter, TheFractionOfARateIsCarriedToTheNextTick) {
  ParticleEmitter emitter;
  // Half a particle a tick: the first tick leaves 0.5 in the carry, the second brings it to 1,
  // spawns one and leaves 0 again. The range of 0 keeps the random term out of the sum.
  emitter.SetTrack(kTrackEmissionRate, 0.5f, 0.0f);
  emitter.SetTrack(kTrackLife, 1000.0f, 0.0f);
  EXPECT_EQ(EmittedPerTick(emitter, 6, 1.0f), (std::vector<int>{0, 1, 0, 1, 0, 1}));
}

TEST(ParticleEmitter, EmissionCountsOutsideReasonAreBounded) {
  const struct {
    float base;
    float carry;
    int emitted;
    float carryAfter;
  } cases[] = {
      // Below zero: nothing, and the carry is dropped.
      {-0.5f, 0.3f, 0, 0.0f},
      // Not a number: nothing.
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0, 0.0f},
      // A rate too large for an integer spawns the most a tick makes.
      {1e30f, 0.0f, 1000, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    ParticleEmitter emitter;
    emitter.SetTrack(kTrackEmissionRate, c.base, 0.0f);
    // Set by hand to stand for a fraction left by an earlier tick. In the first case 0.3 - 0.5
    // gives -0.2, so nothing is spawned and the carry must come out as 0 rather than as a debt for
    // the next tick.
    emitter.m_carry = c.carry;
    EXPECT_EQ(EmittedPerTick(emitter, 1, 1.0f), std::vector<int>{c.emitted});
    EXPECT_EQ(emitter.m_carry, c.carryAfter);
  }
}

TEST(ParticleEmitter, TheWalkRemovesTheDeadAndUpdatesEveryOtherParticleOnce) {
  HandFed emitter;
  // Lives of 0 and -1 are already over at the first update; the two of 5 outlast both ticks.
  // Mixing them shows that removing one does not make the walk skip its neighbour.
  emitter.Add(0.0f);
  emitter.Add(5.0f);
  emitter.Add(-1.0f);
  emitter.Add(5.0f);
  EXPECT_TRUE(emitter.Tick(true, 1.0f));
  // Found dead by this update, but kept for one more drawing.
  ASSERT_EQ(emitter.ParticleCount(), 4u);
  std::vector<float> ages;
  // A dead particle is written as -1, so one list shows the order, who is dead and how far the
  // others have aged.
  for (const ParticleRecord& p : emitter.m_particles) ages.push_back(p.IsDead() ? -1.0f : p.m_age);
  EXPECT_EQ(ages, (std::vector<float>{-1, 1, -1, 1}));

  // Emission is turned on only now, so the first tick dealt with nothing but the four placed by
  // hand.
  emitter.m_emissionEnabled = 1;
  emitter.SetTrack(kTrackEmissionRate, 1.0f, 0.0f);
  emitter.SetTrack(kTrackLife, 5.0f, 0.0f);
  emitter.Tick(true, 1.0f);
  ages.clear();
  for (const ParticleRecord& p : emitter.m_particles) ages.push_back(p.m_age);
  // The two dead are gone; the two older ones and the one born in this tick each aged once.
  EXPECT_EQ(ages, (std::vector<float>{2, 2, 1}));
}

TEST(ParticleEmitter, AnEmptyEmitterTicksFalse) {
  HandFed emitter;
  EXPECT_FALSE(emitter.Tick(true, 1.0f));
  EXPECT_TRUE(emitter.IsFinished());
  // A single particle is enough to make Tick return true and IsFinished false, even with emission
  // off.
  emitter.Add(1.0f);
  EXPECT_TRUE(emitter.Tick(true, 1.0f));
  EXPECT_FALSE(emitter.IsFinished());
}

// The draws of one spawn, in their order, from a seed: a planar emitter.
TEST(ParticleEmitter, ASpawnDrawsInItsOrder) {
  ParticleEmitter emitter;
  emitter.m_spatial = 0;
  emitter.m_position = {1.0f, 2.0f, 3.0f, 0.0f};
  // With no direction to act along, the acceleration leaves the velocity as it was spawned, so the
  // checks below can compare it directly with speed and angle.
  emitter.m_accelerationDirection = {0.0f, 0.0f, 0.0f, 0.0f};
  emitter.m_startColour = {1.0f, 0.5f, 0.0f, 1.0f};
  emitter.m_endColour = {0.0f, 0.5f, 1.0f, 0.0f};
  emitter.SetTrack(kTrackLife, 50.0f, 10.0f);
  emitter.SetTrack(kTrackSpawnArea, 4.0f, 99.0f);
  emitter.SetTrack(kTrackStartAlpha, 1.0f, 0.5f);
  emitter.SetTrack(kTrackEndAlpha, 0.0f, 0.25f);
  emitter.SetTrack(kTrackStartSize, 10.0f, 2.0f);
  emitter.SetTrack(kTrackEndSize, 20.0f, 4.0f);
  emitter.SetTrack(kTrackSpread, 1.0f, 0.0f);
  emitter.SetTrack(kTrackSpeed, 2.0f, 1.0f);
  emitter.SetTrack(kTrackStartAcceleration, 0.5f, 0.1f);
  emitter.SetTrack(kTrackEndAcceleration, 1.0f, 0.2f);

  // The first run of the seed computes the expected values, the second one feeds the emitter. The
  // statements below must keep the order of the emitter's draws, since moving one would shift the
  // values of those after it.
  crt::srand(7);
  Term();  // the emission count
  const float life = Term() * 10.0f + 50.0f;
  // An area of 4 reaches 2 to either side of the position, so x lies around 1 and z around 3. The
  // area's range of 99 takes no draw and has no effect, and y stays at 2 without a draw.
  const float x = Term() * 2.0f + 1.0f;
  const float z = Term() * 2.0f + 3.0f;
  const float alpha = Term() * 0.5f + 1.0f;
  const float endAlpha = Term() * 0.25f;
  const float size = Term() * 2.0f + 10.0f;
  // The angle is one draw scaled by the spread, not a difference of two, so it runs from 0 up to
  // the spread instead of to both sides of it.
  const float theta = static_cast<float>(crt::rand()) * kK * 1.0f;
  const float speed = Term() * 1.0f + 2.0f;
  const float acceleration = Term() * 0.1f + 0.5f;
  const float endAcceleration = Term() * 0.2f + 1.0f;
  // The draw after the spawn. If the emitter made one draw more or fewer, its next value would
  // differ from this one.
  const int next = crt::rand();

  crt::srand(7);
  emitter.Tick(true, 1.0f);
  ASSERT_EQ(emitter.ParticleCount(), 1u);
  EXPECT_EQ(crt::rand(), next);
  const ParticleRecord& p = emitter.m_particles.front();
  EXPECT_EQ(p.m_life, life);
  EXPECT_EQ(p.m_age, 1.0f);
  EXPECT_FLOAT_EQ(p.m_velocity.x, speed * std::cos(theta));
  EXPECT_FLOAT_EQ(p.m_velocity.y, speed * std::sin(theta));
  EXPECT_EQ(p.m_velocity.z, 0.0f);
  // One update of dt 1 after the spawn: moved by the velocity, each value by its rate.
  EXPECT_FLOAT_EQ(p.m_position.x, x + p.m_velocity.x);
  EXPECT_FLOAT_EQ(p.m_position.y, 2.0f + p.m_velocity.y);
  EXPECT_FLOAT_EQ(p.m_position.z, z);
  EXPECT_FLOAT_EQ(p.m_alpha, alpha + (endAlpha - alpha) / life);
  // The fading alpha goes into the diffuse material colour, while the alpha of m_colour itself
  // stays at 1 below.
  EXPECT_FLOAT_EQ(p.m_material.Diffuse.a, p.m_alpha);
  // The end size takes the whole range.
  EXPECT_FLOAT_EQ(p.m_size, size + (24.0f - size) / life);
  EXPECT_FLOAT_EQ(p.m_acceleration, acceleration + (endAcceleration - acceleration) / life);
  // Red goes from 1 to 0 and blue from 0 to 1, so one update of dt 1 moves them by -1/life and
  // +1/life.
  EXPECT_FLOAT_EQ(p.m_colour.r, 1.0f - 1.0f / life);
  EXPECT_FLOAT_EQ(p.m_colour.b, 1.0f / life);
  EXPECT_EQ(p.m_colour.a, 1.0f);
  EXPECT_EQ(p.m_material.Emissive.r, p.m_colour.r);
}

TEST(ParticleEmitter, TheEndSizeIsAlwaysBasePlusRange) {
  ParticleEmitter emitter;
  emitter.SetTrack(kTrackEmissionRate, 20.0f, 0.0f);
  // Lives spread between 20 and 60, and the start sizes differ too, so the rates differ from
  // particle to particle although they aim at the same end size.
  emitter.SetTrack(kTrackLife, 40.0f, 20.0f);
  emitter.SetTrack(kTrackStartSize, 5.0f, 5.0f);
  emitter.SetTrack(kTrackEndSize, 30.0f, 6.0f);
  crt::srand(3);
  emitter.Tick(true, 1.0f);
  ASSERT_EQ(emitter.ParticleCount(), 20u);
  for (const ParticleRecord& p : emitter.m_particles) {
    // After one update of dt 1, the rest of the life brings the size to 36.
    EXPECT_NEAR(p.m_size + (p.m_life - 1.0f) * p.m_sizeRate, 36.0f, 1e-4f);
  }
}

TEST(ParticleEmitter, ACurveSuppressesWhatItDrives) {
  const struct {
    ParticleTrackIndex curved;
    const char* what;
  } cases[] = {{kTrackSpeed, "speed"},         {kTrackStartSize, "start size"},
               {kTrackEndSize, "end size"},     {kTrackStartAlpha, "start alpha"},
               {kTrackEndAlpha, "end alpha"},   {kTrackStartAcceleration, "start acceleration"},
               {kTrackEndAcceleration, "end acceleration"}, {kTrackSpread, "spread"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleEmitter emitter;
    emitter.m_accelerationDirection = {0.0f, 0.0f, 0.0f, 0.0f};
    // Set beforehand to a known value, so that a tick which does not compute a new direction can
    // be told from one that does.
    emitter.m_direction = {0.0f, 0.0f, 1.0f, 0.0f};
    emitter.SetTrack(kTrackStartSize, 3.0f, 0.0f);
    emitter.SetTrack(kTrackStartAlpha, 0.5f, 0.0f);
    emitter.SetTrack(kTrackStartAcceleration, 2.0f, 0.0f);
    // The track now names a curve but holds no keys, so its base value is ignored and nothing
    // takes its place.
    emitter.Track(c.curved).curve = 0;
    emitter.Tick(true, 1.0f);
    ASSERT_EQ(emitter.ParticleCount(), 1u);
    const ParticleRecord& p = emitter.m_particles.front();
    const bool size = c.curved == kTrackStartSize || c.curved == kTrackEndSize;
    const bool alpha = c.curved == kTrackStartAlpha || c.curved == kTrackEndAlpha;
    const bool acceleration = c.curved == kTrackStartAcceleration || c.curved == kTrackEndAcceleration;
    // A curve on either the start or the end suppresses the pair, leaving the defaults: size 10,
    // alpha 1, acceleration 0. Otherwise the value has moved a hundredth of the way to an end of 0
    // over the default life of 100: the size, for example, is 3 - 0.03 = 2.97.
    EXPECT_EQ(p.m_size, size ? 10.0f : 3.0f + (0.0f - 3.0f) / 100.0f);
    EXPECT_EQ(p.m_alpha, alpha ? 1.0f : 0.5f + (0.0f - 0.5f) / 100.0f);
    EXPECT_EQ(p.m_acceleration, acceleration ? 0.0f : 2.0f + (0.0f - 2.0f) / 100.0f);
    if (c.curved == kTrackSpeed) {
      EXPECT_EQ(p.m_velocity, (CVector4{0.0f, 0.0f, 0.0f, 0.0f}));
    } else if (c.curved == kTrackSpread) {
      // The direction stays the one last computed.
      EXPECT_EQ(p.m_velocity, (CVector4{0.0f, 0.0f, 1.0f, 0.0f}));
    } else {
      // For the remaining tracks the spawn still turns the direction away from the preset one.
      EXPECT_NE(emitter.m_direction, (CVector4{0.0f, 0.0f, 1.0f, 0.0f}));
    }
  }
}

TEST(ParticleEmitter, KeysDriveTheStartTracksFromKeyToKey) {
  HandFed emitter;
  // Each key is a time and a value. At time 5 the size is halfway from 10 to 20, so 15. At time 11
  // the second span has run for 1 of its 10 units: 20 + 20 / 10 = 22. Ten units more would give 42
  // at that pace, but the size stops at 40.
  emitter.Track(kTrackStartSize).keys = {{0, 10}, {10, 20}, {20, 40}};
  ParticleRecord& p = emitter.Add(100.0f);
  const struct {
    float dt;
    float size;
    int key;
  } steps[] = {
      {5, 15, 0},
      // Past the key: on to the next, with the fraction beyond it.
      {6, 22, 1},
      {10, 40, 1},
      // Two spans at once start the next key afresh; past the last pair nothing changes.
      {25, 40, 2},
      {5, 40, 2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.dt);
    p.Update(step.dt);
    EXPECT_FLOAT_EQ(p.m_size, step.size);
    EXPECT_EQ(p.m_sizeKey, step.key);
  }
}

TEST(ParticleEmitter, ASingleKeyOrAnEmptySpanKeepsTheValueSound) {
  HandFed emitter;
  // One key has no second to run towards, so the size keeps its default of 10.
  emitter.Track(kTrackStartSize).keys = {{0, 50}};
  // Both keys lie at time 3, and dividing by their distance would be a division by 0. Taken as 1,
  // the span is a quarter done after 0.25, which gives an alpha of 0.25.
  emitter.Track(kTrackStartAlpha).keys = {{3, 0}, {3, 1}};
  ParticleRecord& p = emitter.Add(100.0f);
  p.Update(0.25f);
  EXPECT_EQ(p.m_size, 10.0f);
  // A span of 0 counts as 1.
  EXPECT_FLOAT_EQ(p.m_alpha, 0.25f);
}

TEST(ParticleEmitter, MotionFollowsForceAndAccelerationOfTheStepBefore) {
  HandFed emitter;
  emitter.SetForce(0.0f, 0.0f, 10.0f, 5.0f);  // scale 0.5
  ParticleRecord& p = emitter.Add(100.0f);
  p.m_velocity = {1.0f, 0.0f, 0.0f, 0.0f};
  p.m_accelerationDirection = {0.0f, -1.0f, 0.0f, 0.0f};
  p.m_acceleration = 2.0f;
  p.m_accelerationRate = 1.0f;
  // The position moves by the old velocity, 1 * 0.5 in x. Then the acceleration adds -1 * 2 * 0.5
  // in y and the force 10 * 0.5 * 0.5 = 2.5 in z, and last the acceleration itself grows by 1 *
  // 0.5. Using the new velocity first would have moved y as well.
  p.Update(0.5f);
  EXPECT_EQ(p.m_position, (CVector4{0.5f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(p.m_velocity, (CVector4{1.0f, -1.0f, 2.5f, 0.0f}));
  EXPECT_EQ(p.m_acceleration, 2.5f);
}

TEST(ParticleEmitter, ASpatialSpreadOfZeroLeansTheDirectionByATenthOfARadian) {
  ParticleEmitter emitter;
  emitter.SetTrack(kTrackSpread, 0.0f, 0.0f);
  emitter.m_upVector = {0.0f, 0.0f, 1.0f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    emitter.Tick(true, 1.0f);
    // The arc cosine of the dot product is the angle only for vectors of length 1, which the next
    // check confirms for the direction. Five ticks try several random turns about the up vector.
    EXPECT_NEAR(std::acos(emitter.m_direction.Dot(emitter.m_upVector)), 0.1f, 1e-5f);
    EXPECT_NEAR(emitter.m_direction.Length(), 1.0f, 1e-6f);
  }
}

// Up vectors and spreads that would keep the spatial direction's loops turning forever.
TEST(ParticleEmitter, DegenerateDirectionsStillEnd) {
  // An up vector of zero, one so short that its square underflows to 0, and a spread far beyond a
  // full turn. The test passes by coming to an end; the final count shows that every tick still
  // spawned its particle.
  const struct {
    CVector4 up;
    float spread;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f, 0.0f}, 1.0f},
      {{1e-45f, 0.0f, 0.0f, 0.0f}, 1.0f},
      {{0.0f, 1.0f, 0.0f, 0.0f}, 1e30f},
  };
  for (const auto& c : cases) {
    ParticleEmitter emitter;
    emitter.m_upVector = c.up;
    emitter.SetTrack(kTrackSpread, c.spread, 0.0f);
    crt::srand(11);
    for (int i = 0; i < 20; ++i) emitter.Tick(true, 1.0f);
    EXPECT_EQ(emitter.ParticleCount(), 20u);
  }
}

TEST(ParticleEmitter, ALifeNotAboveZeroHasNoRatesAndEndsAtOnce) {
  // A rate is a difference divided by the life, which 0 would make infinite and -3 would turn
  // backwards. The particle is still counted after the tick because the dead are kept until the
  // next one.
  for (float life : {0.0f, -3.0f}) {
    ParticleEmitter emitter;
    emitter.SetTrack(kTrackLife, life, 0.0f);
    emitter.Tick(true, 1.0f);
    ASSERT_EQ(emitter.ParticleCount(), 1u);
    const ParticleRecord& p = emitter.m_particles.front();
    EXPECT_TRUE(p.IsDead());
    EXPECT_EQ(p.m_alphaRate, 0.0f);
    EXPECT_EQ(p.m_sizeRate, 0.0f);
    EXPECT_EQ(p.m_accelerationRate, 0.0f);
    EXPECT_EQ(p.m_colourRate.r, 0.0f);
    EXPECT_EQ(p.m_size, 10.0f);
  }
}

TEST(ParticleEmitter, FileCodesMapOntoTracks) {
  ParticleEmitter emitter;
  EXPECT_EQ(&emitter.TrackByType(kParticleLife), &emitter.Track(kTrackLife));
  EXPECT_EQ(&emitter.TrackByType(kParticleSpread), &emitter.Track(kTrackSpread));
  // These codes land on the speed track, but setting a curve through them stores nothing: the call
  // returns the track and its curve stays -1.
  for (int code : {0, 2, 12, 255}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(&emitter.TrackByType(code), &emitter.Track(kTrackSpeed));
    EXPECT_EQ(&emitter.SetTrackCurve(code, 4), &emitter.Track(kTrackSpeed));
    EXPECT_EQ(emitter.Track(kTrackSpeed).curve, -1);
    EXPECT_EQ(emitter.GetTrackCurve(code), -1);
  }
  emitter.SetTrackCurve(kParticleEndAlpha, 3);
  EXPECT_EQ(emitter.GetTrackCurve(kParticleEndAlpha), 3);
  EXPECT_EQ(emitter.Track(kTrackEndAlpha).curve, 3);
}

// One spatial emitter of every random spread, 100 ticks from a fixed seed: the count of
// particles after each tick and the last state of the survivors. The numbers pin the order
// and the arithmetic of every draw through the C runtime's generator.
std::string Dump(const ParticleEmitter& emitter) {
  std::string text;
  // Ten numbers of at most 12 characters plus separators, newline and terminator need 138 bytes,
  // so no line is cut.
  char line[160];
  for (const ParticleRecord& p : emitter.m_particles) {
    std::snprintf(line, sizeof line, "%.6g %.6g %.6g | %.6g %.6g %.6g | %.6g %.6g %.6g %.6g\n", p.m_position.x,
                  p.m_position.y, p.m_position.z, p.m_velocity.x, p.m_velocity.y, p.m_velocity.z, p.m_size, p.m_alpha,
                  p.m_acceleration, p.m_colour.g);
    text += line;
  }
  return text;
}

TEST(ParticleEmitter, AHundredTicksFromAFixedSeed) {
  ParticleEmitter emitter;
  emitter.m_position = {1.0f, 2.0f, 3.0f, 0.0f};
  emitter.m_upVector = {0.0f, 0.6f, 0.8f, 0.0f};
  emitter.m_endColour = {1.0f, 0.0f, 1.0f, 1.0f};
  emitter.SetForce(0.0f, -1.0f, 0.0f, 2.0f);
  emitter.SetTrack(kTrackEmissionRate, 0.7f, 0.6f);
  emitter.SetTrack(kTrackLife, 20.0f, 6.0f);
  emitter.SetTrack(kTrackSpawnArea, 3.0f, 0.0f);
  emitter.SetTrack(kTrackStartSize, 4.0f, 1.0f);
  emitter.SetTrack(kTrackEndSize, 1.0f, 0.5f);
  emitter.SetTrack(kTrackStartAlpha, 1.0f, 0.2f);
  emitter.SetTrack(kTrackEndAlpha, 0.0f, 0.1f);
  emitter.SetTrack(kTrackSpread, 0.8f, 0.0f);
  emitter.SetTrack(kTrackSpeed, 0.5f, 0.2f);
  emitter.SetTrack(kTrackStartAcceleration, 0.1f, 0.05f);
  emitter.SetTrack(kTrackEndAcceleration, 0.3f, 0.05f);
  // Seeded once for the whole run. The ticks draw from one sequence, so a single draw added or
  // left out shifts the later values and shows in the text.
  crt::srand(1);
  std::string counts;
  for (int tick = 0; tick < 100; ++tick) {
    emitter.Tick(true, 0.75f);
    // A space follows every number, the last one included, and the expected string ends in a space
    // as well.
    counts += std::to_string(emitter.ParticleCount()) + " ";
  }
  EXPECT_EQ(counts,
            "0 0 0 1 1 1 2 3 3 3 4 4 5 6 7 7 8 9 9 10 10 11 11 12 13 13 14 14 14 14 15 15 15 15 14 15 14 13 12 13 "
            "14 14 15 14 14 13 13 14 14 13 14 14 12 12 11 13 11 12 13 13 13 13 13 14 14 15 15 14 15 16 17 15 15 16 "
            "16 16 15 14 15 15 16 17 17 16 16 16 16 15 15 15 16 15 15 15 15 16 16 15 15 16 ");
  // One row per survivor in list order, oldest first; the 16 rows agree with the last count above.
  EXPECT_EQ(Dump(emitter),
            "1.72784 -84.6337 15.8724 | 0.0558151 -9.13438 0.549029 | 1.63694 0.128768 0.320739 0.0557158\n"
            "5.82845 -70.0456 11.0924 | 0.248267 -8.0673 0.380053 | 1.62449 0.0227152 0.300412 0.0543156\n"
            "-1.05305 -58.2498 10.8568 | -0.0989578 -7.44829 0.424051 | 1.42164 -0.102885 0.314841 -0.0266404\n"
            "-0.205649 -53.4512 8.69543 | -0.105933 -7.12866 0.285958 | 1.47346 -0.0114518 0.325896 -0.0134458\n"
            "0.84482 -40.9121 11.3485 | -0.00717144 -6.2319 0.474006 | 2.18303 0.35121 0.267662 0.3223\n"
            "1.20586 -31.141 7.37722 | 0.00878303 -5.16999 0.320624 | 1.75133 0.0929466 0.235906 0.0997219\n"
            "-1.62172 -24.2574 9.64054 | -0.194906 -4.77837 0.450721 | 2.57703 0.38649 0.237613 0.35811\n"
            "2.41456 -21.3419 8.70551 | 0.0361789 -4.45913 0.410312 | 2.19633 0.176207 0.247861 0.269157\n"
            "2.07721 -12.9888 7.57205 | 0.0420233 -3.48071 0.378563 | 2.72532 0.536322 0.204237 0.449732\n"
            "0.0427791 -7.12552 6.06674 | -0.206276 -2.71402 0.333277 | 2.88706 0.50295 0.17671 0.530259\n"
            "1.20644 -5.44187 5.41904 | 0.0686946 -2.48001 0.332146 | 3.03491 0.605525 0.193675 0.601949\n"
            "-0.137342 -1.88838 6.98519 | -0.136218 -1.87381 0.477936 | 3.12717 0.762326 0.166597 0.710877\n"
            "0.216275 -1.22835 5.92779 | -0.110052 -1.78207 0.425241 | 3.29453 0.816222 0.177616 0.783189\n"
            "2.0917 0.545868 5.07573 | 0.0733143 -0.8624 0.344489 | 3.67634 0.812495 0.132583 0.835912\n"
            "0.548566 2.68223 5.03564 | 0.0738867 -0.334483 0.37987 | 3.74176 0.859674 0.100127 0.896114\n"
            "0.463826 3.31119 4.11786 | -0.101172 0.0239699 0.392846 | 3.74241 1.02051 0.0990215 0.965122\n");
}

}  // namespace

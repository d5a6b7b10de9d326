/*
 * Checks paths from three sides: motion groups that follow them, the editing and saving of their
 * nodes, and the server that loads them from an archive. The follower tests build a path from
 * points and a group at a known speed, call FollowOriented, then compare the group's progress,
 * position, speed and rotation with values worked out by hand. Progress lives in the group's
 * block, so successive calls carry on from where the last one stopped. The editing tests turn the
 * node array into a linked list before they use it, and the server tests write a small archive in
 * memory first.
 */
#include "Kernel/ZR_Path.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_PathServer.h"
#include "formats/PathWriter.h"

namespace {

using formats::PathPoint;

// Fills in the nodes and the plane and nothing else. The total length stays as the constructor
// left it, so tests that follow such a path rest on the lengths stored in the nodes.
std::unique_ptr<CZR_Path> PathThrough(const std::vector<PathPoint>& points, std::uint32_t plane = kPathPlaneXY) {
  auto path = std::make_unique<CZR_Path>();
  path->m_nodes = formats::SmoothPathNodes(points);
  path->m_plane = plane;
  return path;
}

// A group at its base speed already, so that a path of 100 % nodes keeps it.
CZR_MotionGroup GroupAt(float speed) {
  // The speeds go in after Init because Init sets speed back to 0.
  CZR_MotionGroup group;
  CZR_MotionGroup::Init(group);
  group.m_block.baseSpeed = speed;
  group.m_block.speed = speed;
  return group;
}

TEST(PathFollower, StraightChordsAdvanceExactlyTheArcAndWriteThePlanesCoordinates) {
  // 0.02 x 50 sub-steps: one call moves dt x speed along the path.
  struct Case {
    std::uint32_t plane;
    int first, second;  // the world coordinates written
  };
  for (const Case& c : {Case{kPathPlaneXY, 0, 1}, Case{kPathPlaneXZ, 0, 2}, Case{kPathPlaneYZ, 1, 2}}) {
    // The chords are (30, 40), 50 long, and (60, 80), 100 long, in the same direction. That keeps
    // both segments straight, so arc and chord distances agree.
    std::unique_ptr<CZR_Path> path = PathThrough({{10, 20}, {40, 60}, {100, 140}}, c.plane);
    CZR_MotionGroup group = GroupAt(2.0f);
    group.m_block.anchor[0] = 5;
    group.m_block.anchor[1] = 7;
    // The -1 marks coordinates that were not written. The indices 0, 1 and 2 add up to 3, so 3 -
    // first - second below names the one outside the plane, for example 3 - 0 - 2 = 1 for XZ.
    group.m_block.position[0] = group.m_block.position[1] = group.m_block.position[2] = -1;
    ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 10.0f));  // 20 along the first chord of 50
    EXPECT_NEAR(group.m_block.progress.chordDistance, 20.0f, 1e-4f);
    EXPECT_NEAR(group.m_block.position[c.first], 5 + 12.0f, 1e-4f);
    EXPECT_NEAR(group.m_block.position[c.second], 7 + 16.0f, 1e-4f);
    EXPECT_EQ(group.m_block.position[3 - c.first - c.second], -1) << "the third coordinate stays";
    // The second call adds 20 x 2 = 40 to the 20 already done. Of these 60, 50 use up the first
    // chord and 10 go into the second, giving (30, 40) + (6, 8) = (36, 48).
    ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 20.0f));  // 60: 10 into the second chord
    EXPECT_EQ(group.m_block.progress.segment, 1);
    EXPECT_NEAR(group.m_block.progress.chordDistance, 10.0f, 1e-3f);
    EXPECT_NEAR(group.m_block.position[c.first], 5 + 36.0f, 1e-3f);
    EXPECT_NEAR(group.m_block.position[c.second], 7 + 48.0f, 1e-3f);
    EXPECT_NEAR(group.m_block.progress.arcTravelled, 60.0f, 1e-3f);
    EXPECT_NEAR(group.m_block.progress.chordTravelled, 60.0f, 1e-3f);
  }
}

TEST(PathFollower, APlaneOutsideTheThreeMovesTheStateOnly) {
  std::unique_ptr<CZR_Path> path = PathThrough({{0, 0}, {100, 0}}, 3);
  CZR_MotionGroup group = GroupAt(1.0f);
  // An unknown plane is no error: the call still returns true and the progress moves on, while the
  // three coordinates keep the zeros they had.
  ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 10.0f));
  EXPECT_NEAR(group.m_block.progress.chordDistance, 10.0f, 1e-4f);
  for (float coordinate : group.m_block.position) EXPECT_EQ(coordinate, 0.0f);
}

TEST(PathFollower, ACurvedSegmentKeepsThePointOnTheCurveAndTheArcPerCall) {
  // A bend of 90 degrees: the inner node's tangent is diagonal, so both segments curve.
  std::unique_ptr<CZR_Path> path = PathThrough({{0, 0}, {100, 0}, {100, 100}});
  const PathNode& first = path->m_nodes[0];
  const PathNode& bend = path->m_nodes[1];
  // Node angles are measured from the chord, not from the x axis. The tangent at the bend points
  // at 45 degrees; the chord coming in lies at 0 and the one going out at 90, hence +45 and -45.
  ASSERT_NEAR(bend.inAngle, std::numbers::pi_v<float> / 4, 1e-6f);
  ASSERT_NEAR(bend.outAngle, -std::numbers::pi_v<float> / 4, 1e-6f);
  ASSERT_GT(first.segmentLength, first.chordLength);
  CZR_MotionGroup group = GroupAt(3.0f);
  group.m_block.orient = 1;
  for (int frame = 1; frame <= 3; ++frame) {
    ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 10.0f));
    EXPECT_NEAR(group.m_block.progress.arcTravelled, 30.0f * frame, 1e-3f);
  }
  // The first chord runs along x from the origin, so x is the chord distance itself. The Hermite
  // offset is a share of the chord, so y is that offset times 100.
  const float d = group.m_block.progress.chordDistance, s = d / first.chordLength;
  EXPECT_LT(d, 90.0f) << "the chord gains less than the arc";
  EXPECT_NEAR(group.m_block.position[0], d, 1e-3f);
  EXPECT_NEAR(group.m_block.position[1], 100.0f * HermiteOffset(first.outTangent, bend.inTangent, s), 1e-3f);
  // The rotation turns x onto the curve's direction where the last sub-step began, one
  // step of 30 / 50 of arc back.
  const float slope = HermiteSlope(first.outTangent, bend.inTangent, s);
  // On a slope, 0.6 of arc covers 0.6 / sqrt(1 + slope²) of chord, and dividing by the chord
  // length turns it into a share like s. The slope is taken at the end of the sub-step instead of
  // its start, which is near enough for the 1e-4 tolerance.
  const float before = s - 0.6f / std::sqrt(1 + slope * slope) / first.chordLength;
  const float heading = std::atan(HermiteSlope(first.outTangent, bend.inTangent, before));
  EXPECT_NEAR(group.m_block.rotation.Row(0).x, std::cos(heading), 1e-4f);
  EXPECT_NEAR(group.m_block.rotation.Row(0).y, std::sin(heading), 1e-4f);
}

TEST(PathFollower, OrientationFollowsThePlaneAndTheOrientFlag) {
  struct Case {
    std::uint32_t plane;
    D3DXMATRIX* (*rotation)(D3DXMATRIX*, float);
    float sign;
  };
  const float heading = std::atan2(1.0f, 1.0f);  // a straight diagonal path
  // The Y rotation needs the minus sign because a positive D3DXMatrixRotationY turns x towards -z,
  // while the path leads from x towards +z. The Z rotation turns x towards y and the X rotation
  // turns y towards z, so both take the heading as it is.
  for (const Case& c : {Case{kPathPlaneXY, D3DXMatrixRotationZ, 1}, Case{kPathPlaneXZ, D3DXMatrixRotationY, -1},
                        Case{kPathPlaneYZ, D3DXMatrixRotationX, 1}}) {
    std::unique_ptr<CZR_Path> path = PathThrough({{0, 0}, {100, 100}}, c.plane);
    CZR_MotionGroup group = GroupAt(1.0f);
    ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 1.0f));
    EXPECT_EQ(group.m_block.rotation.Row(0).x, 1.0f) << "no orient flag, no turn";
    group.m_block.orient = 1;
    ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 1.0f));
    D3DXMATRIX expected;
    c.rotation(&expected, c.sign * heading);
    // bit_cast copies the sixteen floats as they lie, so the rows compared below are the rows of
    // the D3DX matrix.
    const CMatrix4 want = std::bit_cast<CMatrix4>(expected);
    for (int r = 0; r < 4; ++r) {
      EXPECT_NEAR(group.m_block.rotation.Row(r).x, want.Row(r).x, 1e-5f) << c.plane;
      EXPECT_NEAR(group.m_block.rotation.Row(r).y, want.Row(r).y, 1e-5f) << c.plane;
      EXPECT_NEAR(group.m_block.rotation.Row(r).z, want.Row(r).z, 1e-5f) << c.plane;
    }
  }
}

TEST(PathFollower, PassingTheEndRestartsAtNodeZeroDroppingTheOvershoot) {
  std::unique_ptr<CZR_Path> path = PathThrough({{0, 0}, {10, 0}});
  CZR_MotionGroup group = GroupAt(0.4f);
  // The start is 2 short of the end and the call advances 4. The arc offset of 1 is there to show
  // that the restart clears it too; with nodes of 100 % it does not affect the speed.
  group.m_block.progress.chordDistance = 8;
  group.m_block.progress.arcOffset = 1;
  ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 10.0f));  // 4 a call: 8 -> past 10
  EXPECT_EQ(group.m_block.progress.segment, 0);
  EXPECT_EQ(group.m_block.progress.arcOffset, 0.0f);
  EXPECT_NEAR(group.m_block.progress.chordDistance, 4.0f, 1e-4f) << "a fresh call's advance, not 2 of overshoot";
  EXPECT_NEAR(group.m_block.position[0], 4.0f, 1e-4f);
}

TEST(PathFollower, AnAdvanceLongerThanThePathRestartsOnceAndStops) {
  std::unique_ptr<CZR_Path> path = PathThrough({{0, 0}, {10, 0}, {20, 0}});
  // The advance is 1e6 x 10 against a path 20 long. After the restart the end is passed again, and
  // the group is left at node zero instead of going round until the advance is used up.
  CZR_MotionGroup group = GroupAt(1e6f);
  ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 10.0f));
  EXPECT_EQ(group.m_block.progress.segment, 0);
  EXPECT_EQ(group.m_block.progress.chordDistance, 0.0f);
  EXPECT_EQ(group.m_block.position[0], 0.0f);
}

TEST(PathFollower, ASegmentOutsideThePathStartsAgainAtNodeZero) {
  std::unique_ptr<CZR_Path> path = PathThrough({{0, 0}, {10, 0}, {20, 0}});
  // Three nodes give the segments 0 and 1. Segment 2 would start at the last node, which has no
  // next one, so it counts as outside just as -1 and 1000 do. The stored distance of 3 is dropped
  // as well: the result is 0.1 x 10 = 1, not 4.
  for (std::int32_t segment : {-1, 2, 1000}) {
    CZR_MotionGroup group = GroupAt(0.1f);
    group.m_block.progress.segment = segment;
    group.m_block.progress.chordDistance = 3;
    ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 10.0f));
    EXPECT_EQ(group.m_block.progress.segment, 0) << segment;
    EXPECT_NEAR(group.m_block.progress.chordDistance, 1.0f, 1e-4f) << segment;
  }
}

TEST(PathFollower, FewerThanTwoNodesReturnFalseAndTouchNothing) {
  // No nodes and one node are tried separately, because the empty path has not even a node zero to
  // read.
  for (const std::vector<PathPoint>& points : {std::vector<PathPoint>{}, std::vector<PathPoint>{{5, 5}}}) {
    std::unique_ptr<CZR_Path> path = PathThrough(points);
    CZR_MotionGroup group = GroupAt(1.0f);
    group.m_block.progress.chordDistance = 3;
    EXPECT_FALSE(CZR_Path::FollowOriented(path.get(), &group, 10.0f));
    EXPECT_EQ(group.m_block.progress.chordDistance, 3.0f);
    EXPECT_EQ(group.m_block.speed, 1.0f);
  }
}

TEST(PathFollower, AGroupEasesTowardsTheNextNodesShareOfItsBaseSpeed) {
  // speed += dt (target² - speed²) / 2c with c = segment length - arc offset.
  std::unique_ptr<CZR_Path> path = PathThrough({{0, 0, 100}, {100, 0, 50}});
  CZR_MotionGroup group = GroupAt(10.0f);
  group.m_block.speed = 0;
  group.m_block.progress.arcOffset = 20;
  ASSERT_TRUE(CZR_Path::FollowOriented(path.get(), &group, 4.0f));
  // The target is 50 % of the base speed 10, so its square is 25, and the starting speed is 0.
  // With c near 80 this gives 4 x 25 / 160, about 0.625.
  EXPECT_FLOAT_EQ(group.m_block.speed, 4.0f * 25.0f / (2.0f * (path->m_nodes[0].segmentLength - 20.0f)));
  for (int frame = 0; frame < 200; ++frame) {
    // Going back to the start of the chord keeps the group on this segment, as a call at speed 5
    // advances 20 of the 100. The speed can then settle at 5, where target² - speed² is zero and
    // nothing more is added.
    group.m_block.progress.chordDistance = 0;
    CZR_Path::FollowOriented(path.get(), &group, 4.0f);
  }
  EXPECT_NEAR(group.m_block.speed, 5.0f, 1e-3f) << "half the base speed";

  CZR_MotionGroup steady = GroupAt(10.0f);
  std::unique_ptr<CZR_Path> flat = PathThrough({{0, 0}, {1000, 0}});
  ASSERT_TRUE(CZR_Path::FollowOriented(flat.get(), &steady, 4.0f));
  EXPECT_EQ(steady.m_block.speed, 10.0f) << "100 % keeps the base speed";

  CZR_MotionGroup stuck = GroupAt(10.0f);
  // With the arc offset equal to the segment length c is 0. Speed and target are both 10 here, so
  // the plain formula would be 0 / 0 and turn the speed into NaN.
  stuck.m_block.progress.arcOffset = flat->m_nodes[0].segmentLength;
  ASSERT_TRUE(CZR_Path::FollowOriented(flat.get(), &stuck, 4.0f));
  EXPECT_EQ(stuck.m_block.speed, 10.0f) << "no arc left to ease over keeps the speed";
}

TEST(MotionGroup, InitFillsTheRecordAndReleaseFreesItsParts) {
  CZR_MotionGroup group;
  // Both values are set before Init to show the difference: the speed of 7 is reset to 0, while
  // the orient flag survives.
  group.m_block.orient = 1;
  group.m_block.speed = 7;
  CZR_MotionGroup::Init(group);
  const MotionGroupBlock& b = group.m_block;
  EXPECT_EQ(b.size, 188u);
  EXPECT_EQ(b.colour, 0xFF447788u);
  EXPECT_EQ(b.swingLower, -30.0f);
  EXPECT_EQ(b.swingUpper, 30.0f);
  EXPECT_EQ(b.axis[1], 1.0f);
  EXPECT_EQ(b.rotation.Row(2).z, 1.0f);
  EXPECT_EQ(b.motionKind, 1u);
  EXPECT_EQ(b.pathId, kNoResource);
  EXPECT_EQ(b.value180, 1u);
  EXPECT_EQ(b.speed, 0.0f);
  EXPECT_EQ(b.orient, 1) << "the level's block decides the orient flag";
  ASSERT_TRUE(group.m_pWork && group.m_pObjects);
  // The work buffer must come zeroed as far as entry 127, and the object list starts empty with a
  // step of 160.
  EXPECT_EQ((*group.m_pWork)[127], 0);
  EXPECT_EQ(group.m_pObjects->m_nCount, 0);
  EXPECT_EQ(group.m_pObjects->m_nStep, 160);
  CZR_MotionGroup::Init(group);  // again: the old parts are freed, not leaked
  CZR_MotionGroup::Release(group);
  EXPECT_EQ(group.m_pWork, nullptr);
  EXPECT_EQ(group.m_pObjects, nullptr);
}

TEST(PathEditing, ListRoundTripFlipsToScreenCoordinatesAndSaveLoadsBack) {
  std::unique_ptr<CZR_Path> path = PathThrough({{0, 100, 100}, {50, 150, 80}, {100, 100, 60}});
  path->m_plane = kPathPlaneXZ;
  path->m_origin[1] = 3;
  path->m_useOrigin = 1;
  path->ArrayToList();
  ASSERT_NE(path->m_pList, nullptr);
  // The list holds y as 600 - y, so 150 becomes 450. Mirroring y also reverses the sense of
  // rotation, which is why the node angles change sign.
  EXPECT_EQ(path->m_pList->next->node.y, 450.0f);
  EXPECT_EQ(path->m_pList->next->node.inAngle, -path->m_nodes[1].inAngle);
  EXPECT_EQ(path->m_pList->next->previous, path->m_pList);

  std::FILE* file = std::tmpfile();
  ASSERT_TRUE(path->Save(file));
  const long size = std::ftell(file);
  // A header of 31 bytes and 40 for each node, here 151. Load is given this size, and the file
  // must be rewound first because Save leaves the position at the end.
  EXPECT_EQ(size, 31 + 3 * 40);
  std::rewind(file);
  CZR_Path loaded;
  ASSERT_TRUE(loaded.Load(file, static_cast<std::uint32_t>(size)));
  std::fclose(file);
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(loaded.m_plane, kPathPlaneXZ);
  EXPECT_EQ(loaded.m_origin[1], 3.0f);
  EXPECT_EQ(loaded.m_useOrigin, 1);
  // The loaded node has y = 150 and the angle with its first sign, so the file keeps path
  // coordinates and not the flipped ones of the list.
  EXPECT_EQ(loaded.m_nodes[1].y, 150.0f);
  EXPECT_EQ(loaded.m_nodes[1].inAngle, path->m_nodes[1].inAngle);
  EXPECT_EQ(loaded.m_nodes[2].speedPercent, 60.0f);
  // The test never sets a total length itself, so the value was computed on the way. The last node
  // starts no segment, so three nodes contribute two lengths.
  EXPECT_NEAR(loaded.m_totalLength, path->m_nodes[0].segmentLength + path->m_nodes[1].segmentLength, 0.1f);
}

TEST(PathEditing, TangentsLengthsTurnsAndPicks) {
  CZR_Path path;
  path.m_nodes = formats::SmoothPathNodes({{0, 0}, {30, 40}, {60, 80}, {90, 120}});
  path.ArrayToList();
  PathListNode* second = path.m_pList->next;
  CZR_Path::UpdateTangents(second);  // collinear: the tangent is the chord
  EXPECT_NEAR(second->node.inAngle, 0.0f, 1e-6f);
  EXPECT_NEAR(second->node.outAngle, 0.0f, 1e-6f);
  EXPECT_NEAR(second->node.chordLength, 50.0f, 1e-4f);
  // Three straight segments of 50. The length is checked before TurnNode, while the path is still
  // straight.
  EXPECT_NEAR(path.ComputeLength(), 150.0f, 0.01f);
  CZR_Path::TurnNode(second, 0.5f);
  // The node's angle was 0, so after a turn of 0.5 radians the stored tangent is tan(0.5), about
  // 0.546.
  EXPECT_NEAR(second->node.outTangent, std::tan(0.5f), 1e-6f);

  // Screen coordinates: (30, 560) scaled by 2 is (60, 1120).
  EXPECT_EQ(path.PickNode({62, 1118}, 2, 2, 4), second);
  // With a reach of 4 around x = 60, the value 64 lies exactly on the right edge and misses, while
  // 62 above was a hit.
  EXPECT_EQ(path.PickNode({64, 1120}, 2, 2, 4), nullptr) << "the right edge is outside";

  CZR_Path single;
  single.m_nodes = formats::SmoothPathNodes({{1, 1}});
  single.m_totalLength = 5;
  single.ArrayToList();
  // One node has no segment, so the function returns 0 and leaves m_totalLength at its old 5. A
  // caller cannot take the member as the result in this case.
  EXPECT_EQ(single.ComputeLength(), 0.0f);
  EXPECT_EQ(single.m_totalLength, 5.0f);
  float x = 1, y = 0;
  // The point is turned in place, with the angle in radians; a quarter turn takes (1, 0) to (0,
  // 1).
  RotatePoint2D(std::numbers::pi_v<float> / 2, x, y);
  EXPECT_NEAR(x, 0.0f, 1e-6f);
  EXPECT_NEAR(y, 1.0f, 1e-6f);
}

// Builds an archive whose first group is of another type, so that the tests have a valid ID that
// is not a path. The path entries are named by their index, Path_0.pth onwards, in the order
// given.
formats::ArchiveWriter PathArchive(const std::vector<std::vector<std::uint8_t>>& paths) {
  formats::ArchiveWriter writer;
  writer.Group("Other", 4);
  writer.Entry("Text.msg", {1});
  writer.Group("Paths", kPathTypeKey);
  for (size_t i = 0; i < paths.size(); ++i) writer.Entry("Path_" + std::to_string(i) + ".pth", paths[i]);
  return writer;
}

TEST(PathServer, LoadsOncePerIDAndRefusesIDsOfOtherTypes) {
  formats::PathFields fields;
  fields.nodes = formats::SmoothPathNodes({{0, 0}, {10, 0}, {10, 10}});
  fields.plane = kPathPlaneYZ;
  fields.totalLength = formats::PathLength(fields.nodes);
  ArchiveSession session(PathArchive({formats::PathBytes(fields)}));
  CZR_PathServer* server = session.resources->PathServer();
  // The archive has two entries but one slot: Text.msg belongs to the other group and is not
  // counted.
  ASSERT_EQ(server->SlotCount(), 1u);
  const ResourceID id = session.names.IdByName("Path_0.pth");
  CZR_Path* path = server->GetPath(id);
  ASSERT_NE(path, nullptr);
  // The second request returns the same object, so the path is not loaded twice and callers share
  // it.
  EXPECT_EQ(server->GetPath(id), path);
  EXPECT_EQ(path->Count(), 3);
  EXPECT_EQ(path->m_plane, kPathPlaneYZ);
  EXPECT_EQ(path->m_nodes[2].y, 10.0f);
  EXPECT_EQ(server->GetPath(kNoResource), nullptr);
  EXPECT_EQ(server->GetPath(session.names.IdByName("Text.msg")), nullptr);
  // Both groups have a single entry, so this ID names nothing. Like the missing ID and the one of
  // another type, it yields a null pointer and no fatal error.
  EXPECT_EQ(server->GetPath(MakeResourceID(1, 5)), nullptr);
  // From here on the test goes by the ID and no longer uses the earlier pointer; the server must
  // be able to supply the path again after a release.
  server->ReleaseAll();
  EXPECT_NE(server->GetPath(id), nullptr);
}

TEST(PathServer, DamagedResourcesAreFatal) {
  formats::PathFields lying;
  lying.nodes = formats::SmoothPathNodes({{0, 0}, {10, 0}});
  // The header claims three nodes while the data holds two, so reading the third runs past the end
  // of the resource.
  lying.storedCount = 3;
  std::vector<std::uint8_t> badMagic = formats::PathBytes(lying);
  badMagic[0] = 'Q';
  std::vector<std::uint8_t> shortHeader = formats::PathBytes({});
  // A path without nodes less its last byte, so the data ends before the header is complete.
  shortHeader.pop_back();
  ArchiveSession session(PathArchive({formats::PathBytes(lying), badMagic, shortHeader, {}}));
  CZR_PathServer* server = session.resources->PathServer();
  for (const char* name : {"Path_0.pth", "Path_1.pth", "Path_2.pth"}) {
    EXPECT_EQ(FatalMessage([&] { server->GetPath(session.names.IdByName(name)); }), "Ошибка чтения файла") << name;
  }
  const ResourceID empty = session.names.IdByName("Path_3.pth");
  // An empty resource has a message of its own that names the ID, unlike the three above, which
  // share the Russian text for a file read error.
  EXPECT_EQ(FatalMessage([&] { server->GetPath(empty); }), "File Size is Zero PathID=" + std::to_string(empty) + "\n");
}

}  // namespace

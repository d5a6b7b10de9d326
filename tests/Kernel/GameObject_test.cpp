#include "Kernel/ZR_GameObject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numbers>

#include "ArchiveSession.h"
#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_ObjectTemplate.h"

namespace {

constexpr float kQuarter = std::numbers::pi_v<float> / 2;
constexpr float kNear = 1e-5f;

struct Point {
  float x, y, z;
};

// The point (as a row vector with w = 1) times the matrix.
Point Transform(const CMatrix4& m, Point p) {
  const CVector4 v = m.Row(0) * p.x + m.Row(1) * p.y + m.Row(2) * p.z + m.Row(3);
  return {v.x, v.y, v.z};
}

void ExpectPoint(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, kNear);
  EXPECT_NEAR(actual.y, expected.y, kNear);
  EXPECT_NEAR(actual.z, expected.z, kNear);
}

// An object with a template-like shape of its own: scale, pivot, render mode and placement.
struct Placed {
  explicit Placed(std::int32_t mode, CZR_GameObject* parent = nullptr) : object(parent, nullptr, nullptr) {
    object.Block()->renderMode = mode;
    for (float& s : object.m_scale) s = 1.0f;
  }
  Placed& At(float x, float y, float z) {
    object.Block()->position[0] = x;
    object.Block()->position[1] = y;
    object.Block()->position[2] = z;
    return *this;
  }
  Placed& Turned(float pitch, float yaw, float roll) {
    object.Block()->angles[0] = pitch;
    object.Block()->angles[1] = yaw;
    object.Block()->angles[2] = roll;
    return *this;
  }
  CMatrix4 World(bool withoutScale = false) const {
    CMatrix4 m;
    object.UpdateWorldMatrix(m, withoutScale);
    return m;
  }
  Point Rotated() const {
    float p[3];
    object.RotatedWorldPosition(p);
    return {p[0], p[1], p[2]};
  }
  CZR_GameObject object;
};

TEST(GameObject, NewObjectHasTheKindFourDefaults) {
  CZR_GameObject object(nullptr, nullptr, nullptr);
  const GameObjectBlock& block = *object.Block();
  EXPECT_EQ(block.size, 188u);
  EXPECT_EQ(block.kind, 4u);
  EXPECT_EQ(block.templateId, 0);
  EXPECT_EQ(block.pathId, -1);
  EXPECT_EQ(block.objectId, -1);
  EXPECT_EQ(block.prizeId, -1);
  EXPECT_EQ(block.effectId, -1);
  EXPECT_EQ(block.switchedOn, 1);
  EXPECT_EQ(block.reserved7, 0x0FFFFFFFu);
  EXPECT_EQ(block.compoundGroup, 0xFFFF);
  EXPECT_EQ(block.motionGroup, 0xFFFF);
  EXPECT_EQ(block.flags, 0u);
  EXPECT_EQ(object.m_soundChannel, -1);
  EXPECT_EQ(object.m_listIndex, 0xFFFF);
  EXPECT_EQ(object.m_world.Row(3).x, 0.0f);
  EXPECT_EQ(object.m_world.Row(0).x, 0.0f);
  // Without a template the width and height stay the block's; a state without a record
  // has no frames.
  object.Block()->width = 7;
  EXPECT_EQ(*object.GetWidth(), 7);
  EXPECT_EQ(*object.GetFrames(), 0);
}

// The whole kind-4 block goes out and comes back, as levels store it.
TEST(GameObject, SavesAndLoadsItsWholeBlock) {
  formats::ArchiveWriter writer;
  writer.Group("Blocks", 1, "Blocks");
  // The directory's size bounds what is read back: the loose file starts at the block's size.
  writer.Loose("Saved.blk", std::vector<std::uint8_t>(188, 0));
  ArchiveSession session(writer);
  const ResourceID id = session.names.IdByName("Saved.blk");
  CZR_GameObject saved(nullptr, nullptr, nullptr);
  saved.Block()->size = 56;
  saved.Block()->flags = 0x4004;
  saved.Block()->travelOffset[2] = 7.5f;
  ASSERT_TRUE(session.resources->BlockStream()->OpenWrite(id));
  saved.Save(session.resources.get());
  session.resources->CloseWriteFile();
  std::ifstream in(session.scratch.path() / "SRC_Resource" / "Blocks" / "Saved.blk", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.size(), 188u);
  EXPECT_EQ(bytes[0], static_cast<char>(188));
  EXPECT_EQ(bytes[104], 0x04);
  EXPECT_EQ(bytes[105], 0x40);
  CZR_GameObject loaded(nullptr, nullptr, nullptr);
  ASSERT_TRUE(session.resources->OpenStream(id));
  loaded.Load(session.resources.get());
  EXPECT_EQ(loaded.Block()->flags, 0x4004u);
  EXPECT_EQ(loaded.Block()->travelOffset[2], 7.5f);
  EXPECT_EQ(loaded.Block()->motionGroup, 0xFFFF);
}

TEST(GameObject, ScalePivotRotationThenTranslation) {
  Placed mesh(kRenderMesh);
  mesh.At(10, 20, 30).Turned(0, 0, kQuarter);
  mesh.object.m_scale[0] = 2;
  mesh.object.m_pivot[0] = 1;
  // (0.5, 0, 0) scales onto the pivot, which sits at the position.
  ExpectPoint(Transform(mesh.World(), {0.5f, 0, 0}), {10, 20, 30});
  // Without the scale the pivot itself sits there.
  ExpectPoint(Transform(mesh.World(true), {1, 0, 0}), {10, 20, 30});
  // The roll turns x onto y.
  ExpectPoint(Transform(mesh.World(), {1, 0, 0}), {10, 21, 30});

  // A flat object keeps z at scale 1; a mesh takes the template's.
  Placed flat(kRenderFlat);
  flat.object.m_scale[2] = 4;
  mesh.object.m_scale[2] = 4;
  EXPECT_NEAR(flat.World().Row(2).z, 1.0f, kNear);
  mesh.Turned(0, 0, 0);
  EXPECT_NEAR(mesh.World().Row(2).z, 4.0f, kNear);

  // Yaw about y after pitch about x: (0, 0, 1) pitched a quarter goes to (0, -1, 0), which
  // yaw leaves; yawed first it would go to (1, 0, 0) and stay.
  Placed turned(kRenderMesh);
  turned.Turned(kQuarter, kQuarter, 0);
  ExpectPoint(Transform(turned.World(), {0, 0, 1}), {0, -1, 0});
}

TEST(GameObject, ScreenModeKeepsOnlyRollAndThePlane) {
  Placed screen(kRenderScreen);
  screen.At(10, 20, 99).Turned(0.5f, 0.7f, kQuarter);
  screen.object.m_pivot[2] = 5;
  screen.object.m_scale[2] = 3;
  const CMatrix4 world = screen.World();
  ExpectPoint(Transform(world, {0, 0, 0}), {10, 20, 0});
  ExpectPoint(Transform(world, {1, 0, 0}), {10, 21, 0});
  ExpectPoint(Transform(world, {0, 0, 1}), {10, 20, 1});
}

// What each kind of parent passes on to a child at (1, 0, 0) of its own.
TEST(GameObject, ParentChainPassesMatrixByTheParentsFlags) {
  Placed parent(kRenderMesh);
  parent.At(10, 20, 30).Turned(0, 0, kQuarter);
  for (float& s : parent.object.m_scale) s = 2;
  // A stored matrix unlike the computed one: scale 3 and translation (5, 6, 7).
  parent.object.m_world = CMatrix4::FromRows({3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {5, 6, 7, 1});
  Placed child(kRenderMesh, &parent.object);
  child.At(1, 0, 0);

  const struct {
    std::uint32_t flags;
    Point origin;  // where the child's own origin lands
    Point xAxis;   // where its (1, 0, 0) lands, less the origin
  } cases[] = {
      // Recomputed without the parent's scale: turned by the roll, moved, not doubled.
      {0, {10, 21, 30}, {0, 1, 0}},
      // The stored matrix unchanged, its scale included.
      {0x8, {8, 6, 7}, {3, 0, 0}},
      // Only the stored translation.
      {0x8 | 0x100, {6, 6, 7}, {1, 0, 0}},
      // 0x100 alone means nothing.
      {0x100, {10, 21, 30}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    parent.object.Block()->flags = c.flags;
    const CMatrix4 world = child.World();
    const Point origin = Transform(world, {0, 0, 0});
    const Point x = Transform(world, {1, 0, 0});
    ExpectPoint(origin, c.origin);
    ExpectPoint({x.x - origin.x, x.y - origin.y, x.z - origin.z}, c.xAxis);
  }

  // A grandparent's scale does not reach either: it is dropped at every level.
  parent.object.Block()->flags = 0;
  Placed grandchild(kRenderMesh, &child.object);
  const CMatrix4 deep = grandchild.World();
  EXPECT_NEAR(CVector4(deep.Row(0)).Length(), 1.0f, kNear);
}

TEST(GameObject, RotatedPositionTurnsByTheParentsAnglesPitchYawRoll) {
  Placed grandparent(kRenderMesh);
  grandparent.At(100, 0, 0).Turned(0, 0, kQuarter);
  Placed parent(kRenderMesh, &grandparent.object);
  parent.At(1, 0, 0).Turned(kQuarter, kQuarter, 0);
  Placed child(kRenderMesh, &parent.object);
  child.At(0, 1, 0);
  // Without a parent the position is the block's.
  ExpectPoint(grandparent.Rotated(), {100, 0, 0});
  // The parent's (1, 0, 0) turned by the grandparent's roll only.
  ExpectPoint(parent.Rotated(), {100, 1, 0});
  // (0, 1, 0): pitch gives (0, 0, 1), then the negative yaw (1, 0, 0); the grandparent's
  // roll does not act on it.
  ExpectPoint(child.Rotated(), {101, 1, 0});
  parent.Turned(kQuarter, kQuarter, kQuarter);
  ExpectPoint(child.Rotated(), {100, 2, 0});

  // Screen objects turn by roll in the plane and lose z.
  Placed screenParent(kRenderScreen);
  screenParent.At(0, 0, 50).Turned(1, 1, kQuarter);
  Placed screen(kRenderScreen, &screenParent.object);
  screen.At(2, 0, 9);
  ExpectPoint(screen.Rotated(), {0, 2, 0});
}

// The sound manager follows an object through what it reads of it as a sound owner: the
// world position adds the parents' positions without turning them.
TEST(GameObject, AsASoundOwnerItGivesItsBlockAndItsChannel) {
  Placed parent(kRenderScreen);
  parent.At(10, 20, 30);
  parent.object.Block()->angles[1] = kQuarter;
  Placed child(kRenderScreen, &parent.object);
  child.At(1, 2, 3);
  child.object.Block()->templateId = 0x70004;
  child.object.m_state = 5;
  child.object.m_active = true;
  CZR_SoundOwner& owner = child.object;
  float position[3], world[3];
  owner.SoundOwnerPosition(position);
  owner.SoundOwnerWorldPosition(world);
  ExpectPoint({position[0], position[1], position[2]}, {1, 2, 3});
  ExpectPoint({world[0], world[1], world[2]}, {11, 22, 33});
  EXPECT_EQ(owner.SoundOwnerTemplateId(), 0x70004);
  EXPECT_EQ(owner.SoundOwnerState(), 5);
  EXPECT_TRUE(owner.SoundOwnerActive());
  owner.SoundChannel() = 7;
  EXPECT_EQ(child.object.m_soundChannel, 7);
}

TEST(GameObject, RetiringATreeClearsEveryPresentChild) {
  CZR_GameObject parent(nullptr, nullptr, nullptr);
  auto* child = new CZR_GameObject(&parent, nullptr, nullptr);
  auto* grandchild = new CZR_GameObject(child, nullptr, nullptr);
  for (CZR_GameObject* o : {&parent, child, grandchild}) o->m_visible = o->m_active = o->m_inUse = true;
  // An empty slot (a record without template) between two; the children are the parents'
  // own, which delete them.
  parent.m_children = {{false, true, child, true}, {}, {false, false, nullptr}};
  child->m_children = {{false, true, grandchild, true}};
  EXPECT_TRUE(grandchild->IsShownInHierarchy());
  child->m_visible = false;
  EXPECT_FALSE(grandchild->IsShownInHierarchy());
  child->m_visible = true;

  parent.DeactivateTree();
  for (CZR_GameObject* o : {&parent, child, grandchild}) {
    EXPECT_FALSE(o->m_visible);
    EXPECT_FALSE(o->m_active);
    EXPECT_FALSE(o->m_inUse);
  }
}

// The object deletes its block through the base, and each layout frees what it owns: the
// caption its letter list but not the letters.
TEST(GameObject, DataBlockFreesWhatItsLayoutOwns) {
  CZR_GameObject letter(nullptr, nullptr, nullptr);
  {
    auto* caption = new CZR_GameObject(nullptr, nullptr, nullptr);
    auto* data = new CaptionData;
    data->letters = std::make_unique<CPtrArray<CZR_GameObject>>(1, 1);
    data->letters->Add(&letter);
    caption->m_pAutomatData = data;
    delete caption;
  }
  EXPECT_EQ(letter.Block()->kind, 4u);
  auto* plane = new CZR_GameObject(nullptr, nullptr, nullptr);
  auto* shadow = new ShadowPlaneData;
  shadow->quad = new MeshRecord;
  plane->m_pAutomatData = shadow;
  delete plane;
}

}  // namespace

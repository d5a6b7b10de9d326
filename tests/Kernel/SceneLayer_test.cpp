/*
 * Checks how a scene layer updates, draws, reuses and clears the objects in its lists, with no
 * graphics device. Recorder objects count their own updates and append themselves to one shared
 * vector when drawn, so a test can compare that vector with the order it expects. The fixture's
 * helpers hand each new object to the layer's opaque or transparent list and return a raw pointer,
 * through which the test adjusts the object before it calls Update or Render.
 */
#include "Kernel/ZR_SceneLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_ObjectTemplate.h"

namespace {

// An object in use that notes each update and each drawing.
struct Recorder : CZR_GameObject {
  Recorder(std::vector<const Recorder*>* drawn, CZR_GameMainFrame* frame)
      : CZR_GameObject(nullptr, nullptr, frame), drawn(drawn) {
    // Tick is a member of Recorder, so its pointer has to be cast to the base's callback type. The
    // cast holds because the object that stores the callback is itself a Recorder.
    m_updateCallback = static_cast<UpdateCallback>(&Recorder::Tick);
    m_renderCallback = &CZR_GameObject::RenderThroughVirtual;
    m_visible = m_active = m_inUse = true;
  }
  void Render() override { drawn->push_back(this); }
  void Tick(float) {
    ++ticks;
    if (onTick) onTick(*this);
  }

  std::vector<const Recorder*>* drawn;
  int ticks = 0;
  std::function<void(Recorder&)> onTick;
};

class SceneLayerTest : public ::testing::Test {
 protected:
  SceneLayerTest() { withMesh_.m_pMeshes[0] = &mesh_; }

  // A transparent object whose world matrix puts its mesh centre at view depth z.
  Recorder* Transparent(float z, bool hasMesh = true) {
    auto* object = new Recorder(&drawn_, &frame_);
    object->m_pTemplate = hasMesh ? &withMesh_ : &withoutMesh_;
    object->m_world = CMatrix4::Identity();
    // With the identity view this translation is the view depth itself. More negative means
    // farther away, so -50 is drawn before -10.
    object->m_world.Row(3).z = z;
    layer_.Transparent().Add(object);
    return object;
  }
  Recorder* Opaque() {
    auto* object = new Recorder(&drawn_, &frame_);
    layer_.Opaque().Add(object);
    return object;
  }

  MeshRecord mesh_;
  CZR_ObjectTemplate withMesh_;
  CZR_ObjectTemplate withoutMesh_;
  // No device: the view is the identity.
  CZR_GameMainFrame frame_;
  CZR_SceneLayer layer_{&frame_};
  // Declared after layer_, so it is destroyed before it: a Recorder must not touch the vector from
  // a destructor.
  std::vector<const Recorder*> drawn_;
};

TEST_F(SceneLayerTest, UpdatesActiveObjectsAndLetsNewOnesWaitAFrame) {
  Recorder* first = Opaque();
  Recorder* idle = Opaque();
  idle->m_active = false;
  idle->m_visible = false;
  Recorder* hidden = Transparent(0);
  hidden->m_visible = false;  // hidden objects are updated all the same
  std::vector<Recorder*> added;
  // The first update adds enough objects to move the list's items elsewhere.
  first->onTick = [&](Recorder& self) {
    // Only the first tick adds objects; otherwise the second Update would add another 3000 and
    // spoil the count of 3002.
    if (self.ticks > 1) return;
    for (int i = 0; i < 3000; ++i) added.push_back(Opaque());
  };
  layer_.Update(16);
  EXPECT_EQ(first->ticks, 1);
  EXPECT_EQ(idle->ticks, 0);
  EXPECT_EQ(hidden->ticks, 1);
  EXPECT_EQ(added.front()->ticks, 0);
  // first and hidden count, idle does not. The 3000 additions join the count at the next update.
  EXPECT_EQ(layer_.ActiveCount(), 2);
  layer_.Update(16);
  EXPECT_EQ(added.back()->ticks, 1);
  EXPECT_EQ(layer_.ActiveCount(), 3002);
}

TEST_F(SceneLayerTest, TransparentObjectsDrawFarthestFirstAndStable) {
  Recorder* near = Transparent(-10);
  Recorder* far = Transparent(-50);
  Recorder* middle = Transparent(-30);
  Recorder* tieA = Transparent(-20);
  Recorder* tieB = Transparent(-20);
  // No mesh for its state: it keeps the depth it has.
  Recorder* meshless = Transparent(0, false);
  meshless->Block()->viewPosition[2] = -40;
  // Added last but expected first, because the opaque list is drawn ahead of the transparent one.
  Recorder* opaque = Opaque();
  layer_.Render();
  const std::vector<const Recorder*> expected = {opaque, far, meshless, middle, tieA, tieB, near};
  EXPECT_EQ(drawn_, expected);
  EXPECT_EQ(far->Block()->viewPosition[2], -50.0f);
  EXPECT_EQ(meshless->Block()->viewPosition[2], -40.0f);

  // Equal depths keep the order the last sort left, whatever their insertion order was.
  drawn_.clear();
  // Moving tieB to the back for one Render leaves the list as tieB, far, meshless, middle, tieA,
  // near. Back at -20, it meets tieA as an equal but now stands before it, so a stable sort keeps
  // it there.
  tieB->m_world.Row(3).z = -60;
  layer_.Render();
  tieB->m_world.Row(3).z = -20;
  drawn_.clear();
  layer_.Render();
  const std::vector<const Recorder*> resorted = {opaque, far, meshless, middle, tieB, tieA, near};
  EXPECT_EQ(drawn_, resorted);
}

TEST_F(SceneLayerTest, AHiddenAncestorHidesItsDescendants) {
  Recorder* parent = Opaque();
  Recorder* child = Opaque();
  Recorder* grandchild = Opaque();
  child->SetParent(parent);
  grandchild->SetParent(child);
  parent->m_visible = false;
  layer_.Render();
  EXPECT_TRUE(drawn_.empty());
  parent->m_visible = true;
  // The grandchild is still visible itself; it is its direct parent that hides it now, while the
  // root is drawn again.
  child->m_visible = false;
  drawn_.clear();
  layer_.Render();
  EXPECT_EQ(drawn_, std::vector<const Recorder*>{parent});
}

TEST_F(SceneLayerTest, FindsOnlyRetiredObjectsOfTheTemplate) {
  Recorder* other = Opaque();
  Recorder* hidden = Opaque();
  Recorder* retiredLater = Transparent(0);
  Recorder* retired = Opaque();
  for (Recorder* o : {other, hidden, retired, retiredLater}) o->Block()->templateId = 5;
  other->Block()->templateId = 6;
  for (Recorder* o : {other, retired, retiredLater}) o->DeactivateTree();
  // Placed hidden by a level: not visible or active, but in use.
  hidden->m_visible = hidden->m_active = false;
  // retiredLater was created before retired, yet retired is found first: the opaque list is
  // searched before the transparent one.
  EXPECT_EQ(layer_.FindReusable(5), retired);
  retired->m_inUse = true;
  EXPECT_EQ(layer_.FindReusable(5), retiredLater);
  EXPECT_EQ(layer_.FindReusable(6), other);
  EXPECT_EQ(layer_.FindReusable(7), nullptr);
}

TEST_F(SceneLayerTest, ClearDeletesTheObjectsAndEmptiesTheLists) {
  Opaque();
  Transparent(-1);
  // A null entry checks that Clear copes with an empty slot.
  layer_.ParticleSystems().Add(nullptr);
  layer_.Clear();
  EXPECT_EQ(layer_.Opaque().m_nCount, 0);
  EXPECT_EQ(layer_.Transparent().m_nCount, 0);
  EXPECT_EQ(layer_.ParticleSystems().m_nCount, 0);
  EXPECT_EQ(layer_.ParticleSystems().m_nCapacity, 159);
  layer_.Render();
  EXPECT_TRUE(drawn_.empty());
}

}  // namespace

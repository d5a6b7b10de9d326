// Object templates from an archive, and the game objects the server makes of them: new and
// reused, in their layers, with children, weapons and emitters, driven by their automat.
#include "Kernel/ZR_GameObjectServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "FatalMessage.h"
#include "GameObjectSession.h"
#include "GraphDeviceTest.h"
#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_MeshServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "platform/crt/crt.h"

namespace {

using formats::PlacedFields;
using formats::SpawnFields;
using formats::TemplateFields;
using formats::TemplateStateFields;

constexpr float kQuarter = std::numbers::pi_v<float> / 2;
constexpr ResourceID kAutomatTest = MakeResourceID(0, 0);
constexpr ResourceID kBackLayer = MakeResourceID(1, 0);
constexpr ResourceID kFrontLayer = MakeResourceID(1, 1);
constexpr ResourceID kGlass = MakeResourceID(2, 0);

// The templates in archive order; each one's ID is its place in the list.
const char* const kTemplates[] = {
    "Ob_Ball.god",    "Ob_Glass.god",     "Ob_cursor_mouse.god", "Ob_Screen.god",     "Ob_Parent.god",
    "Ob_Loose.god",   "Ob_Broken.god",    "Ob_Emitter.god",      "Ob_Spark.god",      "Ob_Loop.god",
    "Ob_State12.god", "Ob_BigState.god",  "Ob_Truncated.god",    "Ob_Empty.god",      "Ob_Twice.god",
    "Ob_Gun.god",     "Ob_Random.god",    "Ob_LooseSpawner.god",
};

ResourceID Template(const std::string& name) {
  for (std::uint16_t i = 0; i < std::size(kTemplates); ++i) {
    if (name == kTemplates[i]) return MakeResourceID(3, i);
  }
  throw std::invalid_argument(name);
}

TemplateFields InLayer(ResourceID layer, std::int32_t renderKind = 1) {
  TemplateFields t;
  t.layerId = layer;
  t.renderKind = renderKind;
  return t;
}

SpawnFields Spawn(const char* templateName, std::int32_t count, std::uint16_t interval) {
  SpawnFields s;
  s.templateId = Template(templateName);
  s.count = count;
  s.interval = interval;
  return s;
}

PlacedFields At(ResourceID id, float x, float y, float z, float pitch = 0, float yaw = 0, float roll = 0) {
  PlacedFields p;
  p.id = id;
  p.position[0] = x, p.position[1] = y, p.position[2] = z;
  p.angles[0] = pitch, p.angles[1] = yaw, p.angles[2] = roll;
  return p;
}

TemplateFields Ball() {
  TemplateFields t = InLayer(kBackLayer, 2);
  t.automatId = kAutomatTest;
  t.materialId = kGlass;
  t.scale[0] = 2, t.scale[1] = 3, t.scale[2] = 4;
  t.pivot[0] = t.pivot[1] = t.pivot[2] = 1;
  t.footprintCentre[0] = 0.5f;
  t.boxSize[0] = t.boxSize[1] = t.boxSize[2] = 2;
  t.states = {{.number = 0, .frameCount = 1}, {.number = 5, .frameCount = 6, .animationSpeed = 12.5f, .flags = 1}};
  return t;
}

std::map<std::string, std::vector<std::uint8_t>> TemplateFiles() {
  std::map<std::string, TemplateFields> t;
  t["Ob_Ball.god"] = Ball();
  t["Ob_Glass.god"] = InLayer(kFrontLayer);
  t["Ob_Glass.god"].flags = kTemplateTransparent;
  t["Ob_Glass.god"].automatId = MakeResourceID(0, 1);  // a name without automat class
  t["Ob_cursor_mouse.god"] = InLayer(kBackLayer, 3);
  t["Ob_Screen.god"] = InLayer(kBackLayer, 3);
  t["Ob_Screen.god"].states = {{.number = 0, .meshId = kGlass}};
  t["Ob_Parent.god"] = InLayer(kBackLayer);
  t["Ob_Parent.god"].automatId = kAutomatTest;
  t["Ob_Parent.god"].children = {At(Template("Ob_Ball.god"), 1, 2, 3, 0.1f, 0.2f, 0.3f), At(kNoResource, 9, 9, 9),
                                  At(Template("Ob_Loose.god"), 4, 5, 6)};
  t["Ob_Loose.god"] = InLayer(kNoResource);
  t["Ob_Loose.god"].automatId = kAutomatTest;
  t["Ob_Broken.god"] = InLayer(kBackLayer);
  t["Ob_Broken.god"].children = {At(Template("Ob_Spark.god"), 0, 0, 0), At(kGlass, 0, 0, 0)};
  t["Ob_Emitter.god"] = InLayer(kBackLayer, 2);
  t["Ob_Emitter.god"].spawnA = {Spawn("Ob_Spark.god", 3, 500)};
  t["Ob_Emitter.god"].weapons = {At(kNoResource, 0, 1, 0), At(kNoResource, 0, 2, 0)};
  t["Ob_Emitter.god"].spawnB = {Spawn("Ob_Spark.god", 2, 100)};
  t["Ob_Spark.god"] = InLayer(kBackLayer);
  t["Ob_Loop.god"] = InLayer(kBackLayer);
  t["Ob_Loop.god"].children = {At(Template("Ob_Loop.god"), 0, 0, 0)};
  t["Ob_State12.god"].states = {{.number = 12}};
  t["Ob_BigState.god"].states = {{.number = 0}};
  t["Ob_Twice.god"].states = {{.number = 0, .frameCount = 1}, {.number = 0, .frameCount = 7}};
  TemplateFields& gun = t["Ob_Gun.god"] = InLayer(kBackLayer, 2);
  gun.spawnB = {Spawn("Ob_Spark.god", 1, 0), Spawn("Ob_Spark.god", 1, 0), Spawn("Ob_Spark.god", 1, 0)};
  for (SpawnFields& s : gun.spawnB) s.offset[1] = 1, s.angles[2] = 0.5f;
  gun.spawnB[0].attach = true;
  gun.spawnB[2].randomPosition = true;
  gun.spawnB[2].positionSpread = 2;
  TemplateFields& looseSpawner = t["Ob_LooseSpawner.god"] = InLayer(kBackLayer);
  looseSpawner.spawnA = {Spawn("Ob_Loose.god", 2, 0), Spawn("Ob_Loose.god", 1, 0)};
  looseSpawner.spawnA[1].attach = true;
  TemplateFields& random = t["Ob_Random.god"] = InLayer(kBackLayer);
  random.spawnA = {Spawn("Ob_Spark.god", 1, 0), Spawn("Ob_Spark.god", 2, 50)};
  random.spawnA[0].randomInterval = true;
  random.spawnA[0].intervalSpread = 1000;
  // Random flags with nothing to draw from.
  SpawnFields& flat = random.spawnA[1];
  flat.randomInterval = flat.randomCount = flat.randomPosition = flat.randomAngles = true;
  flat.angleSpread = 0.001f;

  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& [name, fields] : t) files[name] = formats::TemplateBytes(fields);
  files["Ob_BigState.god"][110] = 29;  // the state block claims a byte more than its record
  files["Ob_Truncated.god"] = files["Ob_Ball.god"];
  files["Ob_Truncated.god"].resize(files["Ob_Truncated.god"].size() - 5);
  files["Ob_Empty.god"] = {};
  return files;
}

formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Automat_Test", {});
  writer.Entry("Automat_Unbuilt", {});
  writer.Group("Layers", 11);
  writer.Entry("Layer_Back", {});
  writer.Entry("Layer_Front", {});
  writer.Group("Materials", kMaterialTypeKey);
  formats::MaterialFields glass;
  glass.diffuse[3] = 0.5f;
  writer.Entry("M_Glass.mat", formats::MaterialRecordBytes(glass));
  writer.Group("Templates", kObjectTemplateTypeKey);
  std::map<std::string, std::vector<std::uint8_t>> files = TemplateFiles();
  for (const char* name : kTemplates) writer.Entry(name, files.at(name));
  return writer;
}

// Counts its handlers' runs in the object's data; state 0 moves the object on to state 1.
// The count of live records is that of the live objects of the test automat.
struct TestData : AutomatData {
  TestData() { ++live; }
  TestData(const TestData&) = delete;
  TestData& operator=(const TestData&) = default;
  ~TestData() override { --live; }

  int zeroRuns = 0;
  int oneRuns = 0;
  static inline int live = 0;
};

class TestAutomat : public CFiniteAutomat {
 public:
  explicit TestAutomat(CZR_GameMainFrame* frame) : CFiniteAutomat(frame) {
    m_Handlers[0] = [](CZR_GameObject* object, float) {
      ++Data(object).zeroRuns;
      object->m_state = 1;
    };
    m_Handlers[1] = [](CZR_GameObject* object, float) { ++Data(object).oneRuns; };
  }
  void InitObject(CZR_GameObject* object) override {
    TestData* data = PrepareData<TestData>(object);
    *data = TestData();
    Bind(object, data);
    ++inits;
  }
  static TestData& Data(CZR_GameObject* object) { return *static_cast<TestData*>(object->m_pAutomatData); }

  int inits = 0;
};

class GameObjects : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    automat_ = new TestAutomat(&session_->frame);
    session_->Register("Automat_Test", automat_);
  }
  void TearDown() override {
    session_.reset();
    GraphDeviceTest::TearDown();
  }

  CZR_ObjectTemplate* Get(const char* name) { return server().GetTemplate(Template(name), false); }
  CZR_GameObject* Create(const char* name, CZR_GameObject* parent = nullptr) {
    return server().CreateObject(Template(name), nullptr, parent);
  }
  CZR_GameObjectServer& server() { return session_->server(); }
  CZR_SceneLayer& Back() { return session_->Layer(0); }
  // Objects of the template in use in the back layer.
  int InUse(const char* name) {
    int count = 0;
    CPtrArray<CZR_GameObject>& list = Back().Opaque();
    for (std::uint16_t i = 0; i < list.m_nCount; ++i) {
      count += list.m_ppItems[i]->Block()->templateId == Template(name) && list.m_ppItems[i]->m_inUse;
    }
    return count;
  }

  std::unique_ptr<GameObjectSession> session_;
  TestAutomat* automat_ = nullptr;
};

TEST_F(GameObjects, TemplateRecordsLoadInFileOrder) {
  CZR_ObjectTemplate* ball = Get("Ob_Ball.god");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(Get("Ob_Ball.god"), ball);
  EXPECT_EQ(ball->m_header.automatId, kAutomatTest);
  EXPECT_EQ(ball->m_header.layerId, kBackLayer);
  EXPECT_EQ(ball->m_header.scale[2], 4.0f);
  EXPECT_EQ(ball->m_header.footprintCentre[0], 0.5f);
  EXPECT_EQ(ball->m_header.renderKind, 2);
  // Two state records, numbered 0 and 5; the other states have none.
  for (int s = 0; s < kAutomatStateCount; ++s) EXPECT_EQ(ball->State(s) != nullptr, s == 0 || s == 5) << s;
  EXPECT_EQ(ball->State(5)->frameCount, 6);
  EXPECT_EQ(ball->State(5)->animationSpeed, 12.5f);
  EXPECT_EQ(ball->State(5)->flags, 1u);
  EXPECT_EQ(ball->m_pMaterial, session_->resources->GraphServer()->GetMaterial(kGlass));
  EXPECT_EQ(ball->m_pMeshes[0], nullptr);

  CZR_ObjectTemplate* emitter = Get("Ob_Emitter.god");
  ASSERT_EQ(emitter->m_spawnA.size(), 1u);
  EXPECT_EQ(emitter->m_spawnA[0].interval, 500);
  EXPECT_EQ(emitter->m_spawnA[0].count, 3);
  ASSERT_EQ(emitter->m_weapons.size(), 2u);
  EXPECT_EQ(emitter->m_weapons[1].position[1], 2.0f);
  ASSERT_EQ(emitter->m_spawnB.size(), 1u);
  EXPECT_EQ(emitter->m_spawnB[0].interval, 100);
  ASSERT_EQ(Get("Ob_Parent.god")->m_children.size(), 3u);
  EXPECT_EQ(Get("Ob_Parent.god")->m_children[2].templateId, Template("Ob_Loose.god"));

  // Screen objects take the built-in quad whatever their states name.
  EXPECT_EQ(Get("Ob_Screen.god")->m_pMeshes[0], session_->resources->MeshServer()->m_pDefaultQuad);
  // A state described twice keeps its later record.
  EXPECT_EQ(Get("Ob_Twice.god")->State(0)->frameCount, 7);
  // IDs that name no template give none.
  EXPECT_EQ(server().GetTemplate(kNoResource, false), nullptr);
  EXPECT_EQ(server().GetTemplate(kGlass, false), nullptr);
  EXPECT_EQ(server().GetTemplate(MakeResourceID(3, 99), false), nullptr);
  EXPECT_EQ(server().CreateObject(kGlass, nullptr, nullptr), nullptr);
}

TEST_F(GameObjects, BadTemplateFilesAreFatal) {
  const struct {
    const char* name;
    std::string message;
  } cases[] = {
      {"Ob_State12.god", "State 12 of template Ob_State12.god is past the automat's 12 states"},
      {"Ob_BigState.god", "Ошибка при чтении из файла Ob_BigState.god"},
      {"Ob_Truncated.god", "Ошибка при чтении из файла Ob_Truncated.god"},
      {"Ob_Empty.god", "File Size is Zero ID_Object=" + std::to_string(Template("Ob_Empty.god")) + "\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FatalMessage([&] { Get(c.name); }), c.message);
  EXPECT_EQ(FatalMessage([&] { Create("Ob_Loop.god"); }), "Template Ob_Loop.god contains itself through its children");
  // Nothing of a failed load stays behind, and the stream is closed again.
  EXPECT_EQ(session_->resources->BlockStream()->ReadStream(), nullptr);
  EXPECT_NE(Get("Ob_Ball.god"), nullptr);
}

TEST_F(GameObjects, NewObjectsTakeTheTemplateAndTheirLayersList) {
  CZR_GameObject* ball = Create("Ob_Ball.god");
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->m_visible && ball->m_active && ball->m_inUse);
  EXPECT_EQ(ball->Block()->templateId, Template("Ob_Ball.god"));
  EXPECT_EQ(ball->Block()->renderMode, 2);
  EXPECT_EQ(ball->m_scale[1], 3.0f);
  EXPECT_EQ(ball->m_pivot[2], 1.0f);
  EXPECT_EQ(*ball->GetWidth(), 2);
  EXPECT_EQ(*ball->GetFrames(), 1);
  ASSERT_NE(ball->m_pMaterial, nullptr);
  EXPECT_EQ(ball->m_pMaterial->material.Diffuse.a, 0.5f);
  EXPECT_EQ(ball->m_pAutomat, automat_);
  EXPECT_EQ(ball->m_pAutomatData->templateHeader, &ball->m_pTemplate->m_header);
  EXPECT_EQ(ball->m_updateCallback, &CZR_GameObject::RunAutomat);
  EXPECT_EQ(ball->m_renderCallback, &CZR_GameObject::RenderThroughVirtual);
  EXPECT_EQ(ball->m_pLayer, &Back());
  ASSERT_EQ(Back().Opaque().m_nCount, 1);
  EXPECT_EQ(Back().Opaque().m_ppItems[0], ball);
  EXPECT_EQ(ball->m_listIndex, 0);

  CZR_GameObject* glass = Create("Ob_Glass.god");
  EXPECT_EQ(session_->Layer(1).Transparent().m_nCount, 1);
  EXPECT_EQ(glass->m_listIndex, 0xFFFF);  // the opaque count less one
  EXPECT_EQ(glass->m_pAutomat, nullptr);

  CZR_GameObject* screen = Create("Ob_Screen.god");
  ASSERT_NE(screen->m_pMeshes[0], nullptr);
  EXPECT_EQ(screen->m_pMeshes[0]->vertexBuffer, session_->resources->MeshServer()->m_pDefaultQuad->vertexBuffer);
  EXPECT_EQ(screen->m_pMeshes[0]->stride, 20u);

  // A full list refuses a new object, which goes at once: nothing would update, draw or
  // delete it.
  CZR_GameObject inUse(nullptr, nullptr, nullptr);
  inUse.m_inUse = true;
  CPtrArray<CZR_GameObject>& full = session_->Layer(1).Transparent();
  while (full.m_nCount < kPtrArrayMaxCount) full.Add(&inUse);
  EXPECT_EQ(Create("Ob_Glass.god"), nullptr);
  EXPECT_EQ(full.m_nCount, kPtrArrayMaxCount);
  full.m_nCount = 1;

  // The cursor belongs to its layer and is in neither list: the frame drives and owns it.
  std::unique_ptr<CZR_GameObject> cursor(Create("Ob_cursor_mouse.god"));
  EXPECT_EQ(cursor->m_pLayer, &Back());
  EXPECT_EQ(Back().Opaque().m_nCount, 2);
  EXPECT_EQ(Back().Transparent().m_nCount, 0);
}

// The transparent sort measures depth in the device's view.
TEST_F(GameObjects, TransparentDepthIsTakenInTheDevicesView) {
  D3DXMATRIX view;
  D3DXMatrixTranslation(&view, 0, 0, -100);
  D3DXMATRIX saved;
  ASSERT_EQ(device_->GetTransform(D3DTS_VIEW, &saved), D3D_OK);
  ASSERT_EQ(device_->SetTransform(D3DTS_VIEW, &view), D3D_OK);
  CZR_GameObject* glass = Create("Ob_Glass.god");
  glass->m_world = CMatrix4::Identity();
  glass->m_world.Row(3).z = 30;
  session_->Layer(1).SortTransparent();
  EXPECT_EQ(glass->Block()->viewPosition[2], -70.0f);
  device_->SetTransform(D3DTS_VIEW, &saved);
}

TEST_F(GameObjects, RetiredObjectsAreReusedAtTheOrigin) {
  CZR_GameObject* ball = Create("Ob_Ball.god");
  CZR_GameObject* spark = Create("Ob_Spark.god");
  CZR_GameObject* parent = Create("Ob_Spark.god");
  GameObjectBlock& block = *ball->Block();
  block.position[0] = 5, block.angles[2] = 1, block.compoundGroup = 4, block.motionGroup = 2;
  ball->m_soundChannel = 3;
  ball->m_frameIndex = 2;
  ball->m_state = 5;
  ball->DeactivateTree();
  spark->DeactivateTree();

  CZR_GameObject* again = Create("Ob_Ball.god", parent);
  EXPECT_EQ(again, ball);
  EXPECT_EQ(block.position[0], 0.0f);
  EXPECT_EQ(block.angles[2], 0.0f);
  EXPECT_EQ(block.compoundGroup, 0xFFFF);
  EXPECT_EQ(block.motionGroup, 0xFFFF);
  EXPECT_EQ(ball->m_soundChannel, -1);
  EXPECT_EQ(ball->m_frameIndex, 0);
  EXPECT_EQ(ball->m_state, 0);
  EXPECT_EQ(automat_->inits, 2);
  EXPECT_EQ(ball->Parent(), parent);
  EXPECT_TRUE(ball->m_visible && ball->m_active && ball->m_inUse);
  EXPECT_EQ(Back().Opaque().m_nCount, 3);
  EXPECT_EQ(Back().Opaque().m_ppItems[0], ball);

  // Placed hidden by a level (in use, not visible or active): a new object is made.
  ball->m_visible = ball->m_active = false;
  CZR_GameObject* fresh = Create("Ob_Ball.god");
  EXPECT_NE(fresh, ball);
  EXPECT_EQ(Back().Opaque().m_nCount, 4);
  // The retired spark shares the layer but is reused only by its own template.
  EXPECT_EQ(Create("Ob_Spark.god"), spark);
}

TEST_F(GameObjects, ChildrenFollowTheirRecordsAndComeBackWithTheParent) {
  CZR_GameObject* parent = Create("Ob_Parent.god");
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->m_children.size(), 3u);
  CZR_GameObject* ball = parent->m_children[0].child;
  CZR_GameObject* loose = parent->m_children[2].child;
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(loose, nullptr);
  EXPECT_FALSE(parent->m_children[1].present);
  EXPECT_EQ(ball->Parent(), parent);
  EXPECT_EQ(ball->Block()->position[2], 3.0f);
  EXPECT_EQ(ball->Block()->angles[1], 0.2f);
  EXPECT_EQ(loose->m_pLayer, nullptr);
  EXPECT_EQ(loose->Block()->position[0], 4.0f);

  parent->DeactivateTree();
  EXPECT_FALSE(ball->m_inUse || loose->m_inUse);
  const std::uint16_t objects = Back().Opaque().m_nCount;
  EXPECT_EQ(Create("Ob_Parent.god"), parent);
  // The layered child comes back from its layer, the layerless one in its slot.
  EXPECT_EQ(parent->m_children[0].child, ball);
  EXPECT_EQ(parent->m_children[2].child, loose);
  EXPECT_TRUE(loose->m_inUse && loose->m_active);
  EXPECT_EQ(loose->Block()->position[0], 4.0f);
  EXPECT_EQ(Back().Opaque().m_nCount, objects);

  // A child that cannot be made undoes a new parent; a child made before it stays in its
  // layer, retired and without the deleted parent.
  EXPECT_EQ(Create("Ob_Broken.god"), nullptr);
  EXPECT_EQ(InUse("Ob_Spark.god"), 0);
  EXPECT_EQ(InUse("Ob_Broken.god"), 0);
  CZR_GameObject* spark = Back().FindReusable(Template("Ob_Spark.god"));
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->Parent(), nullptr);
}

TEST_F(GameObjects, AnObjectAFullListRefusesIsDeletedAndItsLayeredChildRetired) {
  CZR_GameObject inUse(nullptr, nullptr, nullptr);
  inUse.m_inUse = true;
  CPtrArray<CZR_GameObject>& list = Back().Opaque();
  while (list.m_nCount < kPtrArrayMaxCount) list.Add(&inUse);
  const int live = TestData::live;
  EXPECT_EQ(Create("Ob_Ball.god"), nullptr);
  EXPECT_EQ(TestData::live, live);

  // Room for one: the parent's layered child takes it, the parent is refused and goes with
  // its layerless child; the layered one stays in its list, retired, without a parent.
  list.m_nCount = kPtrArrayMaxCount - 1;
  EXPECT_EQ(Create("Ob_Parent.god"), nullptr);
  EXPECT_EQ(TestData::live, live + 1);
  ASSERT_EQ(list.m_nCount, kPtrArrayMaxCount);
  std::unique_ptr<CZR_GameObject> child(list.m_ppItems[kPtrArrayMaxCount - 1]);
  list.m_nCount = 0;
  EXPECT_EQ(child->Block()->templateId, Template("Ob_Ball.god"));
  EXPECT_FALSE(child->m_inUse);
  EXPECT_EQ(child->Parent(), nullptr);
}

TEST_F(GameObjects, HandlersChangeTheStateForTheNextFrame) {
  CZR_GameObject* ball = Create("Ob_Ball.god");
  CZR_GameObject* retired = Create("Ob_Ball.god");
  retired->DeactivateTree();
  Back().Update(16);
  EXPECT_EQ(TestAutomat::Data(ball).zeroRuns, 1);
  EXPECT_EQ(TestAutomat::Data(ball).oneRuns, 0);
  EXPECT_EQ(ball->m_state, 1);
  Back().Update(16);
  EXPECT_EQ(TestAutomat::Data(ball).zeroRuns, 1);
  EXPECT_EQ(TestAutomat::Data(ball).oneRuns, 1);
  EXPECT_EQ(TestAutomat::Data(retired).zeroRuns, 0);
}

// The calls of a step on which the record of three sparks every 500 ms bursts.
std::vector<int> BurstCalls(CZR_GameObject* emitter, float ms, int calls, const std::function<int()>& sparks) {
  std::vector<int> bursts;
  for (int call = 1; call <= calls; ++call) {
    const int before = sparks();
    emitter->UpdateSpawnList(SpawnList::kA, ms, 0);
    if (sparks() != before) {
      EXPECT_EQ(sparks() - before, 3) << "call " << call;
      bursts.push_back(call);
    }
  }
  return bursts;
}

TEST_F(GameObjects, EmittersBurstOnceElapsedReachesTheInterval) {
  const auto sparks = [this] { return InUse("Ob_Spark.god"); };
  const struct {
    float ms;
    std::vector<int> bursts;
  } cases[] = {
      // Elapsed starts at 0: the first burst after 500 ms of calls, then every 500 ms.
      {100, {6, 11, 16}},
      // The 100 ms above the interval are dropped at each burst: every 600 ms.
      {300, {3, 5, 7}},
      // Whole milliseconds: three calls make 498, not 500.7.
      {166.9f, {5, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    CZR_GameObject* emitter = Create("Ob_Emitter.god");
    EXPECT_EQ(emitter->m_spawnTimersA.at(0).interval, 500);
    EXPECT_EQ(BurstCalls(emitter, c.ms, c.bursts.back(), sparks), c.bursts);
    // Retire every spark and the emitter, so that the next case starts afresh.
    session_->Layer(0).Clear();
  }

  // A reused emitter keeps the elapsed time of its earlier life.
  CZR_GameObject* emitter = Create("Ob_Emitter.god");
  EXPECT_EQ(emitter->m_weapons.size(), 2u);
  ASSERT_EQ(emitter->m_spawnTimersB.size(), 1u);
  BurstCalls(emitter, 100, 3, sparks);
  emitter->DeactivateTree();
  EXPECT_EQ(Create("Ob_Emitter.god"), emitter);
  EXPECT_EQ(emitter->m_spawnTimersA[0].elapsed, 300);
  EXPECT_EQ(BurstCalls(emitter, 100, 3, sparks), std::vector<int>{3});
}

TEST_F(GameObjects, AnEmitterMakesNothingOfATemplateWithoutALayer) {
  CZR_GameObject* spawner = Create("Ob_LooseSpawner.god");
  ASSERT_NE(spawner, nullptr);
  const int live = TestData::live;
  for (std::size_t record : {0u, 1u}) spawner->UpdateSpawnList(SpawnList::kA, 16, record);
  EXPECT_EQ(TestData::live, live);
  EXPECT_EQ(spawner->m_spawnTimersA[0].elapsed, 16) << "the timer runs as ever";
}

TEST_F(GameObjects, RandomEmitterValuesStayInRange) {
  // With seed 1 the first draw is 41: the interval 0 ± 1000 comes out at -959, which the
  // unsigned comparison would never reach; held at 0 it bursts on the first call.
  crt::srand(1);
  CZR_GameObject* random = Create("Ob_Random.god");
  ASSERT_EQ(random->m_spawnTimersA.size(), 2u);
  EXPECT_EQ(random->m_spawnTimersA[0].interval, 0);
  random->UpdateSpawnList(SpawnList::kA, 16, 0);
  EXPECT_EQ(InUse("Ob_Spark.god"), 1);
  // Zero spreads with every random flag set: the record's own values, no division by zero.
  EXPECT_EQ(random->m_spawnTimersA[1].interval, 50);
  random->m_spawnTimersA[1].elapsed = 50;
  random->UpdateSpawnList(SpawnList::kA, 16, 1);
  EXPECT_EQ(InUse("Ob_Spark.god"), 3);
  for (std::uint16_t i = 0; i < Back().Opaque().m_nCount; ++i) {
    const GameObjectBlock& spark = *Back().Opaque().m_ppItems[i]->Block();
    EXPECT_EQ(spark.position[0], 0.0f);
    EXPECT_EQ(spark.angles[2], 0.0f);
  }
}

TEST_F(GameObjects, EmittedObjectsArePlacedAroundTheEmitter) {
  CZR_GameObject* gun = Create("Ob_Gun.god");
  GameObjectBlock& block = *gun->Block();
  block.position[0] = 10;
  block.angles[0] = kQuarter;
  block.angles[1] = kQuarter;
  const auto emit = [&](std::size_t record) {
    gun->UpdateSpawnList(SpawnList::kB, 16, record);
    return Back().Opaque().m_ppItems[Back().Opaque().m_nCount - 1];
  };
  const auto expectAt = [](const CZR_GameObject* o, float x, float y, float z) {
    EXPECT_NEAR(o->Block()->position[0], x, 1e-5f);
    EXPECT_NEAR(o->Block()->position[1], y, 1e-5f);
    EXPECT_NEAR(o->Block()->position[2], z, 1e-5f);
  };
  // Attached: a child at the record's offset and angles, in the gun's coordinates.
  CZR_GameObject* attached = emit(0);
  EXPECT_EQ(attached->Parent(), gun);
  expectAt(attached, 0, 1, 0);
  EXPECT_EQ(attached->Block()->angles[0], 0.0f);
  EXPECT_EQ(attached->Block()->angles[2], 0.5f);
  // Free, no random flag: the offset turned by the gun's pitch alone, (0, 1, 0) to (0, 0, 1).
  CZR_GameObject* pitched = emit(1);
  EXPECT_EQ(pitched->Parent(), nullptr);
  expectAt(pitched, 10, 0, 1);
  EXPECT_EQ(pitched->Block()->angles[0], kQuarter);
  EXPECT_EQ(pitched->Block()->angles[2], 0.5f);
  // Free with a random position: offset plus whole offsets of -2 to 1, turned by pitch and
  // then the negative yaw, which takes (x, y, z) to (y, -z, -x).
  crt::srand(7);
  const float dx = static_cast<float>(crt::rand() % 400 / 100) - 2;
  const float dy = static_cast<float>(crt::rand() % 400 / 100) - 2;
  const float dz = static_cast<float>(crt::rand() % 400 / 100) - 2;
  crt::srand(7);
  expectAt(emit(2), 10 + 1 + dy, -dz, -dx);
}

TEST_F(GameObjects, ObjectsReleaseTheQuadsTheyOwn) {
  const auto buffers = [this](MeshRecord& quad) {
    ASSERT_EQ(device_->CreateVertexBuffer(80, 0, 0x102, D3DPOOL_MANAGED, &quad.vertexBuffer), D3D_OK);
    ASSERT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &quad.indexBuffer), D3D_OK);
    quad.vertexBuffer->AddRef();
    quad.indexBuffer->AddRef();
  };
  auto* letter = new CZR_GameObject(nullptr, nullptr, nullptr);
  letter->m_pQuad = new MeshRecord;
  buffers(*letter->m_pQuad);
  IDirect3DVertexBuffer8* letterVertices = letter->m_pQuad->vertexBuffer;
  IDirect3DIndexBuffer8* letterIndices = letter->m_pQuad->indexBuffer;
  auto* plane = new CZR_GameObject(nullptr, nullptr, nullptr);
  auto* shadow = new ShadowPlaneData;
  shadow->quad = new MeshRecord;
  buffers(*shadow->quad);
  IDirect3DVertexBuffer8* planeVertices = shadow->quad->vertexBuffer;
  IDirect3DIndexBuffer8* planeIndices = shadow->quad->indexBuffer;
  plane->m_pAutomatData = shadow;
  delete letter;
  delete plane;
  // Only the references taken above are left.
  EXPECT_EQ(letterVertices->Release(), 0u);
  EXPECT_EQ(letterIndices->Release(), 0u);
  EXPECT_EQ(planeVertices->Release(), 0u);
  EXPECT_EQ(planeIndices->Release(), 0u);
}

}  // namespace

#include "Kernel/ZR_FiniteAutomat.h"

#include <gtest/gtest.h>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ObjectTemplate.h"

namespace {

struct StepData : AutomatData {
  int steps = 0;
};

// Counts the steps of state 3 in the object's data.
class StepAutomat : public CFiniteAutomat {
 public:
  explicit StepAutomat(CZR_GameMainFrame* frame) : CFiniteAutomat(frame) { m_Handlers[3] = &Step; }
  void InitObject(CZR_GameObject* object) override {
    StepData* data = PrepareData<StepData>(object);
    data->steps = 0;
    Bind(object, data);
    object->m_state = 3;
  }
  static void Step(CZR_GameObject* object, float) { ++static_cast<StepData*>(object->m_pAutomatData)->steps; }
};

TEST(FiniteAutomat, ProcessRunsTheHandlerOfTheStateAndNothingOutsideThem) {
  CZR_GameObject object(nullptr, nullptr, nullptr);
  StepAutomat automat(nullptr);
  automat.InitObject(&object);
  auto* data = static_cast<StepData*>(object.m_pAutomatData);
  object.RunAutomat(16);
  EXPECT_EQ(data->steps, 1);
  for (int state : {0, 11, 12, -1, 1000}) {
    object.m_state = state;
    automat.Process(&object, 16);
  }
  EXPECT_EQ(data->steps, 1);
}

TEST(FiniteAutomat, InitObjectBindsAndReusesTheBlockOfItsOwnClass) {
  CZR_ObjectTemplate objectTemplate;
  CZR_GameObject object(nullptr, nullptr, nullptr);
  object.m_pTemplate = &objectTemplate;
  CFiniteAutomat base(nullptr);
  base.InitObject(&object);
  AutomatData* first = object.m_pAutomatData;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(object.m_pAutomat, &base);
  EXPECT_EQ(first->templateHeader, &objectTemplate.m_header);
  first->animationSpeed = 2;
  first->animationTime = 3;
  first->classWord = 4;
  object.m_state = 5;
  base.InitObject(&object);
  EXPECT_EQ(object.m_pAutomatData, first);
  EXPECT_EQ(first->animationSpeed, 0.0f);
  EXPECT_EQ(first->animationTime, 0.0f);
  EXPECT_EQ(first->classWord, 0u);
  EXPECT_EQ(object.m_state, 0);

  // A class with a larger block replaces one it did not make, then keeps its own.
  StepAutomat stepper(nullptr);
  stepper.InitObject(&object);
  auto* own = dynamic_cast<StepData*>(object.m_pAutomatData);
  ASSERT_NE(own, nullptr);
  own->steps = 9;
  stepper.InitObject(&object);
  EXPECT_EQ(object.m_pAutomatData, own);
  EXPECT_EQ(own->steps, 0);
  EXPECT_EQ(object.m_state, 3);
}

TEST(FiniteAutomat, RegistryFindsOnlyRegisteredAutomatNames) {
  CZR_NameServer names;
  names.AddGroup("Automats", nullptr, nullptr)->typeKey = kAutomatNameTypeKey;
  names.AddEntry("Automat_Step", 0, 0, 0);
  names.AddEntry("Automat_Unbuilt", 0, 0, 0);
  names.AddGroup("Templates", nullptr, nullptr)->typeKey = kObjectTemplateTypeKey;
  names.AddEntry("Ob_Thing.god", 1, 0, 0);
  names.BuildIndex();
  CZR_GameMainFrame frame;
  frame.m_pNameServer = &names;
  StepAutomat stepper(&frame);
  frame.m_Automats = {&stepper, nullptr};
  EXPECT_EQ(frame.GetAutomat(names.IdByName("Automat_Step")), &stepper);
  EXPECT_EQ(frame.GetAutomat(names.IdByName("Automat_Unbuilt")), nullptr);
  // A template's ID has dense index 0 among templates, which must not pick automat 0.
  EXPECT_EQ(frame.GetAutomat(names.IdByName("Ob_Thing.god")), nullptr);
  EXPECT_EQ(frame.GetAutomat(kNoResource), nullptr);
  EXPECT_EQ(frame.GetAutomat(MakeResourceID(0, 7)), nullptr);
  EXPECT_EQ(frame.GetAutomat(MakeResourceID(9, 0)), nullptr);
  // A registry shorter than the names reaches no further than its end.
  frame.m_Automats[1] = &stepper;
  EXPECT_EQ(frame.GetAutomat(names.IdByName("Automat_Unbuilt")), &stepper);
  frame.m_Automats.resize(1);
  EXPECT_EQ(frame.GetAutomat(names.IdByName("Automat_Unbuilt")), nullptr);
}

TEST(FiniteAutomat, SpriteFrameAdvancesAtTheStatesRateAndRestarts) {
  CZR_ObjectTemplate objectTemplate;
  TextureRecord texture;
  texture.frameCount = 4;
  objectTemplate.m_pTextures[2] = &texture;
  objectTemplate.m_pStates[2] = std::make_unique<StateRecord>();
  objectTemplate.m_pStates[2]->animationSpeed = 10;
  CZR_GameObject object(nullptr, nullptr, nullptr);
  object.m_pTemplate = &objectTemplate;
  object.m_state = 2;
  float accumulator = 0;
  // 10 frames a second: a new frame every 100 ms, 0 again at the fourth.
  const struct {
    float ms;
    int frame;
  } steps[] = {{50, 0}, {50, 1}, {150, 2}, {40, 2}, {10, 3}, {100, 0}, {100, 1}};
  for (const auto& step : steps) {
    AdvanceSpriteFrame(&object, &accumulator, step.ms);
    EXPECT_EQ(object.m_frameIndex, step.frame) << "after " << accumulator;
  }
  // It restarts rather than wrapping: a long frame lands on 0, not on the remainder.
  AdvanceSpriteFrame(&object, &accumulator, 350);
  EXPECT_EQ(object.m_frameIndex, 0);
  EXPECT_EQ(accumulator, 0.0f);

  // A state without texture leaves everything alone; so does one outside the states.
  object.m_frameIndex = 1;
  accumulator = 150;
  for (int state : {0, 12, -1}) {
    object.m_state = state;
    AdvanceSpriteFrame(&object, &accumulator, 100);
    EXPECT_EQ(object.m_frameIndex, 1);
    EXPECT_EQ(accumulator, 150.0f);
  }
  // A negative rate from the file restarts at frame 0 instead of naming a frame before it.
  object.m_state = 2;
  objectTemplate.m_pStates[2]->animationSpeed = -10;
  accumulator = 0;
  AdvanceSpriteFrame(&object, &accumulator, 200);
  EXPECT_EQ(object.m_frameIndex, 0);
}

}  // namespace

// Level triggers from an archive, evaluated frame by frame with recording handlers, and the
// binding of their parameters to objects and named variables.
#include "Kernel/ZR_TriggerServer.h"
#include "Kernel/ZR_VariableTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "TestLog.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_ResourceOpening.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "formats/TriggerWriter.h"

namespace {

using formats::EventActionParamFields;
using formats::TriggerElementFields;
using formats::TriggerFields;
using formats::TriggerParamFields;

// The codes of the elements called, in call order; each element's first parameter code
// names it.
std::vector<std::uint32_t> calls;

// The handlers are plain functions without access to the fixture, so they report through the
// file's shared list. An element that reaches one needs at least one parameter, as params[0] is
// read here.
void Record(const TriggerParam* params) { calls.push_back(params[0].code); }

// Done once its first parameter, counting the calls, reaches its second.
void CountTo(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  Record(params);
  // The count lives in the cell of the loaded parameter, which Element stores as 0. With a target
  // of 2 the first call leaves 1, and the second reaches 2 and sets the done flag; a freshly
  // loaded trigger counts from 0 again.
  if (++params[0].cell->integer >= params[1].cell->integer) action.m_done = true;
}
void Never(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction&, TriggerParam* params) { Record(params); }
void Done(CZR_TriggerServer&, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam* params) {
  Record(params);
  action.m_done = true;
}
// Re-arms the trigger: every done flag and the conditions-met flag are cleared.
void Reload(CZR_TriggerServer&, float, CZR_Trigger& trigger, CZR_EventAction&, TriggerParam* params) {
  Record(params);
  // This also clears the flags of actions earlier in the same list and of the reload itself, but
  // not the counters in the cells: a CountTo with target 1 goes from 1 to 2 and completes at once
  // on its next call.
  for (auto* list : {&trigger.m_conditions, &trigger.m_actions}) {
    for (TriggerElement& element : *list) {
      if (element.action) element.action->m_done = false;
    }
  }
  trigger.m_conditionsMet = 0;
}

TriggerActionTable Actions() {
  TriggerActionTable actions{};
  actions[0] = CountTo;  // "Aut_Ev_Time"
  actions[1] = Never;    // "Aut_Destroy_Ob"
  actions[6] = Done;     // "Aut_DestroyObject"
  actions[14] = Reload;  // "Aut_Trg_Reload"
  return actions;
}

// These numbers must follow the order of the Group calls in Archive, since a resource ID is made
// of a group's position and an entry's position in it.
constexpr std::uint16_t kNames = 0, kVariables = 1, kActionGroup = 2, kTriggerGroup = 3;
constexpr ResourceID Name(std::uint16_t i) { return MakeResourceID(kNames, i); }
constexpr ResourceID Variable(std::uint16_t i) { return MakeResourceID(kVariables, i); }
constexpr ResourceID Action(std::uint16_t i) { return MakeResourceID(kActionGroup, i); }

// Event actions by index: 0 counting, 1 never done, 2 done at once, 3 reload, 4 a name
// without a handler, 5 the binding kinds, 6 one parameter only.
enum : std::uint16_t { kCount, kNever, kDone, kReload, kUnbound, kBinding, kSingle };

// The first parameter holds the code that Record notes and a value of 0 that CountTo counts up;
// the second holds the target it counts to.
TriggerElementFields Element(std::uint16_t action, std::uint32_t code, std::uint32_t target = 0) {
  return {Action(action), {{code, 0}, {0, target}}};
}

EventActionParamFields Plain() { return {}; }

struct TriggerCase {
  const char* name;
  TriggerFields fields;
};

std::vector<TriggerCase> Triggers() {
  TriggerFields binding;
  // The nine parameters match, in order, the nine descriptions of Ev_Binding.eva in Archive. Only
  // the last is given a third word, to show that binding disregards it.
  binding.actions = {{Action(kBinding),
                      {{1, 42}, {2, 42}, {3, 99}, {4, 7}, {5, 8}, {6, 9}, {7, 10}, {8, 11}, {9, 12, 0xDEADBEEF}}}};
  TriggerFields mismatch;
  mismatch.actions = {{Action(kSingle), {{1, 0}, {2, 0}}}};
  TriggerFields tooMany;
  // The stored count is written in place of the real one; 0x10000 is 65536, one more than the
  // limit of 65535.
  tooMany.storedConditionCount = 0x10000;
  TriggerFields pastEnd;
  // One action with two parameters takes 32 bytes: 4 for the ID, 4 for the parameter count and 2 *
  // 12 for the parameters. Three actions of at least 8 bytes need 24 and pass the first size test,
  // but the first one uses up all 32, so the ID of the second is 4 bytes short.
  pastEnd.storedActionCount = 3;
  pastEnd.actions = {Element(kDone, 1)};
  // Copied after the action was added, so the same 32 bytes are there; five actions of at least 8
  // bytes need 40.
  TriggerFields noRoom = pastEnd;
  noRoom.storedActionCount = 5;
  TriggerFields missingAction;
  missingAction.actions = {{Action(40), {}}};
  // The first inner list holds the conditions and the second the actions. The position here is the
  // trigger's slot in the server, on which the tests rely when they ask for Trigger(0) and
  // Trigger(6).
  return {
      {"Trg_Walk.trg",
       {{Element(kCount, 1, 2), Element(kCount, 2, 3)}, {Element(kDone, 11), Element(kCount, 12, 2)}}},
      {"Trg_NoConditions.trg", {{}, {Element(kDone, 21)}}},
      {"Trg_Stuck.trg", {{Element(kNever, 31), Element(kDone, 32)}, {Element(kDone, 33)}}},
      {"Trg_Reload.trg",
       {{Element(kCount, 41, 1)}, {Element(kDone, 42), Element(kReload, 43), Element(kDone, 44)}}},
      {"Trg_Gaps.trg", {{{kNoResource, {}}, Element(kUnbound, 51)}, {Element(kDone, 52)}}},
      {"Trg_Binding.trg", binding},
      {"Trg_Mismatch.trg", mismatch},
      {"Trg_TooMany.trg", tooMany},
      {"Trg_PastEnd.trg", pastEnd},
      {"Trg_NoRoom.trg", noRoom},
      {"Trg_MissingAction.trg", missingAction},
      {"Trg_Empty.trg", {}},
  };
}

formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("ActionNames", kTriggerActionNameTypeKey);
  for (const char* name : {"Aut_Ev_Time", "Aut_Destroy_Ob", "Aut_DestroyObject", "Aut_Trg_Reload", "Aut_Custom"}) {
    writer.Entry(name, {});
  }
  writer.Group("Variables", kVariableNameTypeKey);
  writer.Entry("V_Kept", {});
  writer.Entry("V_Shared", {});
  // Entry order must agree with the enum above, which supplies the index for Action.
  writer.Group("EventActions", 29);
  // Two descriptions match the two parameters that Element stores; a different number is a fatal
  // error at load.
  const std::vector<EventActionParamFields> two(2);
  writer.Entry("Ev_Count.eva", formats::EventActionBytes(Name(0), two));
  writer.Entry("Ev_Never.eva", formats::EventActionBytes(Name(1), two));
  writer.Entry("Ev_Done.eva", formats::EventActionBytes(Name(2), two));
  writer.Entry("Ev_Reload.eva", formats::EventActionBytes(Name(3), two));
  writer.Entry("Ev_Unbound.eva", formats::EventActionBytes(Name(4), two));
  writer.Entry("Ev_Binding.eva",
               formats::EventActionBytes(kNoResource, {
                                                          {7, false, kNoResource},  // 1: kind 7, no variable
                                                          {7, false, Variable(0)},  // 2: object 42
                                                          {7, false, Variable(0)},  // 3: no object 99
                                                          {4, true, Variable(0)},   // 4: never published
                                                          {5, true, Variable(0)},   // 5: never published
                                                          {1, true, Variable(0)},   // 6: published
                                                          {2, true, Variable(1)},   // 7: published
                                                          {3, true, Variable(1)},   // 8: published over 7
                                                          {6, false, Variable(1)},  // 9: a plain value
                                                      }));
  writer.Entry("Ev_Single.eva", formats::EventActionBytes(Name(2), {Plain()}));
  writer.Group("Triggers", kTriggerTypeKey);
  for (const TriggerCase& c : Triggers()) {
    // The empty case needs an entry of zero bytes, which is what brings up the size error, so
    // TriggerBytes is bypassed.
    writer.Entry(c.name, std::string(c.name) == "Trg_Empty.trg" ? std::vector<std::uint8_t>{}
                                                                : formats::TriggerBytes(c.fields));
  }
  // This falls into the Triggers group, still open here, and so adds a thirteenth slot to the
  // twelve triggers.
  writer.Entry("Ball.god", {});
  return writer;
}

class Triggers : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    session_.frame.m_SceneLayers.push_back(new CZR_SceneLayer(&session_.frame));
    auto* object = new CZR_GameObject(nullptr, nullptr, &session_.frame);
    // Parameters look up objects by this ID while a trigger loads, so the object has to be in a
    // layer before any Load.
    object->Block()->objectId = 42;
    session_.frame.m_SceneLayers[0]->Opaque().Add(object);
    object_ = object;
    // One entry per name in the Variables group, in its order: V_Kept starts bound to kept_,
    // V_Shared unbound.
    session_.frame.m_VariableReferences = {NamedVariable::Int32(&kept_), NamedVariable{}};
    server_ = std::make_unique<CZR_TriggerServer>(&session_.frame, Actions());
  }
  void TearDown() override {
    // The server goes first, while the objects and variables its parameters refer to still exist.
    server_.reset();
    for (CZR_SceneLayer* layer : session_.frame.m_SceneLayers) delete layer;
  }

  CZR_Trigger* Load(const char* name) { return server_->LoadTrigger(session_.names.IdByName(name)); }
  // The calls of one frame.
  std::vector<std::uint32_t> Frame(CZR_Trigger* trigger) {
    calls.clear();
    trigger->Update(16.0f);
    return calls;
  }

  ArchiveSession session_{Archive()};
  std::unique_ptr<CZR_TriggerServer> server_;
  CZR_GameObject* object_ = nullptr;
  std::int32_t kept_ = 0;  // what frame code bound to V_Kept
};

using Calls = std::vector<std::uint32_t>;

TEST_F(Triggers, ConditionsAreAllCalledEachFrameAndActionsRunInTheFrameTheyComplete) {
  CZR_Trigger* trigger = Load("Trg_Walk.trg");
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->m_active);
  // Condition 1 counts to 2 and condition 2 to 3. Both stand at 1 after this frame; in the second
  // frame 1 completes and is no longer called, and in the third 2 completes and the actions start.
  // Action 12 needs two calls, so it alone runs in the fourth.
  EXPECT_EQ(Frame(trigger), (Calls{1, 2}));
  EXPECT_EQ(Frame(trigger), (Calls{1, 2})) << "condition 1 completes; condition 2 does not";
  EXPECT_EQ(Frame(trigger), (Calls{2, 11, 12})) << "the last condition and the actions in one frame";
  EXPECT_EQ(trigger->m_conditionsMet, 1u);
  EXPECT_TRUE(trigger->m_active);
  EXPECT_EQ(Frame(trigger), (Calls{12}));
  EXPECT_FALSE(trigger->m_active);
  EXPECT_EQ(Frame(trigger), Calls{});
}

TEST_F(Triggers, WithoutConditionsTheActionsRunAtOnceAndTheTriggerFallsSilent) {
  CZR_Trigger* trigger = Load("Trg_NoConditions.trg");
  EXPECT_EQ(Frame(trigger), Calls{21});
  EXPECT_FALSE(trigger->m_active);
}

TEST_F(Triggers, AConditionNeverDoneKeepsEveryOtherConditionCalledAndNoAction) {
  CZR_Trigger* trigger = Load("Trg_Stuck.trg");
  EXPECT_EQ(Frame(trigger), (Calls{31, 32}));
  // Condition 32 was done in the first frame and is skipped from then on, while 31 goes on being
  // called and holds back action 33.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Frame(trigger), Calls{31});
  EXPECT_EQ(trigger->m_conditionsMet, 0u);
}

TEST_F(Triggers, ReloadClearsTheFlagsAndTheActionsAfterItStillRunInThatWalk) {
  CZR_Trigger* trigger = Load("Trg_Reload.trg");
  EXPECT_EQ(Frame(trigger), (Calls{41, 42, 43, 44}));
  EXPECT_TRUE(trigger->m_active);
  EXPECT_EQ(trigger->m_conditionsMet, 0u);
  // Action 42 had finished before the reload at 43 cleared it; 44 finished after the reload and so
  // keeps its flag.
  EXPECT_FALSE(trigger->m_conditions[0].action->m_done);
  EXPECT_FALSE(trigger->m_actions[0].action->m_done);
  EXPECT_TRUE(trigger->m_actions[2].action->m_done) << "the action after the reload ran and finished";
  // Action 44 was still marked done when this frame began, but the reload at 43 clears its flag
  // before the walk gets to it. Condition 41 completes at once, its counter going from 1 to 2
  // against a target of 1.
  EXPECT_EQ(Frame(trigger), (Calls{41, 42, 43, 44})) << "the conditions first, then the actions again";
}

TEST_F(Triggers, ElementsWithoutEventActionOrHandlerAreNeverDoneAndReportedOnceAtLoad) {
  TestLog log(session_.scratch);
  log.NewLines();  // the log's header
  CZR_Trigger* trigger = Load("Trg_Gaps.trg");
  EXPECT_EQ(log.NewLines(),
            (std::vector<std::string>{
                "Trigger Trg_Gaps.trg: condition 0 (None) has no handler, it never completes",
                "Trigger Trg_Gaps.trg: condition 1 (Ev_Unbound.eva) has no handler for Aut_Custom, it never completes",
            }));
  EXPECT_EQ(trigger->m_conditions[0].action, nullptr);
  EXPECT_EQ(trigger->m_conditions[1].action->m_handler, nullptr);
  for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(Frame(trigger), Calls{});
  EXPECT_TRUE(trigger->m_active);
  EXPECT_EQ(log.NewLines(), std::vector<std::string>{}) << "not again each frame";
}

TEST_F(Triggers, LoadingAnIDAgainReplacesItsTriggerAndOtherIDsGiveNull) {
  CZR_Trigger* first = Load("Trg_Walk.trg");
  Frame(first);
  CZR_Trigger* second = Load("Trg_Walk.trg");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(server_->Trigger(0), second);
  EXPECT_EQ(Frame(second), (Calls{1, 2})) << "a fresh trigger";
  EXPECT_EQ(server_->TriggerCount(), 13u);
  EXPECT_EQ(server_->LoadTrigger(kNoResource), nullptr);
  EXPECT_EQ(server_->LoadEventAction(kNoResource), nullptr);
  EXPECT_EQ(server_->LoadTrigger(Action(0)), nullptr) << "another type";
  server_->ReleaseTriggers();
  EXPECT_EQ(server_->Trigger(0), nullptr);
}

TEST_F(Triggers, ParametersBindToObjectsAndPublishTheirCellsUntilReleased) {
  CZR_Trigger* trigger = Load("Trg_Binding.trg");
  ASSERT_NE(trigger, nullptr);
  const std::vector<TriggerParam>& p = trigger->m_actions[0].params;
  ASSERT_EQ(p.size(), 9u);
  EXPECT_EQ(p[0].value, p[0].cell.get()) << "kind 7 without a variable keeps its number";
  EXPECT_EQ(p[0].cell->integer, 42);
  // Kind 7 with a variable takes the stored number as an object ID: 42 finds the fixture's object,
  // and the parameter then has no cell of its own.
  EXPECT_EQ(p[1].value, object_);
  EXPECT_EQ(p[1].cell, nullptr);
  EXPECT_EQ(p[2].value, nullptr) << "no object carries id 99";
  EXPECT_EQ(p[2].cell, nullptr);
  EXPECT_EQ(p[8].value, p[8].cell.get());
  EXPECT_EQ(p[8].cell->bits, 12u) << "the third word means nothing";
  std::vector<NamedVariable>& variables = session_.frame.m_VariableReferences;
  // Parameters 4, 5 and 6 all name V_Kept, yet the variable points at the cell of 6, index 5 here.
  EXPECT_EQ(variables[0].AsInt32(), &p[5].cell->integer) << "kinds 4 and 5 are never published";
  EXPECT_EQ(variables[1].AsInt32(), &p[7].cell->integer) << "the later publication wins";
  EXPECT_EQ(p[3].value, p[3].cell.get());

  server_->ReleaseTriggers();
  EXPECT_EQ(variables[0].AsInt32(), &kept_) << "the frame's own binding returns";
  EXPECT_EQ(variables[1].kind, VariableKind::kNone);
}

TEST_F(Triggers, AReplacedPublisherHandsItsPredecessorOn) {
  CZR_Trigger* trigger = Load("Trg_Binding.trg");
  std::vector<NamedVariable>& variables = session_.frame.m_VariableReferences;
  // Withdrawing the covered cell first leaves the later one, which then restores nothing.
  server_->Withdraw(trigger->m_actions[0].params[6].cell.get());
  EXPECT_EQ(variables[1].AsInt32(), &trigger->m_actions[0].params[7].cell->integer);
  // Withdraw was called by hand, so the flag is cleared to keep the release from withdrawing the
  // same cell again.
  trigger->m_actions[0].params[6].published = false;
  std::uint8_t other = 0;
  variables[0] = NamedVariable::Byte(&other);  // the frame rebinds the variable meanwhile
  server_->ReleaseTriggers();
  // The cell at index 7 was published over the one at index 6, which has been withdrawn, so its
  // release leaves the variable unbound instead of pointing back at it.
  EXPECT_EQ(variables[1].kind, VariableKind::kNone);
  EXPECT_EQ(variables[0].AsByte(), &other) << "a binding made since is left alone";
}

TEST_F(Triggers, DamagedTriggersAreFatal) {
  const auto message = [&](const char* name) { return FatalMessage([&] { Load(name); }); };
  EXPECT_EQ(message("Trg_Mismatch.trg"),
            "Trigger Trg_Mismatch.trg: action 0 stores 2 parameters, its event action Ev_Single.eva takes 1");
  EXPECT_EQ(message("Trg_TooMany.trg"), "Trigger Trg_TooMany.trg: 65536 conditions, more than 65535");
  EXPECT_EQ(message("Trg_NoRoom.trg"), "Trigger Trg_NoRoom.trg: 5 actions do not fit in the 32 bytes left");
  EXPECT_EQ(message("Trg_PastEnd.trg"), "Trigger Trg_PastEnd.trg: runs past its end, 4 bytes short")
      << "three actions fit in their smallest form, but the first one is larger";
  EXPECT_EQ(message("Trg_MissingAction.trg"), kReadUnopenedText);
  const ResourceID empty = session_.names.IdByName("Trg_Empty.trg");
  EXPECT_EQ(message("Trg_Empty.trg"), "File Size is Zero IDTrigger=" + std::to_string(empty) + "\n");
  // Slot 6 is that of Trg_Mismatch.trg, whose load stopped at its first action.
  EXPECT_EQ(server_->Trigger(6), nullptr) << "nothing half-built is left in a slot";
}

TEST_F(Triggers, HandlersAreRegisteredByNameAndWellKnownIDsResolved) {
  // One slot for each entry of ActionNames, with or without a function: Aut_Custom has a slot but
  // no handler until SetHandler gives it one.
  EXPECT_EQ(server_->HandlerCount(), 5u);
  EXPECT_EQ(server_->GetHandler(Name(0)), &CountTo);
  EXPECT_EQ(server_->GetHandler(Name(3)), &Reload);
  EXPECT_EQ(server_->GetHandler(Name(4)), nullptr) << "a name outside the table";
  EXPECT_EQ(server_->GetHandler(kNoResource), nullptr);
  EXPECT_EQ(server_->GetHandler(Variable(0)), nullptr) << "another type";
  EXPECT_FALSE(server_->SetHandler(Variable(0), Done));
  EXPECT_TRUE(server_->SetHandler(Name(4), Done));
  EXPECT_EQ(WellKnownIds.Ball, session_.names.IdByName("Ball.god"));
  EXPECT_EQ(WellKnownIds.Board, kNoResource);
  EXPECT_EQ(WellKnownIds.FirstScreen, kNoResource);
  EXPECT_STREQ(kWellKnownNames[92], "FirstScreen.lvl");

  formats::ArchiveWriter bare;
  bare.Group("Triggers", kTriggerTypeKey);
  ArchiveSession noNames(bare);
  CZR_TriggerServer server(&noNames.frame, Actions());
  // Group 0 is Triggers in this archive, so Name(0) is no action name and there is no slot to
  // fill.
  EXPECT_FALSE(server.SetHandler(Name(0), Done)) << "no handler slots at all";
  EXPECT_EQ(server.TriggerCount(), 0u);
}

TEST(Trigger, ANewTriggerIsEmptyAndInactive) {
  CZR_Trigger trigger(nullptr);
  EXPECT_EQ(trigger.m_header.size, 16u);
  EXPECT_EQ(trigger.m_header.kind, kTriggerBlockKind);
  EXPECT_FALSE(trigger.m_active);
  EXPECT_TRUE(trigger.Update(10.0f));
  CZR_EventAction action;
  EXPECT_EQ(action.m_header.kind, kEventActionBlockKind);
  EXPECT_EQ(action.m_header.handlerNameId, kNoResource);
  EXPECT_FALSE(action.m_done);
}

}  // namespace

// The frame's automat registry and named-variable table, built over a name server.
#include <gtest/gtest.h>

#include "Kernel/ZR_AutomatRegistry.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameVariables.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_NameServer.h"

namespace {

// Counts its living instances, so a test can see whether the registry creates, replaces and
// destroys them. The count is shared by the whole program and returns to 0 only when each instance
// has been destroyed.
class CountedAutomat : public CFiniteAutomat {
 public:
  explicit CountedAutomat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) { ++s_alive; }
  ~CountedAutomat() override { --s_alive; }
  static inline int s_alive = 0;
};

// Names of the given type key in a group of their own, after the groups made before.
void AddNames(CZR_NameServer& names, std::uint32_t typeKey, std::initializer_list<const char*> entries) {
  // The number of groups before the new one is added is also the new group's index: the first call
  // fills group 0, the second group 1.
  const auto group = names.GroupCount();
  // The type key is written through the returned group, since AddGroup does not take it.
  names.AddGroup("Group", nullptr, nullptr)->typeKey = typeKey;
  for (const char* entry : entries) names.AddEntry(entry, group, 0, 0);
}

TEST(AutomatRegistry, OnlyClassesTheArchiveNamesAsAutomatsAreMade) {
  CZR_NameServer names;
  AddNames(names, kTextureTypeKey, {"Automat_Board"});  // the name, but of a texture
  AddNames(names, kAutomatNameTypeKey, {"Automat_Custom", "Automat_Ball"});
  // The index is built once all names are in, before anything is looked up by name.
  names.BuildIndex();
  CZR_GameMainFrame frame;
  frame.m_pNameServer = &names;
  const AutomatClass classes[] = {
      {"Automat_Ball", &CreateAutomat<CountedAutomat>},
      {"Automat_Board", &CreateAutomat<CountedAutomat>},
      {"Automat_Meteor", &CreateAutomat<CountedAutomat>},  // not in the archive
      {"Automat_Custom", nullptr},                         // no class yet
  };
  BuildAutomatRegistry(frame, classes);
  // Ball and Custom have entries, though Custom has no instance for want of a factory. Board names
  // a texture here and Meteor is not in the archive, so neither gets one.
  ASSERT_EQ(frame.m_Automats.size(), 2u) << "one entry per automat name";
  EXPECT_EQ(CountedAutomat::s_alive, 1);
  CFiniteAutomat* ball = frame.GetAutomat(names.IdByName("Automat_Ball"));
  ASSERT_NE(dynamic_cast<CountedAutomat*>(ball), nullptr);
  EXPECT_EQ(ball->Owner(), &frame);
  EXPECT_EQ(frame.GetAutomat(names.IdByName("Automat_Custom")), nullptr);
  EXPECT_EQ(frame.GetAutomat(names.IdByName("Automat_Board")), nullptr);
  EXPECT_EQ(frame.GetAutomat(kNoResource), nullptr);
  ASSERT_NE(frame.m_pFiniteAutomat, nullptr);
  EXPECT_EQ(frame.m_pFiniteAutomat->Owner(), &frame);

  // Building again replaces every instance; releasing leaves nothing.
  BuildAutomatRegistry(frame, classes);
  EXPECT_EQ(CountedAutomat::s_alive, 1);
  EXPECT_NE(frame.GetAutomat(names.IdByName("Automat_Ball")), nullptr);
  ReleaseAutomats(frame);
  EXPECT_EQ(CountedAutomat::s_alive, 0);
  EXPECT_TRUE(frame.m_Automats.empty());
  EXPECT_EQ(frame.m_pFiniteAutomat, nullptr);
}

// The fields the variable names are bound to. The table keeps their addresses, so this must live
// as long as the frame is asked for variables. list is an int only because its address is all that
// counts.
struct FrameState {
  std::int32_t score = 0, lives = 0, start = 0, end = 0, position = 0, sound = 0, low = 0, high = 0;
  std::uint8_t hints = 1, shadows = 1, effects = 1, soundOn = 1, musicOn = 1, camera = 0, expected = 0;
  char editBox[kEditBoxTextSize] = {};
  int list = 0;

  // The initialisers are matched by position, and many share a type, so two swapped entries would
  // still compile and bind the wrong fields.
  GameVariableAddresses Addresses() {
    return {&score, &lives,   &list,    &start,   &end,    &position, editBox, &hints, &shadows,
            &effects, &soundOn, &musicOn, &sound, &low, &high, &camera, &expected};
  }
};

TEST(VariableTable, EachNameGivesItsFieldAsTheKindItHolds) {
  CZR_NameServer names;
  AddNames(names, kAutomatNameTypeKey, {"V_Check_Hints"});  // the name, but of an automat
  AddNames(names, kVariableNameTypeKey,
           {"V_Unbound", "V_Check_Hints", "V_EditBox", "GlobalGameScore", "V_Container_ListBox", "V_ScrollEndSound"});
  names.BuildIndex();
  CZR_GameMainFrame frame;
  frame.m_pNameServer = &names;
  FrameState state;
  BuildVariableTable(frame, GameVariableBindings(state.Addresses()));
  // V_Unbound has no binding but still takes a slot, which keeps the positions in the table equal
  // to those in the name group.
  ASSERT_EQ(frame.m_VariableReferences.size(), 6u);

  // Looks in group 1 explicitly, because V_Check_Hints also exists in group 0.
  const auto variable = [&](const char* name) { return frame.GetVariable(names.FindEntryInGroup(1, name)); };
  EXPECT_EQ(variable("V_Check_Hints").AsByte(), &state.hints);
  EXPECT_EQ(variable("V_Check_Hints").AsInt32(), nullptr) << "a byte is never taken for 32 bits";
  EXPECT_EQ(variable("GlobalGameScore").AsInt32(), &state.score);
  EXPECT_EQ(variable("GlobalGameScore").AsByte(), nullptr);
  EXPECT_EQ(variable("V_EditBox").AsText(), state.editBox);
  EXPECT_EQ(variable("V_EditBox").capacity, 512u);
  EXPECT_EQ(variable("V_Container_ListBox").AsList(), &state.list);
  // The name is bound to high, not to sound or end.
  EXPECT_EQ(variable("V_ScrollEndSound").AsInt32(), &state.high);
  EXPECT_EQ(variable("V_Unbound").kind, VariableKind::kNone);
  EXPECT_EQ(frame.GetVariable(kNoResource).kind, VariableKind::kNone);
  // This entry is also the first of its group, so its position alone would find a slot in the
  // table; the group has to be checked as well.
  EXPECT_EQ(frame.GetVariable(names.FindEntryInGroup(0, "V_Check_Hints")).kind, VariableKind::kNone);
}

TEST(VariableTable, AnArchiveWithoutVariableNamesHasNoTable) {
  CZR_NameServer names;
  AddNames(names, kAutomatNameTypeKey, {"GlobalGameScore"});
  names.BuildIndex();
  CZR_GameMainFrame frame;
  frame.m_pNameServer = &names;
  FrameState state;
  BuildVariableTable(frame, GameVariableBindings(state.Addresses()));
  EXPECT_TRUE(frame.m_VariableReferences.empty());
  EXPECT_EQ(frame.GetVariable(names.IdByName("GlobalGameScore")).address, nullptr);
  // The ID belongs to an existing automat name, yet the empty table must not be indexed with it.
  EXPECT_EQ(frame.GetVariable(MakeResourceID(0, 0)).kind, VariableKind::kNone);
}

}  // namespace

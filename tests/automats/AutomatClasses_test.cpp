// The game's automat registry over an archive's automat names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_TemplateRecords.h"
#include "automats/AutomatClasses.h"

namespace {

// An archive holding every game automat name but "Automat_Meteor", and one name no class has.
TEST(GameAutomats, EveryNamedClassIsMadeAndEveryOtherNameStaysNull) {
  CZR_NameServer names;
  // No archive is read here, so the type key that marks the group as automat names is set by hand.
  names.AddGroup("Automats", nullptr, nullptr)->typeKey = kAutomatNameTypeKey;
  // A set drops repeats, so its size equals the class count only if no two classes share a name.
  std::set<std::string> distinct;
  for (const AutomatClass& automatClass : kGameAutomatClasses) {
    distinct.insert(automatClass.name);
    if (std::string(automatClass.name) != "Automat_Meteor") names.AddEntry(automatClass.name, 0, 0, 0);
  }
  names.AddEntry("Automat_FromElsewhere", 0, 0, 0);
  // The index is built after the last entry is added and before the first lookup by name.
  names.BuildIndex();
  EXPECT_EQ(distinct.size(), kGameAutomatCount);

  CZR_GameMainFrame frame;
  frame.m_pNameServer = &names;
  RegisterGameAutomats(frame);
  EXPECT_EQ(frame.m_Automats.size(), kGameAutomatCount);
  EXPECT_NE(frame.m_pFiniteAutomat, nullptr);
  for (const AutomatClass& automatClass : kGameAutomatClasses) {
    CFiniteAutomat* automat = frame.GetAutomat(names.IdByName(automatClass.name));
    // Two things keep an automat from being made: a class without a create function, and a name
    // the archive does not hold, as with the meteor.
    const bool made = automatClass.create && std::string(automatClass.name) != "Automat_Meteor";
    EXPECT_EQ(automat != nullptr, made) << automatClass.name;
    if (automat) {
      EXPECT_EQ(automat->Owner(), &frame);
    }
  }
  EXPECT_EQ(frame.GetAutomat(names.IdByName("Automat_FromElsewhere")), nullptr);
  EXPECT_EQ(frame.GetAutomat(kNoResource), nullptr);
  // Releases the automats while the frame they belong to still exists.
  ReleaseAutomats(frame);
}

}  // namespace

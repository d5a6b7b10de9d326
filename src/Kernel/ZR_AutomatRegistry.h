// The building of the frame's automat registry from a list of automat classes: one
// instance per class whose automat name the archive holds, at that name's dense index.
#pragma once

#include <span>

class CFiniteAutomat;
class CZR_GameMainFrame;

// An automat class under its automat name; create is null while no class has the name.
struct AutomatClass {
  const char* name;
  CFiniteAutomat* (*create)(CZR_GameMainFrame* owner);
};

// The maker of a class whose constructor takes the owning frame.
template <typename Automat>
CFiniteAutomat* CreateAutomat(CZR_GameMainFrame* owner) {
  return new Automat(owner);
}

// Builds the registry anew: deletes the automats it held and the default automat, makes a
// new default automat, gives the registry a null entry per automat name of the archive,
// and makes each class whose name the archive holds as an automat name.
void BuildAutomatRegistry(CZR_GameMainFrame& frame, std::span<const AutomatClass> classes);

// Deletes every registered automat and the default automat, leaving the registry empty.
void ReleaseAutomats(CZR_GameMainFrame& frame);

// The skinned creature the drawing tests animate: a square body with a head above it, an
// arm to the right and a tail to the left, in the plane z = 0. Three bones: Body moves the
// body and the head; Arm (its frame at x = 1) the arm and Tail (at x = -1) the tail, each
// sharing its root row half and half with Body. The arm waves: a quarter turn about z at
// tick 100, back at 200. Body and arm are the first material, head and tail the second, so
// the blended mesh has two bone combinations, both with Body in their first slot. A lamp,
// a half-unit square without bones, hangs in its own frame 2.5 beyond the arm's joint and
// waves with it.
#pragma once

#include <string>

#include "platform/d3dx8/xfile_samples.h"

namespace creature_fixture {

inline std::string WigglerText() {
  return std::string(xfile_samples::kHeader) + R"(
Frame Wiggler {
  Mesh Creature {
    16;
    -1;-1;0;, 1;-1;0;, 1;1;0;, -1;1;0;,
    1;-0.25;0;, 3;-0.25;0;, 3;0.25;0;, 1;0.25;0;,
    -0.5;1;0;, 0.5;1;0;, 0.5;2;0;, -0.5;2;0;,
    -3;-0.25;0;, -1;-0.25;0;, -1;0.25;0;, -3;0.25;0;;
    8;
    3;0,1,2;, 3;0,2,3;, 3;4,5,6;, 3;4,6,7;,
    3;8,9,10;, 3;8,10,11;, 3;13,12,15;, 3;13,15,14;;
    MeshMaterialList { 2; 8; 0,0,0,0,1,1,1,1;;
      Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }
      Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }
    XSkinMeshHeader { 2; 2; 3; }
    SkinWeights { "Body"; 12; 0,1,2,3,4,7,8,9,10,11,13,14; 1,1,1,1,0.5,0.5,1,1,1,1,0.5,0.5;
      1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "Arm"; 4; 4,5,6,7; 0.5,1,1,0.5;
      1,0,0,0, 0,1,0,0, 0,0,1,0, -1,0,0,1;; }
    SkinWeights { "Tail"; 4; 12,13,14,15; 1,0.5,0.5,1;
      1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,0,1;; }
  }
}
Frame Body {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Frame Arm {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,0,1;; }
    Frame Lamp {
      FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2.5,0,0,1;; }
      Mesh LampSquare {
        4; -0.25;-0.25;0;, 0.25;-0.25;0;, 0.25;0.25;0;, -0.25;0.25;0;;
        2; 3;0,1,2;, 3;0,2,3;;
        MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }
      }
    }
  }
  Frame Tail {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, -1,0,0,1;; }
  }
}
AnimationSet Wave {
  Animation ArmWave {
    { Arm }
    AnimationKey { 0; 3; 0;4;1,0,0,0;;, 100;4;0.70710678,0,0,0.70710678;;, 200;4;1,0,0,0;;; }
  }
}
)";
}

}  // namespace creature_fixture

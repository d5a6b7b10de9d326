// A skinned mesh as the mesh server loads it and game objects draw it: the drawing element,
// its hierarchy of frames with their mesh containers, and the animation nodes that rewrite
// the frames' local matrices from their keys.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Matrix4.h"
#include "platform/d3dx8/d3dx8.h"

// Key times are ticks of the .X data.
struct PositionKey {
  uint32_t time;
  float x, y, z;
};
struct ScaleKey {
  uint32_t time;
  float x, y, z;
};
// The quaternion as x, y, z, w (the .X data stores w first).
struct RotationKey {
  uint32_t time;
  float x, y, z, w;
};
struct MatrixKey {
  uint32_t time;
  CMatrix4 matrix;
};

// One skinned mesh of a frame. It owns what it points to, and the containers after it.
struct MeshContainer {
  MeshContainer() = default;
  ~MeshContainer();
  MeshContainer(const MeshContainer&) = delete;
  MeshContainer& operator=(const MeshContainer&) = delete;

  // The mesh drawn: the unskinned mesh without bones, else the blended mesh.
  ID3DXMesh* mesh = nullptr;
  ID3DXMesh* spareMeshes[2] = {nullptr, nullptr};
  // Bone combinations of the blended mesh (materials of a mesh without bones).
  uint32_t attributeCount = 0;
  uint32_t materialCount = 0;
  // First bone combination that needs more than two blend matrices.
  uint32_t splitIndex = 0;
  MeshContainer* next = nullptr;
  ID3DXSkinMesh* skinMesh = nullptr;  // null without bones
  // Per bone: the combined matrix of the bone's frame.
  CMatrix4** boneMatrices = nullptr;
  ID3DXBuffer* boneNames = nullptr;
  ID3DXBuffer* boneOffsets = nullptr;
  CMatrix4* boneOffsetMatrices = nullptr;  // inside boneOffsets
  uint32_t* adjacency = nullptr;           // three per face
  // Blend weights of the blended mesh's format plus one.
  uint32_t matricesPerVertex = 0;
  ID3DXBuffer* boneCombinations = nullptr;
};

// A frame of the hierarchy, or an animation node (animation set or animation). It owns its
// name, its keys, its containers, its children and the siblings after it.
struct MeshFrame {
  MeshFrame();
  ~MeshFrame();
  MeshFrame(const MeshFrame&) = delete;
  MeshFrame& operator=(const MeshFrame&) = delete;

  // This frame when its name is exactly that text, else the first match among its
  // children's subtrees, then its siblings'; null for none.
  MeshFrame* FindFrame(const char* frameName);
  // The first child added stays first; each later one becomes the second child.
  void AddChild(MeshFrame* child);

  MeshContainer* containers = nullptr;
  CMatrix4 localMatrix;
  CMatrix4 extraMatrix;
  // The transform as loaded; animation nodes without position keys keep its translation.
  CMatrix4 restMatrix;
  // local × parent's combined × extra, as the last draw computed it; bones point here.
  CMatrix4 combinedMatrix;
  PositionKey* positionKeys = nullptr;
  uint32_t positionKeyCount = 0;
  RotationKey* rotationKeys = nullptr;
  uint32_t rotationKeyCount = 0;
  ScaleKey* scaleKeys = nullptr;
  uint32_t scaleKeyCount = 0;
  MatrixKey* matrixKeys = nullptr;
  uint32_t matrixKeyCount = 0;
  MeshFrame* nextAnimation = nullptr;
  // For an animation node: the frame whose local matrix it writes (null: it writes nothing).
  MeshFrame* animatedFrame = nullptr;
  MeshFrame* sibling = nullptr;
  MeshFrame* firstChild = nullptr;
  uint8_t animationNode = 0;
  char* name = nullptr;
};

// One skinned mesh: its hierarchy and its animation nodes. It owns its root frame and the
// elements after it.
struct MeshDrawElement {
  MeshDrawElement() = default;
  ~MeshDrawElement();
  MeshDrawElement(const MeshDrawElement&) = delete;
  MeshDrawElement& operator=(const MeshDrawElement&) = delete;

  MeshFrame* rootFrame = nullptr;
  // The animation nodes, chained through nextAnimation, the last loaded first.
  MeshFrame* animationList = nullptr;
  MeshDrawElement* next = nullptr;
  // The time the animation nodes were last sampled at.
  float currentTime = 0.0f;
};

// Adds step × speed to the caller's accumulator and samples every animation node of every
// element of the list at it (at 0 once the accumulator has passed 1e15).
void AdvanceMeshAnimation(MeshDrawElement* elements, float step, float speed, float* accumulator);

// Samples the node's keys at that time (wrapped by its last key time) into the local
// matrix of the frame it animates.
void AnimateFrameNode(MeshFrame* node, float time);

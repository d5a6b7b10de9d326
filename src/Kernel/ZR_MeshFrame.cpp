#include "Kernel/ZR_MeshFrame.h"

#include <cstring>

namespace {

template <typename T>
void ReleaseHeld(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Deletes a chain of frames linked by their siblings without recursing along it.
void DeleteSiblingChain(MeshFrame* frame) {
  while (frame) {
    MeshFrame* next = frame->sibling;
    frame->sibling = nullptr;
    delete frame;
    frame = next;
  }
}

}  // namespace

MeshContainer::~MeshContainer() {
  ReleaseHeld(mesh);
  ReleaseHeld(spareMeshes[0]);
  ReleaseHeld(spareMeshes[1]);
  ReleaseHeld(skinMesh);
  ReleaseHeld(boneNames);
  ReleaseHeld(boneOffsets);
  ReleaseHeld(boneCombinations);
  delete[] boneMatrices;
  delete[] adjacency;
  MeshContainer* after = next;
  next = nullptr;
  while (after) {
    MeshContainer* following = after->next;
    after->next = nullptr;
    delete after;
    after = following;
  }
}

MeshFrame::MeshFrame()
    : localMatrix(CMatrix4::Identity()), extraMatrix(CMatrix4::Identity()), restMatrix(CMatrix4::Identity()),
      combinedMatrix(CMatrix4::Identity()) {}

MeshFrame::~MeshFrame() {
  delete containers;
  delete[] positionKeys;
  delete[] rotationKeys;
  delete[] scaleKeys;
  delete[] matrixKeys;
  delete[] name;
  DeleteSiblingChain(firstChild);
  DeleteSiblingChain(sibling);
}

MeshFrame* MeshFrame::FindFrame(const char* frameName) {
  for (MeshFrame* frame = this; frame; frame = frame->sibling) {
    if (frame->name && frameName && std::strcmp(frame->name, frameName) == 0) return frame;
    if (frame->firstChild) {
      if (MeshFrame* found = frame->firstChild->FindFrame(frameName)) return found;
    }
  }
  return nullptr;
}

void MeshFrame::AddChild(MeshFrame* child) {
  if (!firstChild) {
    firstChild = child;
    return;
  }
  child->sibling = firstChild->sibling;
  firstChild->sibling = child;
}

MeshDrawElement::~MeshDrawElement() {
  delete rootFrame;
  MeshDrawElement* after = next;
  next = nullptr;
  while (after) {
    MeshDrawElement* following = after->next;
    after->next = nullptr;
    delete after;
    after = following;
  }
}

/*
 * Frees and links the parts of a skinned mesh, so that one delete of a drawing element takes its
 * whole hierarchy. Chains are unlinked in a loop: recursion goes as deep as the tree, not as long
 * as its lists. Children are a chain of siblings behind the first one, which AddChild extends and
 * FindFrame walks.
 */
#include "Kernel/ZR_MeshFrame.h"

#include <cstring>

namespace {

template <typename T>
void ReleaseHeld(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Deletes a chain of nodes linked through `link` without recursing along it.
template <typename Node>
void DeleteChain(Node* node, Node* Node::*link) {
  while (node) {
    Node* next = node->*link;
    // The node's destructor walks this same link; cleared, it leaves nothing to recurse into.
    node->*link = nullptr;
    delete node;
    node = next;
  }
}

}  // namespace

MeshContainer::~MeshContainer() {
  ReleaseHeld(mesh);
  ReleaseHeld(spareMeshes[0]);
  ReleaseHeld(spareMeshes[1]);
  ReleaseHeld(skinMesh);
  ReleaseHeld(boneNames);
  // boneOffsetMatrices points into this buffer and goes with it.
  ReleaseHeld(boneOffsets);
  ReleaseHeld(boneCombinations);
  delete[] boneMatrices;
  delete[] adjacency;
  DeleteChain(next, &MeshContainer::next);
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
  DeleteChain(firstChild, &MeshFrame::sibling);
  DeleteChain(sibling, &MeshFrame::sibling);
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
  // With children A and B, adding C gives A, C, B. The child must come without siblings, as its
  // link is overwritten.
  child->sibling = firstChild->sibling;
  firstChild->sibling = child;
}

MeshDrawElement::~MeshDrawElement() {
  delete rootFrame;
  DeleteChain(next, &MeshDrawElement::next);
}

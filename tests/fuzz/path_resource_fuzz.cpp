// Fuzzes paths: the input is a "PATH" resource, loaded by the path server and then followed
// by a motion group and a game object for a few frames, wrapping and easing on whatever
// nodes it holds.
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_PathServer.h"
#include "MemoryArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArchive archive(data, size);
  archive.Group("Paths", kPathTypeKey);
  archive.Entry("Path_Fuzz.pth", 0, archive.Size());
  if (!archive.Open()) return 0;
  try {
    CZR_Path* path = archive.resources->PathServer()->GetPath(MakeResourceID(0, 0));
    CZR_MotionGroup group;
    CZR_MotionGroup::Init(group);
    group.m_block.baseSpeed = group.m_block.speed = 3.0f;
    group.m_block.orient = 1;
    CZR_GameObject object(nullptr, nullptr, &archive.frame);
    object.Block()->pathSpeed = 2.0f;
    object.Block()->flags = kObjectPathTurns;
    for (int frame = 0; frame < 8; ++frame) {
      CZR_Path::FollowOriented(path, &group, 33.0f);
      CZR_Path::Follow(path, &object, 33.0f);
    }
  } catch (const CZR_Exeption&) {
  }
  return 0;
}

// Fuzzes paths: the input is a "PATH" resource, loaded by the path server and then followed
// by a motion group and a game object for a few frames, wrapping and easing on whatever
// nodes it holds.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_PathServer.h"
#include "Kernel/ZR_ResourceServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  CZR_NameServer names;
  names.AddGroup("Paths", nullptr, "\\")->typeKey = kPathTypeKey;
  names.AddEntry("Path_Fuzz.pth", 0, 0, static_cast<std::uint32_t>(size));
  names.BuildIndex();
  CZR_GameMainFrame frame;
  CZR_IOManager io(archive, &names, &frame);
  frame.m_pNameServer = &names;
  frame.m_pIOManager = &io;
  {
    CZR_ResourceServer resources(&frame, nullptr, 1049);
    frame.m_pResourceServer = &resources;
    try {
      CZR_Path* path = resources.PathServer()->GetPath(MakeResourceID(0, 0));
      CZR_MotionGroup group;
      CZR_MotionGroup::Init(group);
      group.m_block.baseSpeed = group.m_block.speed = 3.0f;
      group.m_block.orient = 1;
      CZR_GameObject object(nullptr, nullptr, &frame);
      object.Block()->pathSpeed = 2.0f;
      object.Block()->flags = kObjectPathTurns;
      for (int frameStep = 0; frameStep < 8; ++frameStep) {
        CZR_Path::FollowOriented(path, &group, 33.0f);
        CZR_Path::Follow(path, &object, 33.0f);
      }
    } catch (const CZR_Exeption&) {
    }
  }
  std::fclose(archive);
  return 0;
}

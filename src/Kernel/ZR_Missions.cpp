/*
 * Builds the level list by walking the mission names in array order and appending each file's IDs
 * to one vector. AppendMission derives the ID count from the resource size and reads through
 * ReadU32, which raises a fatal error on a short read. A mission that adds nothing moves the
 * levels of later ones forward.
 */
#include "Kernel/ZR_Missions.h"

#include <cstdio>
#include <string>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_PtrArray.h"

const char* const kMissionNames[kMissionCount] = {"Msn_Egypt.msn",    "Msn_Antiquity.msn", "Msn_Maiya.msn",
                                                  "Msn_Asia.msn",     "Msn_Medieval.msn",  "Msn_America.msn"};

namespace {

constexpr std::uint32_t kSkippedBytes = 4;

std::uint32_t ReadU32(std::FILE* stream, const char* mission) {
  unsigned char bytes[4];
  if (std::fread(bytes, 1, sizeof bytes, stream) != sizeof bytes) {
    const std::string message = std::string("Mission file ends early: ") + mission;
    ZR_THROW_FATAL(message.c_str(), nullptr, true, false, false);
  }
  // Little-endian; the top byte is cast first because shifting it as a signed int could overflow.
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void AppendMission(CZR_IOManager& io, const char* mission, std::vector<ResourceID>& levels) {
  const ResourceID id = io.NameServer()->IdByName(mission);
  std::FILE* stream = io.OpenRead(id);
  if (!stream) return;
  const std::uint32_t size = io.GetFileSize(id);
  // A file too short for its first value holds no IDs (the count must not wrap).
  const std::uint32_t count = size < kSkippedBytes ? 0 : (size - kSkippedBytes) / 4;
  try {
    // Steps over the unused first value: a size of 84 gives a count of 20, hence 21 reads.
    if (count > 0) ReadU32(stream, mission);
    // The limit covers the whole list, not each mission.
    for (std::uint32_t i = 0; i < count && levels.size() < kPtrArrayMaxCount; ++i) {
      levels.push_back(static_cast<ResourceID>(ReadU32(stream, mission)));
    }
  } catch (...) {
    // A failed read must still close a stream that is not the archive's.
    if (!io.IsArchiveStream(stream)) std::fclose(stream);
    throw;
  }
  if (!io.IsArchiveStream(stream)) std::fclose(stream);
}

}  // namespace

std::vector<ResourceID> LoadMissions(CZR_IOManager& io) {
  std::vector<ResourceID> levels;
  if (!io.NameServer()) return levels;
  for (const char* mission : kMissionNames) AppendMission(io, mission, levels);
  return levels;
}

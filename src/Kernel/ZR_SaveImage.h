// The save file's bytes in memory: built from the records and read back into them, field
// by field, little-endian, every byte offset by save_file::kByteOffset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Kernel/ZR_SaveRecords.h"

// What a save file gave: nothing (there was none), read whole, or refused (another
// version, or a size that is not the one its player count gives) for the defaults.
enum class SaveImageState { kNone, kRead, kRefused };

struct SaveContents {
  SaveImageState state = SaveImageState::kNone;
  std::unique_ptr<SaveBlock> block;                       // never null
  std::vector<std::unique_ptr<PlayerProfile>> profiles;  // in file order
  HallOfFame hallOfFame;
};

// The defaults: a new block, no profiles, an empty hall of fame; the state is kNone.
SaveContents DefaultSaveContents();

// Whether the bytes are a whole save file of this version: a block with the version 1.16
// and exactly as many profiles after it as the block counts, then the hall of fame.
bool IsSaveImageOfThisVersion(std::span<const std::uint8_t> image);

// Reads an image. A refused one gives the defaults. Every text is cut to its field, and a
// profile's volumes and brightness are brought within their bounds.
SaveContents DecodeSaveImage(std::span<const std::uint8_t> image);

// The file's bytes for the block (as it stands: count and version are the caller's), the
// profiles in the order given and the hall of fame.
std::vector<std::uint8_t> EncodeSaveImage(const SaveBlock& block,
                                          std::span<const PlayerProfile* const> profiles,
                                          const HallOfFame& hallOfFame);

/*
 * Turns the save records into the file's bytes and back. Both directions walk a record through the
 * same Visit function, with a Writer that appends to a vector or a Reader that moves a pointer
 * forward, so a field's place in the file follows only from the order of the calls: block,
 * profiles, hall of fame. Decoding tests the image's size and version before the Reader starts,
 * then ends the texts and clamps the settings, since the values come from a file.
 */
#include "Kernel/ZR_SaveImage.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "Kernel/ZR_SaveFileFormat.h"

namespace {

// Each record's fields in stored order, for the writer and the reader alike: one list, so
// the two directions cannot disagree about the layout.
template <typename Block, typename Visit>
void VisitBlock(Block& b, Visit& visit) {
  visit(b.playerCount);
  visit(b.currentPlayer);
  visit(b.signedUp);
  visit(b.unset515);
  visit(b.email);
  visit(b.unset688);
  visit(b.unread752);
  visit(b.unread753);
  visit(b.unset754);
  visit(b.version);
  visit(b.bestTimes);
  visit(b.bestTimeHolders);
}

// Bytes the game does not use are visited too, because they hold their place: without unset331,
// soundVolume and all after it would move one byte nearer the start.
template <typename Profile, typename Visit>
void VisitProfile(Profile& p, Visit& visit) {
  visit(p.name);
  visit(p.runScore);
  visit(p.runLives);
  visit(p.runLevelIndex);
  visit(p.runSpare);
  visit(p.highestStage);
  visit(p.completedGroups);
  visit(p.highestLevelIndex);
  visit(p.currentStage);
  visit(p.stage1Open);
  visit(p.stage4Open);
  visit(p.stage2Open);
  visit(p.stage3Open);
  visit(p.stage5Open);
  visit(p.gameCompleted);
  visit(p.wonThisRun);
  visit(p.unread293);
  visit(p.totalScore);
  visit(p.totalTime);
  visit(p.totalPrizes);
  visit(p.totalBricks);
  visit(p.options);
  visit(p.unset331);
  visit(p.soundVolume);
  visit(p.musicVolume);
  visit(p.brightness);
  visit(p.helpShown);
  visit(p.unused351);
}

template <typename Record, typename Visit>
void VisitHallOfFameRecord(Record& r, Visit& visit) {
  visit(r.playerName);
  visit(r.stageText);
  visit(r.score);
  visit(r.time);
  visit(r.levelNumber);
}

// Integers and floats as their unsigned bit patterns of the same width.
template <typename T>
using Bits = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                                std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint32_t>>;

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : m_out(out) {}

  // An array comes back to these operators element by element, so bestTimeHolders unfolds into 121
  // arrays of 128 characters, with no length stored.
  template <typename T, std::size_t N>
  void operator()(const T (&values)[N]) {
    for (const T& value : values) (*this)(value);
  }
  template <typename T>
    requires std::is_arithmetic_v<T>
  void operator()(const T& value) {
    const auto bits = std::bit_cast<Bits<T>>(value);
    // Low byte first, whatever the host's order: a playerCount of 300, 0x012C, goes out as 0x2C
    // and then 0x01, each passed through StoredByte.
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      m_out.push_back(save_file::StoredByte(static_cast<std::uint8_t>(bits >> (8 * i))));
    }
  }

 private:
  std::vector<std::uint8_t>& m_out;
};

// Reads from a span the caller has checked to hold the whole record.
class Reader {
 public:
  explicit Reader(const std::uint8_t* at) : m_at(at) {}

  template <typename T, std::size_t N>
  void operator()(T (&values)[N]) {
    for (T& value : values) (*this)(value);
  }
  template <typename T>
    requires std::is_arithmetic_v<T>
  void operator()(T& value) {
    Bits<T> bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      // Puts back what Writer took apart: 0x2C, then 0x01 shifted by 8, give 0x012C, or 300. The
      // pointer moves on with no bounds test here.
      bits = static_cast<Bits<T>>(bits | Bits<T>{save_file::PlainByte(*m_at++)} << (8 * i));
    }
    value = std::bit_cast<T>(bits);
  }

 private:
  const std::uint8_t* m_at;
};

std::uint32_t PlainU32(std::span<const std::uint8_t> image, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{save_file::PlainByte(image[offset + i])} << (8 * i);
  return value;
}

template <std::size_t N>
void Terminate(char (&text)[N]) {
  text[N - 1] = '\0';
}

void TerminateTexts(SaveBlock& block) {
  Terminate(block.currentPlayer);
  Terminate(block.email);
  for (auto& holder : block.bestTimeHolders) Terminate(holder);
}

// A stored sound volume of 300 becomes 0 and one of -9000 becomes -5000; a brightness of 0 becomes
// 2000.
void Sanitize(PlayerProfile& profile) {
  Terminate(profile.name);
  profile.soundVolume = std::clamp(profile.soundVolume, kVolumeMin, kVolumeMax);
  profile.musicVolume = std::clamp(profile.musicVolume, kVolumeMin, kVolumeMax);
  profile.brightness = std::clamp(profile.brightness, kBrightnessMin, kBrightnessMax);
}

}  // namespace

SaveContents DefaultSaveContents() {
  SaveContents contents;
  contents.block = std::make_unique<SaveBlock>();
  InitSaveBlock(*contents.block);
  InitHallOfFame(contents.hallOfFame);
  return contents;
}

bool IsSaveImageOfThisVersion(std::span<const std::uint8_t> image) {
  // Comes first so that the two reads below stay inside the image.
  if (image.size() < save_file::kBlockSize) return false;
  if (PlainU32(image, save_file::kVersionOffset) != save_file::kVersionBits) return false;
  // The count is 16 bits wide but four bytes are read; the mask drops the first two characters of
  // currentPlayer, which follow it.
  const std::size_t players = PlainU32(image, save_file::kPlayerCountOffset) & 0xFFFF;
  // This exact match lets DecodeSaveImage loop over the stored count without running off the end;
  // an image with surplus bytes is refused as well.
  return image.size() == save_file::FileSize(players);
}

SaveContents DecodeSaveImage(std::span<const std::uint8_t> image) {
  SaveContents contents = DefaultSaveContents();
  if (!IsSaveImageOfThisVersion(image)) {
    contents.state = SaveImageState::kRefused;
    return contents;
  }
  Reader read(image.data());
  VisitBlock(*contents.block, read);
  TerminateTexts(*contents.block);
  for (std::uint16_t i = 0; i < contents.block->playerCount; ++i) {
    auto profile = std::make_unique<PlayerProfile>();
    VisitProfile(*profile, read);
    Sanitize(*profile);
    contents.profiles.push_back(std::move(profile));
  }
  for (HallOfFameRecord& record : contents.hallOfFame) {
    VisitHallOfFameRecord(record, read);
    Terminate(record.playerName);
    Terminate(record.stageText);
  }
  contents.state = SaveImageState::kRead;
  return contents;
}

// The profile pointers are followed untested, so none may be null, and block.playerCount must
// equal profiles.size(), or IsSaveImageOfThisVersion refuses the result.
std::vector<std::uint8_t> EncodeSaveImage(const SaveBlock& block,
                                          std::span<const PlayerProfile* const> profiles,
                                          const HallOfFame& hallOfFame) {
  std::vector<std::uint8_t> image;
  image.reserve(save_file::FileSize(profiles.size()));
  Writer write(image);
  VisitBlock(block, write);
  for (const PlayerProfile* profile : profiles) VisitProfile(*profile, write);
  for (const HallOfFameRecord& record : hallOfFame) VisitHallOfFameRecord(record, write);
  return image;
}

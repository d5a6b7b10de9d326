// The sound table "SoundStates.dat": which sound or music answers an (owner, event) pair,
// at which volume, looping or not, in 3D or not, with which priority and how many copies.
// Two forms: "BIN\r\n" and 36-byte records, or "TXT\r\n" and one line of ten blank-separated
// tokens per record, names in place of IDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kernel/ZR_ResourceID.h"

class CZR_NameServer;

// One record; the same 36 bytes, little-endian, in the BIN form.
struct SoundState {
  ResourceID ownerId;
  ResourceID eventId;
  ResourceID sound1Id;  // a sound (type 2) or music (type 14) resource; -1 none
  ResourceID sound2Id;
  std::uint32_t flags;  // SoundStateFlags; the TXT form writes the low and the high word apart
  std::int32_t volume1;  // hundredths of a decibel, 0 full and -10000 silent
  std::int32_t volume2;
  std::int32_t priority;
  std::int32_t copies;  // instance limit, and the duplicates made at the first load
};
static_assert(sizeof(SoundState) == 36);

namespace SoundStateFlags {
inline constexpr std::uint32_t kLoop1 = 1u << 0;          // music: repeats forever
inline constexpr std::uint32_t kStopWithOwner = 1u << 1;  // both sounds
inline constexpr std::uint32_t kFollow1 = 1u << 2;        // a 3D sound that follows its owner
inline constexpr std::uint32_t kProtected = 1u << 3;      // both sounds
inline constexpr std::uint32_t kLoop2 = 1u << 16;         // and protected; music: repeats forever
inline constexpr std::uint32_t kFollow2 = 1u << 18;
}  // namespace SoundStateFlags

namespace sound_table {

inline constexpr char kTextHeader[] = "TXT\r\n";
inline constexpr char kBinaryHeader[] = "BIN\r\n";
inline constexpr std::size_t kHeaderSize = 5;
inline constexpr std::size_t kRecordSize = 36;
// BIN records of this priority or above are dropped; TXT records are kept whatever theirs.
inline constexpr std::int32_t kBinaryPriorityLimit = 11;
// Longer lines and tokens of the TXT form are cut to these lengths.
inline constexpr std::size_t kMaxLine = 511;
inline constexpr std::size_t kMaxToken = 63;
// One duplicate per channel at most: more could never sound at once.
inline constexpr std::int32_t kMaxCopies = 16;

}  // namespace sound_table

// The records of a whole table's bytes; none for a header of neither form, or for the TXT
// form without a name server. TXT names the index does not hold become -1.
std::optional<std::vector<SoundState>> ReadSoundTable(const std::vector<std::uint8_t>& bytes,
                                                      const CZR_NameServer* names);

// A TXT number: decimal with an optional sign, or hexadecimal after "0x" (lower-case x
// only), taken modulo 2^32 and read up to the first character that is not a digit; an empty
// text is 0.
std::uint32_t ReadSoundTableNumber(const std::string& text);

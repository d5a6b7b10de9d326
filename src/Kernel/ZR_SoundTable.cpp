/*
 * Turns the bytes of a sound table into SoundState records. ReadSoundTable picks the form by its
 * five-byte header: ReadBinary steps through fixed-size records, while ReadText splits the body
 * into lines and ReadLine takes each line's tokens in a fixed order, resolving names through the
 * name server. Both forms cap the copies, but the priority limit applies to the binary one alone.
 */
#include "Kernel/ZR_SoundTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_TextReaders.h"

namespace {

using namespace sound_table;

// Caps from above only; zero and negative counts pass through.
std::int32_t CappedCopies(std::int32_t copies) { return std::min(copies, kMaxCopies); }

std::int32_t LittleEndian32(const std::uint8_t* bytes) {
  // The top byte is widened to unsigned before the shift, because shifting it into the sign bit of
  // an int could overflow. FF FF FF FF gives -1.
  return static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::vector<SoundState> ReadBinary(const std::vector<std::uint8_t>& bytes) {
  std::vector<SoundState> states;
  // A record must fit whole: 41 bytes hold one record (5 + 36), and a shorter tail is ignored.
  for (std::size_t at = kHeaderSize; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    std::int32_t field[kRecordSize / 4];
    for (std::size_t k = 0; k < kRecordSize / 4; ++k) field[k] = LittleEndian32(&bytes[at + 4 * k]);
    SoundState state{field[0], field[1], field[2], field[3], static_cast<std::uint32_t>(field[4]),
                     field[5], field[6], field[7], CappedCopies(field[8])};
    // The comparison is signed, so negative priorities are kept.
    if (state.priority < kBinaryPriorityLimit) states.push_back(state);
  }
  return states;
}

// The tokens of one line in order; past the last, empty ones.
class LineTokens {
 public:
  // Keeps a view, not a copy, so the line must outlive this object.
  explicit LineTokens(std::string_view line) : m_rest(line) {}

  std::string Next() {
    std::string token;
    if (m_rest.empty()) return token;
    const std::size_t used = m_rest.front() == '"' ? ReadQuotedToken(token, m_rest) : ReadWord(token, m_rest);
    m_rest.remove_prefix(std::min(used, m_rest.size()));
    // The cut comes after the full token has left m_rest, so the excess is dropped and does not
    // turn up as the next token.
    if (token.size() > kMaxToken) token.resize(kMaxToken);
    return token;
  }
  std::uint32_t Number() { return ReadSoundTableNumber(Next()); }

 private:
  std::string_view m_rest;
};

SoundState ReadLine(const std::string& line, const CZR_NameServer& names) {
  // Each Next or Number call consumes a token, so the order of the statements below is the column
  // order of the file.
  LineTokens tokens(line);
  auto id = [&names](const std::string& name) { return names.IdByName(name.c_str()); };
  SoundState state{};
  state.ownerId = id(tokens.Next());
  state.eventId = id(tokens.Next());
  state.sound1Id = id(tokens.Next());
  const std::uint32_t lowFlags = tokens.Number() & 0xFFFF;
  state.volume1 = static_cast<std::int32_t>(tokens.Number());
  state.sound2Id = id(tokens.Next());
  const std::uint32_t highFlags = tokens.Number() & 0xFFFF;
  // Low word 0x5 and high word 0x1 combine to 0x10005, which is kLoop1, kFollow1 and kLoop2.
  state.flags = lowFlags | highFlags << 16;
  state.volume2 = static_cast<std::int32_t>(tokens.Number());
  // The mask leaves 0 to 65535, so a written -1 becomes 65535.
  state.priority = static_cast<std::int32_t>(tokens.Number() & 0xFFFF);
  state.copies = CappedCopies(static_cast<std::int32_t>(tokens.Number()));
  return state;
}

struct StreamCloser {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// Lines up to the first empty one or the end of the bytes: the table's own bytes, never
// what follows them in the archive.
std::vector<SoundState> ReadText(const std::vector<std::uint8_t>& bytes, const CZR_NameServer& names) {
  std::vector<SoundState> states;
  if (bytes.size() <= kHeaderSize) return states;
  // The stream reads straight from this buffer, so body is declared first and thus destroyed after
  // the stream is closed.
  std::vector<std::uint8_t> body(bytes.begin() + kHeaderSize, bytes.end());
  std::unique_ptr<std::FILE, StreamCloser> stream(fmemopen(body.data(), body.size(), "rb"));
  if (!stream) return states;
  for (std::string line = ReadTextLine(stream.get(), kMaxLine); !line.empty();
       line = ReadTextLine(stream.get(), kMaxLine)) {
    states.push_back(ReadLine(line, names));
  }
  return states;
}

bool HasHeader(const std::vector<std::uint8_t>& bytes, const char* header) {
  // The size test keeps memcmp inside the bytes; the header's terminating null is not compared.
  return bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), header, kHeaderSize) == 0;
}

}  // namespace

std::uint32_t ReadSoundTableNumber(const std::string& text) {
  std::uint32_t value = 0;
  // A bare "0x" is too short for this branch and gives 0 through the decimal one.
  if (text.size() > 2 && text[0] == '0' && text[1] == 'x') {
    for (std::size_t at = 2; at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++at) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
      value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
  }
  const bool negative = !text.empty() && text[0] == '-';
  std::size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
  }
  // Unsigned negation wraps: "-5" gives 0xFFFFFFFB, which ReadLine's cast to a signed field turns
  // back into -5.
  return negative ? 0u - value : value;
}

std::optional<std::vector<SoundState>> ReadSoundTable(const std::vector<std::uint8_t>& bytes,
                                                      const CZR_NameServer* names) {
  if (HasHeader(bytes, kBinaryHeader)) return ReadBinary(bytes);
  if (HasHeader(bytes, kTextHeader) && names) return ReadText(bytes, *names);
  // Distinct from an empty vector, which means a recognised header without records.
  return std::nullopt;
}

/*
 * Checks binary reading and writing of resources against an archive really written to disk: typed
 * values, blocks and strings. DataSession writes the archive, opens it through the kernel's
 * resource stack and leaves a stream open on Data.bin, so a test starts at that resource's first
 * byte. Inside the archive Data.bin has a neighbour behind it, so a read that runs over its end
 * would find plausible bytes instead of the end of a file. Failures go through StreamFailure,
 * which hands back the text of the fatal error for comparison.
 */
#include "Kernel/ZR_BinaryServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "Kernel/ZR_Exeption.h"
#include "formats/ByteWriter.h"
#include "formats/Payloads.h"

namespace {

using formats::ArchiveWriter;
using formats::ByteWriter;

constexpr char kReadError[] = "Ошибка при чтении из файла Data.bin";
constexpr char kUnopenedRead[] = "Попытка чтения из неоткрытого для чтения файла";
constexpr char kUnopenedWrite[] = "Попытка записи в неоткрытый для записи файл";

// The largest block the tests accept: the size and kind of the header, then 24 bytes of fields. A
// stored size counts the header's 8 bytes too.
struct Record : ParamBlock {
  std::uint32_t fields[6];
};

// One resource "Data.bin" holding the given bytes, as a loose file (whose end is the end of
// the resource) or in the archive, where the bytes of "After.bin" follow: a zero-terminated
// text, then a run of 0x11.
struct DataSession : ArchiveSession {
  // The base is built first, so the archive is on disk and io exists when the stream takes its
  // pointer. On destruction the stream goes before io and the archive's FILE.
  explicit DataSession(const std::vector<std::uint8_t>& data, bool loose = true)
      : ArchiveSession(Writer(data, loose)), stream(io.get()) {
    EXPECT_TRUE(stream.OpenRead(names.IdByName("Data.bin")));
  }
  // Static because it runs while the base's arguments are evaluated, before there is a session
  // object.
  static ArchiveWriter Writer(const std::vector<std::uint8_t>& data, bool loose) {
    ArchiveWriter writer;
    writer.Group("Data", 1, "Data");
    writer.Entry("Before.bin", {0xEE, 0xEE});
    if (loose) {
      writer.Loose("Data.bin", data);
    } else {
      writer.Entry("Data.bin", data);
    }
    ByteWriter after;
    // The zero comes early on purpose: a read of an unterminated "ab" that overran its entry would
    // return "abxy" and look like a success.
    after.String("xy").Bytes(std::vector<std::uint8_t>(60, 0x11));
    writer.Entry("After.bin", after.bytes());
    return writer;
  }
  CZR_BinaryServer stream;
};

// Stream failures are application errors with no message for the player.
template <typename Call>
std::string StreamFailure(Call call) {
  return FatalMessage(call, [](const CZR_FatalExeption& e) { EXPECT_FALSE(e.UserMessage()); });
}

TEST(BinaryServer, TypedReadsAreLittleEndian) {
  // The reads below must keep this order and these widths: 4 + 4 + 4 + 2 + 2 + 1 = 17 bytes.
  // 0x8001 read as a signed short is -32767.
  ByteWriter data;
  data.I32(-2).U32(0x80000001u).F32(1.5f).U16(0xBEEF).U16(0x8001).U8(0x7F);
  DataSession session(data.bytes());
  std::int32_t i = 0;
  std::uint32_t u = 0;
  float f = 0;
  std::uint16_t us = 0;
  std::int16_t s = 0;
  std::uint8_t b = 0;
  EXPECT_EQ(session.stream.ReadInt(i), 1);
  session.stream.ReadInt(u);
  session.stream.ReadInt(f);
  session.stream.ReadShort(us);
  session.stream.ReadShort(s);
  session.stream.ReadByte(b);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(u, 0x80000001u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(us, 0xBEEF);
  EXPECT_EQ(s, -32767);
  EXPECT_EQ(b, 0x7F);
  // The 17 bytes are used up, so one more byte is past the end.
  EXPECT_EQ(StreamFailure([&] { session.stream.ReadByte(b); }), kReadError);
}

TEST(BinaryServer, ReadsWithoutAStreamFail) {
  CZR_BinaryServer stream(nullptr);
  std::int32_t i;
  std::string text;
  Record record{};
  EXPECT_EQ(StreamFailure([&] { stream.ReadInt(i); }), kUnopenedRead);
  EXPECT_EQ(StreamFailure([&] { stream.ReadString(text); }), kUnopenedRead);
  EXPECT_EQ(StreamFailure([&] { stream.ReadBlock(record, sizeof record); }), kUnopenedRead);
  EXPECT_EQ(StreamFailure([&] { stream.WriteBlock(record, sizeof record); }), kUnopenedWrite);
  EXPECT_EQ(StreamFailure([&] { stream.WriteString("x"); }), kUnopenedWrite);
  // An id that names no resource is reported by the return value, unlike the reads above, which
  // raise an error.
  EXPECT_FALSE(stream.OpenRead(kNoResource));
  EXPECT_EQ(stream.CurrentId(), kNoResource);
}

TEST(BinaryServer, BlockReadStoresItsSizeLast) {
  DataSession session(formats::ParamBlockBytes(7, {0xB1, 0, 0, 0}), false);
  Record record{};
  session.stream.ReadBlock(record, sizeof record);
  // 8 bytes of header and 4 of payload. fields[1] lies beyond the block and keeps its zero,
  // although the archive goes on with other bytes.
  EXPECT_EQ(record.size, 12u);
  EXPECT_EQ(record.kind, 7u);
  EXPECT_EQ(record.fields[0], 0xB1u);
  EXPECT_EQ(record.fields[1], 0u);
}

TEST(BinaryServer, BlockSizesOutsideTheRecordFailAndLeaveTheSize) {
  const struct {
    std::uint32_t storedSize;
    size_t available;
  } cases[] = {
      {0, 40}, {4, 40}, {7, 40},                          // smaller than a header
      {sizeof(Record) + 1, 64}, {0xFFFFFFFFu, 64},        // larger than the record
      {16, 10},                                           // larger than the data left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedSize);
    ByteWriter data;
    // The available count includes the 4 bytes of the size itself. In the last case the block
    // claims 16, which fits a Record, but only 4 + 6 bytes are there.
    data.U32(c.storedSize).Bytes(std::vector<std::uint8_t>(c.available - 4, 0x55));
    DataSession session(data.bytes());
    Record record{};
    // A marker that must survive the failure: the caller's size is replaced only once the block
    // has been accepted.
    record.size = 0xDEAD;
    EXPECT_EQ(StreamFailure([&] { session.stream.ReadBlock(record, sizeof record); }), kReadError);
    EXPECT_EQ(record.size, 0xDEADu);
  }
}

TEST(BinaryServer, StringsEndAtTheirZero) {
  // The longest text that fits: with its zero it fills the buffer exactly.
  std::string longest(CZR_BinaryServer::kStringBuffer - 1, 'a');
  ByteWriter data;
  data.String("abc").U8(0x42).String(longest).String("");
  DataSession session(data.bytes(), false);
  std::string text;
  std::uint8_t next = 0;
  session.stream.ReadString(text);
  EXPECT_EQ(text, "abc");
  // Reading 0x42 here shows that the stream stopped just behind the zero and did not swallow more
  // of the data.
  session.stream.ReadByte(next);
  EXPECT_EQ(next, 0x42);
  session.stream.ReadString(text);
  EXPECT_EQ(text, longest);
  session.stream.ReadString(text);
  EXPECT_EQ(text, "");
}

TEST(BinaryServer, StringsWithoutAZeroFail) {
  // 4096 characters without a zero, and a loose file that ends before its zero.
  for (size_t length : {CZR_BinaryServer::kStringBuffer, size_t{3}}) {
    SCOPED_TRACE(length);
    // The 4096 characters go into the archive, where a zero does follow in After.bin, so the
    // buffer's limit or the entry's end has to stop the read. The three go into a loose file.
    DataSession session(std::vector<std::uint8_t>(length, 'a'), length == 3);
    std::string text = "kept";
    EXPECT_EQ(StreamFailure([&] { session.stream.ReadString(text); }), kReadError);
    EXPECT_EQ(text, "kept");
  }
}

TEST(BinaryServer, ReadsStopAtTheEntrysEndInTheArchive) {
  // Claims 16 bytes and holds 8. The missing 8 could be taken from After.bin if the entry's end
  // were not respected.
  ByteWriter shortBlock;
  shortBlock.U32(16).U32(7);
  const struct {
    const char* what;
    std::vector<std::uint8_t> data;
    std::function<void(CZR_BinaryServer&)> read;
  } cases[] = {
      {"a value", {1, 2}, [](CZR_BinaryServer& s) { std::int32_t v; s.ReadInt(v); }},
      {"a short", {1}, [](CZR_BinaryServer& s) { std::uint16_t v; s.ReadShort(v); }},
      {"a text without its zero", {'a', 'b'}, [](CZR_BinaryServer& s) { std::string t; s.ReadString(t); }},
      {"a block longer than the entry", shortBlock.bytes(),
       [](CZR_BinaryServer& s) { Record r{}; s.ReadBlock(r, sizeof r); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataSession session(c.data, false);
    EXPECT_EQ(StreamFailure([&] { c.read(session.stream); }), kReadError);
  }
  DataSession session({1, 2, 3, 4, 5, 6}, false);
  std::uint16_t value = 0;
  session.stream.ReadShort(value);
  // 6 bytes less the 2 just read; the bytes of After.bin do not count.
  EXPECT_EQ(session.stream.ReadLeft(), 4u);
}

TEST(BinaryServer, ABlockOfAnotherKindIsFatalNamingBothKinds) {
  DataSession session(formats::ParamBlockBytes(7, {0xB1, 0, 0, 0}), false);
  Record record{};
  record.size = 0xDEAD;
  EXPECT_EQ(StreamFailure([&] { session.stream.ReadBlock(record, sizeof record, 5, "level header"); }),
            "Data.bin: a block of kind 7 where a level header, kind 5, is expected");
  EXPECT_EQ(record.size, 0xDEADu);
  // Opening again returns to the start of the resource, so the same block can be read with the
  // kind it really has.
  ASSERT_TRUE(session.stream.OpenRead(session.names.IdByName("Data.bin")));
  session.stream.ReadBlock(record, sizeof record, 7, "test record");
  EXPECT_EQ(record.size, 12u);
  EXPECT_EQ(record.fields[0], 0xB1u);
}

TEST(BinaryServer, ClosingLeavesTheArchiveOpen) {
  DataSession session({1, 2, 3, 4}, false);
  // The stream reads through the archive's own FILE, which the session shares and closes itself.
  // Closing the reader must therefore only let go of it, or the second reader and the fseek below
  // would work on a closed file.
  ASSERT_TRUE(session.io->IsArchiveStream(session.stream.ReadStream()));
  session.stream.CloseRead();
  {
    CZR_BinaryServer other(session.io.get());
    ASSERT_TRUE(other.OpenRead(session.names.IdByName("Before.bin")));
  }
  EXPECT_EQ(std::fseek(session.archiveStream, 0, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(session.archiveStream), 'Z');
}

TEST(BinaryServer, WritesGoToTheLooseFile) {
  DataSession session({});
  ASSERT_TRUE(session.stream.OpenWrite(session.names.IdByName("Data.bin")));
  Record record{};
  record.size = 16;
  record.kind = 3;
  record.fields[0] = 0x01020304;
  // The size of 16 covers the header and two fields, so fields[1] is written as a zero and this
  // one is dropped.
  record.fields[2] = 0xFFFFFFFF;  // past the size: not written
  session.stream.WriteBlock(record, sizeof record);
  session.stream.WriteString("hi");
  // Four bytes more than the record has: the write is refused, and the comparison below shows that
  // it added nothing to the file.
  record.size = sizeof record + 4;
  EXPECT_EQ(StreamFailure([&] { session.stream.WriteBlock(record, sizeof record); }),
            "Ошибка при записи в файл Data.bin");
  // Closed before the file is read back, so that buffered bytes have reached it.
  session.stream.CloseWrite();
  std::ifstream in(session.scratch.path() / "SRC_Resource" / "Data" / "Data.bin", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ByteWriter expected;
  expected.U32(16).U32(3).U32(0x01020304).U32(0).String("hi");
  EXPECT_EQ(bytes, expected.bytes());
}

}  // namespace

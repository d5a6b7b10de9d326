// The archive tools as a person runs them: pack a manifest, list and read the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "fixtures/ScratchDirectory.h"
#include "platform/win32/win32.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Quoted(const fs::path& text) {
  std::string quoted(1, '\'');
  quoted.append(text.string()).push_back('\'');
  return quoted;
}

// Runs a tool of the build with the arguments, capturing its output and its exit status.
ToolRun Tool(const fixtures::ScratchDirectory& scratch, const std::string& tool, const std::vector<std::string>& args) {
  std::string command = Quoted(fs::path(win32::ProgramDirectory()) / tool);
  for (const std::string& arg : args) command.append(" ").append(Quoted(arg));
  fs::path out = scratch.path() / "stdout", err = scratch.path() / "stderr";
  command.append(" >").append(Quoted(out)).append(" 2>").append(Quoted(err));
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

// A manifest of three groups, a filler between them, archive and loose entries.
struct PackedArchive {
  PackedArchive() {
    Spit(scratch.path() / "in" / "ball.tex", "BALL");
    Spit(scratch.path() / "in" / "sub" / "wall.tex", std::string("W\0ALL", 5));
    Spit(scratch.path() / "in" / "hello.msg", "hello");
    Spit(scratch.path() / "in" / "empty.bin", "");
    Spit(scratch.path() / "in" / "manifest.txt",
         "# textures first\n"
         "group Textures 22 Tex\n"
         "entry T_Ball.tex ball.tex\n"
         "loose T_Wall.tex sub/wall.tex\n"
         "\n"
         "filler 2\n"
         "group Texts 4 Txt/Deep\n"
         "loose Str_Hello.msg hello.msg\n"
         "entry Empty.bin empty.bin\n"
         "group Plain 1\n"
         "loose Plain.bin hello.msg\n");
    ToolRun pack = Tool(scratch, "resource-pack", {(scratch.path() / "in" / "manifest.txt").string(), out().string()});
    EXPECT_EQ(pack.status, 0) << pack.err;
  }
  fs::path out() const { return scratch.path() / "out"; }

  fixtures::ScratchDirectory scratch;
};

TEST(ResourceTools, PackedArchiveListsBackExactly) {
  PackedArchive packed;
  ToolRun list = Tool(packed.scratch, "resource-list", {packed.out().string()});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "0\t0\t0x00000000\t22\t4\tT_Ball.tex\n"
            "0\t1\t0x00000001\t22\t5\tT_Wall.tex\n"
            "3\t0\t0x00030000\t4\t5\tStr_Hello.msg\n"
            "3\t1\t0x00030001\t4\t0\tEmpty.bin\n"
            "4\t0\t0x00040000\t1\t5\tPlain.bin\n");
  EXPECT_TRUE(fs::exists(packed.out() / "SRC_Resource" / "Txt" / "Deep" / "Str_Hello.msg"));
  EXPECT_TRUE(fs::exists(packed.out() / "SRC_Resource" / "Plain.bin"));
}

TEST(ResourceTools, EveryEntryReadsBackByNameAndById) {
  PackedArchive packed;
  const struct {
    const char* name;
    std::string bytes;
  } entries[] = {
      {"T_Ball.tex", "BALL"}, {"T_Wall.tex", std::string("W\0ALL", 5)}, {"Str_Hello.msg", "hello"},
      {"Empty.bin", ""},      {"Plain.bin", "hello"},
  };
  for (const auto& entry : entries) {
    ToolRun cat = Tool(packed.scratch, "resource-cat", {packed.out().string(), entry.name});
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, entry.bytes) << entry.name;
  }

  std::string programDir = packed.out().string();
  GlobalProgramDir = programDir;
  CZR_NameServer names;
  std::FILE* archive = OpenResourceArchive(programDir, names);
  CZR_IOManager io(archive, &names, nullptr);
  for (const auto& entry : entries) {
    ResourceID id = names.IdByName(entry.name);
    std::string bytes(io.GetFileSize(id), '\0');
    std::FILE* stream = io.OpenRead(id);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), stream), bytes.size());
    EXPECT_EQ(bytes, entry.bytes) << entry.name;
    if (!io.IsArchiveStream(stream)) std::fclose(stream);
  }
  std::fclose(archive);
}

TEST(ResourceTools, MissingLooseFileAndMissingNameFail) {
  PackedArchive packed;
  fs::remove(packed.out() / "SRC_Resource" / "Tex" / "T_Wall.tex");
  ToolRun cat = Tool(packed.scratch, "resource-cat", {packed.out().string(), "T_Wall.tex"});
  EXPECT_EQ(cat.status, 1);
  EXPECT_EQ(cat.out, "");
  EXPECT_NE(cat.err.find("Невозможно открыть файл RESOURCE\\\\Tex\\T_Wall.tex для чтения."), std::string::npos)
      << cat.err;
  ToolRun missing = Tool(packed.scratch, "resource-cat", {packed.out().string(), "Nothing.bin"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Nothing.bin"), std::string::npos);
}

TEST(ResourceTools, DamagedArchiveFailsWithTheKernelsText) {
  PackedArchive packed;
  fs::path archive = packed.out() / "RESOURCE" / "Resource.tdf";
  fs::resize_file(archive, fs::file_size(archive) - 3);
  for (const ToolRun& run : {Tool(packed.scratch, "resource-list", {packed.out().string()}),
                             Tool(packed.scratch, "resource-cat", {packed.out().string(), "T_Ball.tex"})}) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("File Resource.tdf is corrupted"), std::string::npos) << run.err;
  }
  fs::remove(archive);
  ToolRun list = Tool(packed.scratch, "resource-list", {packed.out().string()});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("Невозможно открыть файл"), std::string::npos) << list.err;
}

TEST(ResourceTools, BadManifestsAreRefusedWithTheirLine) {
  const struct {
    const char* manifest;
    const char* error;
  } cases[] = {
      {"entry A.bin data.bin\n", "manifest.txt:1: an entry before the first group"},
      {"group G 1\nentry A.bin\n", "manifest.txt:2: expected"},
      {"group G x\n", "manifest.txt:1: not a number: x"},
      {"group G 1 ../up\n", "manifest.txt:1: unsafe folder ../up"},
      {"group G 1 /abs\n", "manifest.txt:1: unsafe folder /abs"},
      {"group G 1 F\nloose ..\\A.bin data.bin\n", "manifest.txt:2: unsafe loose name"},
      {"group G 1\nentry A.bin missing.bin\n", "manifest.txt:2: cannot read"},
      {"bundle G\n", "manifest.txt:1: expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manifest);
    fixtures::ScratchDirectory scratch;
    Spit(scratch.path() / "data.bin", "x");
    Spit(scratch.path() / "manifest.txt", c.manifest);
    ToolRun pack = Tool(scratch, "resource-pack", {(scratch.path() / "manifest.txt").string(), (scratch.path() / "out").string()});
    EXPECT_EQ(pack.status, 1);
    EXPECT_NE(pack.err.find(c.error), std::string::npos) << pack.err;
    EXPECT_FALSE(fs::exists(scratch.path() / "out"));
  }
}

}  // namespace

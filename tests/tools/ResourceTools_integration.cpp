// The archive tools as a person runs them: pack a manifest, list and read the result.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_LayerIdLists.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SceneLayer.h"
#include "fixtures/FlushTrace.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/TextureWriter.h"
#include "platform/win32/win32.h"

namespace {

namespace fs = std::filesystem;

// What one run of a tool left behind. The status is the exit code, or -1 when the command did not
// end by exiting, for instance when a signal stopped it.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, so a test that needs the file to exist
// has to check that separately.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the missing parent folders and replaces an existing file. The stream is a temporary,
// closed at the end of the statement, so a tool started next sees the complete text.
void Spit(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Single quotes keep the shell from splitting or expanding the text; the text itself must
// therefore hold no single quote.
std::string Quoted(const fs::path& text) {
  std::string quoted(1, '\'');
  quoted.append(text.string()).push_back('\'');
  return quoted;
}

// Runs a tool of the build with the arguments, capturing its output and its exit status;
// the shell runs the prefix first (a ulimit, say).
ToolRun Tool(const fixtures::ScratchDirectory& scratch, const std::string& tool, const std::vector<std::string>& args,
             const std::string& prefix = {}) {
  // The prefix goes in unquoted so that the shell interprets it. It can be a command of its own,
  // ended by a semicolon, or a launcher whose last word is followed by a blank and then by the
  // tool.
  std::string command = prefix + Quoted(fs::path(win32::ProgramDirectory()) / tool);
  for (const std::string& arg : args) command.append(" ").append(Quoted(arg));
  // Both files are overwritten by the next run in the same scratch folder, which is why their
  // contents are copied into the result before returning.
  fs::path out = scratch.path() / "stdout", err = scratch.path() / "stderr";
  command.append(" >").append(Quoted(out)).append(" 2>").append(Quoted(err));
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

// A manifest of three groups, a filler between them, archive and loose entries.
struct PackedArchive {
  PackedArchive() {
    Spit(scratch.path() / "in" / "ball.tex", "BALL");
    // The length is given because a plain literal would end at the NUL. The entry checks that five
    // bytes survive packing and reading with a zero among them.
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
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function with an
    // expression, which a constructor does not allow.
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
  // The columns are group, position in the group, id, type key, size and name. The id is the group
  // number in the upper 16 bits and the position in the lower ones. The filler takes up groups 1
  // and 2, so Texts becomes group 3 and its second entry has the id 0x00030001.
  EXPECT_EQ(list.out,
            "0\t0\t0x00000000\t22\t4\tT_Ball.tex\n"
            "0\t1\t0x00000001\t22\t5\tT_Wall.tex\n"
            "3\t0\t0x00030000\t4\t5\tStr_Hello.msg\n"
            "3\t1\t0x00030001\t4\t0\tEmpty.bin\n"
            "4\t0\t0x00040000\t1\t5\tPlain.bin\n");
  // A loose file goes under SRC_Resource in its group's folder, or straight into SRC_Resource when
  // the group names none.
  EXPECT_TRUE(fs::exists(packed.out() / "SRC_Resource" / "Txt" / "Deep" / "Str_Hello.msg"));
  EXPECT_TRUE(fs::exists(packed.out() / "SRC_Resource" / "Plain.bin"));
}

// A music entry is a file of the music folder, beside the archive's loose files: it is listed
// with the directory's size, not looked for among them.
TEST(ResourceTools, MusicEntriesAreListedWithTheirSize) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "in" / "theme.txt", "tempo 120\nvoice 0\nC4/1 E4/1\n");
  Spit(scratch.path() / "in" / "manifest.txt", "group Music 14\nmusic Mus_Theme.mid theme.txt\n");
  const fs::path out = scratch.path() / "out";
  // Fatal, because there is nothing to list after a failed pack.
  ASSERT_EQ(Tool(scratch, "resource-pack", {(scratch.path() / "in" / "manifest.txt").string(), out.string()}).status, 0);
  ToolRun list = Tool(scratch, "resource-list", {out.string()});
  EXPECT_EQ(list.status, 0) << list.err;
  // The expected size is taken from the file the tool wrote, so the test does not depend on how
  // many bytes the score makes. The check that it is not empty matters: Slurp gives an empty
  // string for a missing file, and a listed size of 0 would then agree with it.
  const std::string midi = Slurp(out / "RESOURCE" / "MUSIC" / "Mus_Theme.mid");
  ASSERT_FALSE(midi.empty());
  EXPECT_EQ(list.out, "0\t0\t0x00000000\t14\t" + std::to_string(midi.size()) + "\tMus_Theme.mid\n");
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
  // First by name, through the tool in a process of its own.
  for (const auto& entry : entries) {
    ToolRun cat = Tool(packed.scratch, "resource-cat", {packed.out().string(), entry.name});
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, entry.bytes) << entry.name;
  }

  std::string programDir = packed.out().string();
  // Then by id, inside the test. The global folder is set before the archive is opened and read,
  // the same order OpenedArchive keeps.
  GlobalProgramDir = programDir;
  CZR_NameServer names;
  std::FILE* archive = OpenResourceArchive(programDir, names);
  CZR_IOManager io(archive, &names, nullptr);
  for (const auto& entry : entries) {
    ResourceID id = names.IdByName(entry.name);
    // The size comes from the IO manager and fread must deliver exactly that many bytes. For
    // Empty.bin both numbers are 0, but the stream must still not be null.
    std::string bytes(io.GetFileSize(id), '\0');
    std::FILE* stream = io.OpenRead(id);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), stream), bytes.size());
    EXPECT_EQ(bytes, entry.bytes) << entry.name;
    // Archived entries are read through the archive's own stream, which later entries need and
    // which is closed once after the loop. A loose entry has a stream of its own that the caller
    // closes.
    if (!io.IsArchiveStream(stream)) std::fclose(stream);
  }
  std::fclose(archive);
}

TEST(ResourceTools, MissingLooseFileAndMissingNameFail) {
  PackedArchive packed;
  // The archive's directory still names the entry; just its loose file is gone. Reading and
  // listing must both fail, as listing also goes to the loose file.
  fs::remove(packed.out() / "SRC_Resource" / "Tex" / "T_Wall.tex");
  ToolRun cat = Tool(packed.scratch, "resource-cat", {packed.out().string(), "T_Wall.tex"});
  ToolRun list = Tool(packed.scratch, "resource-list", {packed.out().string()});
  for (const ToolRun& run : {cat, list}) {
    EXPECT_EQ(run.status, 1);
    // The message gives the path in the kernel's form, under RESOURCE with a doubled first
    // backslash, although the file was removed from SRC_Resource/Tex.
    EXPECT_NE(run.err.find("Невозможно открыть файл RESOURCE\\\\Tex\\T_Wall.tex для чтения."), std::string::npos)
        << run.err;
  }
  EXPECT_EQ(cat.out, "");
  // An unknown name fails with the same status, but its message has to quote the name that was
  // asked for.
  ToolRun missing = Tool(packed.scratch, "resource-cat", {packed.out().string(), "Nothing.bin"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Nothing.bin"), std::string::npos);
}

// A small archive whose loose entry claims nearly 4 GB: refused from the file's real size,
// before anything is allocated or read.
TEST(ResourceTools, ALooseSizeBeyondItsFileIsRefused) {
  fixtures::ScratchDirectory scratch;
  formats::ArchiveWriter writer;
  writer.Group("Data", 1, "Dat");
  writer.Loose("Big.bin", {'B', 'I', 'G', '!'});
  formats::ArchiveOptions claim;
  // The key is the group number and the position in it, here the first entry of the first group.
  // The value fits 32 unsigned bits but not 32 signed ones, so it also shows that the size is not
  // turned negative on its way into the message.
  claim.entrySizes[{0, 0}] = 3949019620u;
  writer.WriteArchive(scratch.path(), claim);
  // The claim goes into the archive alone; the loose file is written with its real four bytes.
  writer.WriteLooseFiles(scratch.path());
  for (const ToolRun& run : {Tool(scratch, "resource-cat", {scratch.path().string(), "Big.bin"}),
                             Tool(scratch, "resource-list", {scratch.path().string()})}) {
    // Both tools have to stop before printing anything, so a caller never takes part of an entry
    // or listing for a result.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Loose file RESOURCE\\\\Dat\\Big.bin holds 4 bytes, the directory claims 3949019620"),
              std::string::npos)
        << run.err;
  }
}

TEST(ResourceTools, UsageErrorsExitWithTwo) {
  fixtures::ScratchDirectory scratch;
  for (const char* tool : {"resource-pack", "resource-list", "resource-cat"}) {
    ToolRun run = Tool(scratch, tool, {});
    // Status 2 sets a wrong call apart from the 1 of a run that failed.
    EXPECT_EQ(run.status, 2) << tool;
    // Searching backwards from position 0 can match just at the start, so this tests that the
    // message begins with the usage line.
    EXPECT_EQ(run.err.rfind(std::string("usage: ") + tool, 0), 0u) << run.err;
  }
}

TEST(ResourceTools, DamagedArchiveFailsWithTheKernelsText) {
  PackedArchive packed;
  fs::path archive = packed.out() / "RESOURCE" / "Resource.tdf";
  // Three bytes are cut off the end, so the archive's start is unchanged and the damage has to be
  // noticed from what is missing. Even T_Ball.tex, the first entry, must then be refused.
  fs::resize_file(archive, fs::file_size(archive) - 3);
  for (const ToolRun& run : {Tool(packed.scratch, "resource-list", {packed.out().string()}),
                             Tool(packed.scratch, "resource-cat", {packed.out().string(), "T_Ball.tex"})}) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("File Resource.tdf is corrupted"), std::string::npos) << run.err;
  }
  // With the archive gone altogether, the text changes from a corrupted file to one that cannot be
  // opened.
  fs::remove(archive);
  ToolRun list = Tool(packed.scratch, "resource-list", {packed.out().string()});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("Невозможно открыть файл"), std::string::npos) << list.err;
}

// What readers of a packed folder see: its listing, its archive file, every entry's bytes,
// and every path in it.
std::vector<std::string> Seen(const PackedArchive& packed) {
  std::vector<std::string> seen{Tool(packed.scratch, "resource-list", {packed.out().string()}).out,
                                Slurp(packed.out() / "RESOURCE" / "Resource.tdf")};
  // The status is kept with the bytes, so an entry that can no longer be read differs from one
  // that is empty: "1:" against "0:".
  for (const char* name : {"T_Ball.tex", "T_Wall.tex", "Str_Hello.msg", "Empty.bin", "Plain.bin"}) {
    ToolRun cat = Tool(packed.scratch, "resource-cat", {packed.out().string(), name});
    seen.push_back(std::to_string(cat.status) + ":" + cat.out);
  }
  // The walk catches what the listing cannot show: a temporary file left behind, or a folder made
  // for an entry that was never written.
  for (const auto& entry : fs::recursive_directory_iterator(packed.out())) seen.push_back(entry.path().string());
  return seen;
}

TEST(ResourceTools, AFailedPackLeavesThePreviousArchiveAsItWas) {
  const std::string next = "group Textures 22 Tex\nentry T_Ball.tex ball.tex\nloose T_Wall.tex sub/wall.tex\n";
  const struct {
    const char* what;
    std::string manifest;                              // in/next.txt, or the folder "in" when empty
    std::function<void(const fs::path& out)> block;    // what stands in the way
    std::string prefix;
    std::vector<std::string> errors;  // each a part of the message
  } cases[] = {
      {"a folder name too long for the file system", next + "group Long 1 " + std::string(300, 'L') + "\nloose L.bin ball.tex\n",
       {}, "", {"next.txt:5: cannot write ", "L.bin: File name too long"}},
      {"a loose target that is a folder", next + "loose New.bin ball.tex\n",
       [](const fs::path& out) { fs::create_directories(out / "SRC_Resource" / "Tex" / "New.bin"); }, "",
       {"next.txt:4: cannot write ", "SRC_Resource/Tex/New.bin: is a folder"}},
      {"a file where a loose folder should be", next + "group Blocked 1 Blocked/Deep\nloose B.bin ball.tex\n",
       [](const fs::path& out) { Spit(out / "SRC_Resource" / "Blocked", "file"); }, "",
       {"next.txt:5: cannot write ", "SRC_Resource/Blocked/Deep/B.bin: Not a directory"}},
      {"two loose entries that are one file",
       next + "group Sub 1 Tex/Sub\nloose X.bin ball.tex\ngroup Tex 1 Tex\nloose Sub/X.bin ball.tex\n", {}, "",
       {"next.txt:7: cannot write ", "SRC_Resource/Tex/Sub/X.bin: written twice"}},
      {"a file-size limit", next + "group Big 1\nentry Big.bin big.bin\n", {}, "ulimit -f 64; ",
       {"cannot write ", "RESOURCE/Resource.tdf: File too large"}},
      {"a folder given as the manifest", "", {}, "", {"cannot read ", "in/: it is a folder"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Packed anew for each case, so one obstacle cannot affect the next.
    PackedArchive packed;
    // For the file-size limit: 64 blocks are at most 65536 bytes whether the shell counts in 512
    // or 1024, well short of these 200000, so the write of the archive fails halfway.
    Spit(packed.scratch.path() / "in" / "big.bin", std::string(200000, 'b'));
    Spit(packed.scratch.path() / "in" / "next.txt", c.manifest);
    // The obstacle is put in place before the snapshot, so it belongs to the state that must be
    // found again afterwards.
    if (c.block) c.block(packed.out());
    const std::vector<std::string> before = Seen(packed);
    // Joining an empty name leaves a trailing slash, which gives the path "in/" that the folder
    // case expects in its error.
    const fs::path manifest = packed.scratch.path() / "in" / (c.manifest.empty() ? "" : "next.txt");
    ToolRun pack = Tool(packed.scratch, "resource-pack", {manifest.string(), packed.out().string()}, c.prefix);
    EXPECT_EQ(pack.status, 1);
    for (const std::string& error : c.errors) EXPECT_NE(pack.err.find(error), std::string::npos) << pack.err;
    // The heart of the test: the failed run may have changed no listing, no entry's bytes and no
    // path.
    EXPECT_EQ(Seen(packed), before);
  }
}

TEST(ResourceTools, EveryFileReachesTheDiskBeforeItsRenameAndItsFolderAfter) {
  PackedArchive packed;
  const fs::path trace = packed.scratch.path() / "trace.txt";
  std::string strace;
  // Each word is quoted and ends in a blank, so the launcher and its options stand directly before
  // the tool in the command, as a prefix without a semicolon.
  for (const std::string& word : fixtures::FlushTraceLauncher(trace)) strace += Quoted(word) + " ";
  // Packs over the archive already there, so the traced run replaces existing files and does not
  // just create new ones.
  ToolRun pack = Tool(packed.scratch, "resource-pack",
                      {(packed.scratch.path() / "in" / "manifest.txt").string(), packed.out().string()}, strace);
  ASSERT_EQ(pack.status, 0) << pack.err;
  // One file of each kind: the archive itself and a loose file in a folder of its own. An empty
  // answer means that no flush was found missing.
  for (const fs::path& file : {packed.out() / "RESOURCE" / "Resource.tdf", packed.out() / "SRC_Resource" / "Tex" / "T_Wall.tex"}) {
    EXPECT_EQ(fixtures::MissingFlushes(trace, file), "");
  }
}

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  // The child leaves through _exit, which skips the exit handlers and the stdio buffers it
  // inherited from the test; exit would run and write them a second time.
  if (child == 0) _exit(0);
  // The wait is needed for more than order: until its parent collects it, an ended child keeps its
  // id and still counts as a process.
  waitpid(child, nullptr, 0);
  return child;
}

TEST(ResourceTools, APackRemovesTheTemporariesAKilledPackLeftBehind) {
  PackedArchive packed;
  // A temporary's name carries the id of the process that made it. The pack can tell from it
  // whether the owner is still at work: one name has the id of an ended process, the other that of
  // this test, which runs for as long as the pack does.
  const std::string killed = ".staged-" + std::to_string(EndedProcess()) + "-0";
  const std::string running = ".staged-" + std::to_string(getpid()) + "-0";
  const fs::path archiveFolder = packed.out() / "RESOURCE";
  const fs::path looseFolder = packed.out() / "SRC_Resource" / "Tex";
  // Both folders get both files, as the archive and the loose files are staged in different places
  // and each has to be cleaned.
  for (const fs::path& folder : {archiveFolder, looseFolder}) {
    Spit(folder / killed, "left by a killed pack");
    Spit(folder / running, "another pack's, still running");
  }
  ToolRun pack = Tool(packed.scratch, "resource-pack",
                      {(packed.scratch.path() / "in" / "manifest.txt").string(), packed.out().string()});
  EXPECT_EQ(pack.status, 0) << pack.err;
  for (const fs::path& folder : {archiveFolder, looseFolder}) {
    EXPECT_FALSE(fs::exists(folder / killed)) << folder;
    // Removing this one would pull the file from under a pack running at the same time.
    EXPECT_TRUE(fs::exists(folder / running)) << folder;
  }
}

TEST(ResourceTools, BadManifestsAreRefusedWithTheirLine) {
  // The least a template line can say: a name, no automat, layer, material or mesh, and plain
  // numbers. Cases about the lines after a template use it so that nothing but the line under test
  // can be refused.
  const std::string kPlainTemplate = "template Ob.god - - - - 1 0 1 1 1 0 0 0 0 0 0 0 0 0\n";
  // An emitter line without its first word, with E as its name and no texture. Cases put "emitter
  // " before it.
  const std::string kPlainEmitter = "E 1 0xFFFFFFFF 0xFFFFFFFF - 0 -1 0 0 1 0\n";
  // Blank lines count in the line numbers. A name that is looked up after reading is reported at
  // the line where its record began: a bad name in an emitter line is blamed on the particles line
  // above it, and one in a layer line on its layerlists line. The directory's total size belongs
  // to no line and is reported without one. Limits can also concern a sum, as with 40000 ms of
  // noise and a 30000 ms tone, which together pass 60000.
  const struct {
    // Manifests with a NUL byte are built with their length, 33 and 12 bytes, as they would
    // otherwise end at that byte and test something else.
    std::string manifest;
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
      {"group G 1\ntexture T.tex - - 1 1 1 0 0\n",
       "manifest.txt:2: a record of type key 22 in group G of type key 1"},
      {"group T 22\ntexture T.tex - - 1 1 1 0\n", "manifest.txt:2: expected"},
      {"group T 22\ntexture T.tex - - 70000 1 1 0 0\n", "manifest.txt:2: number out of range: 70000"},
      {"group T 22\ntexture T.tex - - 1 1 1 0 0x\n", "manifest.txt:2: not a number: 0x"},
      {"group I 1\nentry B.bin data.bin\ngroup T 22\n\ntexture T.tex absent.tga - 1 1 1 0 0\nentry A.bin data.bin\n",
       "manifest.txt:5: no entry named absent.tga"},
      {"group M 21\nmaterial M.mat - 1 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 nan\n",
       "manifest.txt:2: not a finite number: nan"},
      // What the kernel would read back otherwise than it was meant.
      {"group G 1 " + std::string(1022, 'f') + "\n", "manifest.txt:1: folder longer than the directory allows"},
      {"group G 1\nfiller 6000\n", "manifest.txt: the directory takes 142910 bytes, more than the 128000 the kernel reads"},
      {std::string("group G 1\nentry A\0B.bin data.bin\n", 33), "manifest.txt:2: a NUL byte in a name"},
      {std::string("group G\0H 1\n", 12), "manifest.txt:1: a NUL byte in a name"},
      {"group G 1\nentry A.bin data.bin\ngroup H 1 F\nloose a.BIN data.bin\n",
       "manifest.txt:4: the name a.BIN is taken on line 2"},
      {"group G 1\nentry A.bin sub\n", "manifest.txt:2: cannot read"},
      // Records the graph server would refuse or misread.
      {"group I 1\nentry B.bin data.bin\ngroup T 22\ntexture T.tex B.bin - 1 1 0 0 0\n",
       "manifest.txt:4: 0 frames do not fit a grid of 1 x 1"},
      {"group I 1\nentry B.bin data.bin\ngroup T 22\ntexture T.tex B.bin - 2 2 5 0 0\n",
       "manifest.txt:4: 5 frames do not fit a grid of 2 x 2"},
      {"group I 1\nentry B.bin data.bin\ngroup T 22\ntexture T.tex - - 1 1 1 0 0\n",
       "manifest.txt:4: a texture record needs a BITMAP or a MASK"},
      {"group T 22\ntexture T.tex B.bin - 1 1 1 0 0\ngroup I 1\nentry B.bin data.bin\n",
       "manifest.txt:2: a texture record cannot be the archive's first entry"},
      {"group I 1\nentry B.bin data.bin\ngroup T 22\ntexture T.tex B.bin T.tex 1 1 1 0 0\n",
       "manifest.txt:4: the record names itself: T.tex"},
      {"group I 1\nentry B.bin data.bin\ngroup M 21\nmaterial M.mat B.bin 1 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 1\n",
       "manifest.txt:4: B.bin is not in a group of type key 22"},
      {"group T 7\nstate 0 - - 1 0 0\n", "manifest.txt:2: a state line that follows no template line"},
      {"group T 7\n" + kPlainTemplate + "group G 1\nchild - 0 0 0 0 0 0\n",
       "manifest.txt:4: a child line that follows no template line"},
      {"group T 7\n" + kPlainTemplate + "state 12 - - 1 0 0\n", "manifest.txt:3: state numbers go from 0 to 11"},
      {"group T 7\n" + kPlainTemplate + "spawn C - 0 0 0 0 0 0 1 1\n", "manifest.txt:3: expected state"},
      {"group T 7\n" + kPlainTemplate + "spawn A - 0 0 0 0 0 0 1 1 sideways 2\n",
       "manifest.txt:3: unknown spawn option sideways"},
      {"group T 7\n" + kPlainTemplate + "spawn B - 0 0 0 0 0 0 1 1 count-spread\n",
       "manifest.txt:3: option count-spread without its value"},
      {"group T 7\n" + kPlainTemplate + "mount - 0 0 0 0 0\n", "manifest.txt:3: expected state"},
      {"group G 1\n" + kPlainTemplate, "manifest.txt:2: a record of type key 7 in group G of type key 1"},
      {"group T 7\ntemplate Ob.god Automat_X - - - 1 0 1 1 1 0 0 0 0 0 0 0 0 0\n",
       "manifest.txt:2: no entry named Automat_X"},
      {"group G 1\nsound S.ogg tone 440 100\n", "manifest.txt:2: a sound in group G of type key 1"},
      {"group S 2\nsound S.ogg hum 440 100\n", "manifest.txt:2: expected tone, sweep, noise or silence, not hum"},
      {"group S 2\nsound S.ogg tone 99999 100\n", "manifest.txt:2: frequency out of range: 99999"},
      {"group S 2\nsound S.ogg sweep 440 100\n", "manifest.txt:2: missing duration"},
      {"group S 2\nsound S.ogg noise 100 envelope 1 2 3 4\n", "manifest.txt:2: sustain out of range: 3"},
      {"group S 2\nsound S.ogg noise 40000 tone 50 30000\n", "manifest.txt:2: the sound is longer than 60000 ms"},
      {"group D 1\nsoundtable T.dat data.bin\n", "manifest.txt:2: data.bin: line 1: expected 10 tokens"},
      {"group D 1\nsoundtable T.dat missing.txt\n", "manifest.txt:2: cannot read"},
      {"group G 1\nmusic M.mid data.bin\n", "manifest.txt:2: music in group G of type key 1"},
      {"group M 14\nmusic M.mid data.bin\n", "manifest.txt:2: data.bin: score line 1: "},
      {"group M 14\nmusic M.mid missing.txt\n", "manifest.txt:2: cannot read"},
      {"group M 14\nmusic ..\\M.mid data.bin\n", "manifest.txt:2: unsafe music name"},
      // Scene layers' template lists.
      {"group G 1\nlayer Ob.god\n", "manifest.txt:2: a layer line that follows no layerlists line"},
      {"group G 1\nlayerlists L.dat\nlayer Nope.god\n", "manifest.txt:2: no entry named Nope.god"},
      {"group G 1\nentry A.bin data.bin\nlayerlists L.dat\nlayer - A.bin\n",
       "manifest.txt:3: A.bin is not in a group of type key 7"},
      // Particle effects.
      {"group G 1\ncurve C 0 1\n", "manifest.txt:2: a curve line that follows no particles line"},
      {"group G 1\nparticles P.pts\ngroup H 1\nemitter " + kPlainEmitter,
       "manifest.txt:4: an emitter line that follows no particles line"},
      {"group G 1\nparticles P.pts\ntrack life 1 0\n",
       "manifest.txt:3: a track line before the effect's first emitter line"},
      {"group G 1\nparticles P.pts\nemitter " + kPlainEmitter + "track colour 1 0\n",
       "manifest.txt:4: unknown particle parameter colour"},
      {"group G 1\nparticles P.pts\nemitter " + kPlainEmitter + "track life 1 0 Fade 1 0\ncurve Fade 0 1\n",
       "manifest.txt:4: no curve named Fade before this line in the effect"},
      {"group G 1\nparticles P.pts\ncurve Fade 0 1\ncurve Fade 1 0\n",
       "manifest.txt:4: the effect has a curve Fade already"},
      {"group G 1\nparticles P.pts\ncurve Fade 0 1 1\n", "manifest.txt:3: expected curve"},
      {"group G 1\nparticles P.pts\ncurve Fade 0 inf\n", "manifest.txt:3: not a finite number: inf"},
      {"group G 1\nparticles P.pts\nemitter E 1 0xFFFFFFFF 0x1FFFFFFFF - 0 -1 0 0 1 0\n",
       "manifest.txt:3: number out of range: 0x1FFFFFFFF"},
      {"group G 1\nentry B.bin data.bin\nparticles P.pts\nemitter E 1 0 0 B.bin 0 -1 0 0 1 0\n",
       "manifest.txt:3: B.bin is not in a group of type key 22"},
      {"group G 1\nparticles P.pts\nemitter E 1 0 0 T.tex 0 -1 0 0 1 0\n",
       "manifest.txt:2: no entry named T.tex"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manifest);
    fixtures::ScratchDirectory scratch;
    // A single character, enough for entries whose contents do not matter. As a sound table it is
    // one token where ten are expected, and as a score it is refused on its first line.
    Spit(scratch.path() / "data.bin", "x");
    // A folder that exists, for the case where an entry's source can be found but not read as a
    // file.
    fs::create_directories(scratch.path() / "sub");
    Spit(scratch.path() / "manifest.txt", c.manifest);
    ToolRun pack = Tool(scratch, "resource-pack", {(scratch.path() / "manifest.txt").string(), (scratch.path() / "out").string()});
    EXPECT_EQ(pack.status, 1);
    EXPECT_NE(pack.err.find(c.error), std::string::npos) << pack.err;
    // A refused manifest must not leave even an empty output folder, so the checks have to come
    // before the first write.
    EXPECT_FALSE(fs::exists(scratch.path() / "out"));
  }
}

// A 128 x 64 picture of four 64 x 32 cells, each its own colour.
std::uint32_t CellColour(int column, int row) {
  // Takes 0 or 1 for each. The four opaque colours are 0xFF00FF00 and 0xFFFF0000 in the first row,
  // 0xFF00FFFF and 0xFFFF00FF in the second, so a frame cut from the wrong cell cannot pass for
  // the right one.
  return 0xFF000000u | (column ? 0xFF0000u : 0x00FF00u) | (row ? 0xFFu : 0);
}

std::string GridTga() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 64; ++y) {
    // Row by row from the first, 128 pixels each; dividing by the cell's size gives its column and
    // row, so pixel 70, 40 lies in cell 1, 1.
    for (int x = 0; x < 128; ++x) pixels.push_back(CellColour(x / 64, y / 32));
  }
  const std::vector<std::uint8_t> bytes = formats::TgaBytes(128, 64, 24, pixels);
  return std::string(bytes.begin(), bytes.end());
}

// The name server and IO manager over a packed folder, as start-up opens them, in a frame.
struct OpenedArchive {
  // The order matters: opening the archive comes before the IO manager, which takes the stream and
  // the names, and the frame is given its pointers last. The frame and the IO manager point at
  // each other and into this object, so it must stay where it was built and not be copied.
  explicit OpenedArchive(const fs::path& folder) : out(folder) {
    GlobalProgramDir = out.string();
    archive = OpenResourceArchive(GlobalProgramDir, names);
    io = std::make_unique<CZR_IOManager>(archive, &names, &frame);
    frame.m_pNameServer = &names;
    frame.m_pIOManager = io.get();
  }
  // The IO manager goes first, while the stream it was given is still open; the stream is then
  // closed here, as the manager was only lent it.
  ~OpenedArchive() {
    io.reset();
    std::fclose(archive);
  }

  fs::path out;
  CZR_GameMainFrame frame;
  CZR_NameServer names;
  std::FILE* archive = nullptr;
  std::unique_ptr<CZR_IOManager> io;
};

// The scratch folder's in/manifest.txt packed into out/ and opened as the game opens it,
// with a frame on the test device.
struct OpenedPack : OpenedArchive {
  // Packing happens in the argument of the base's constructor, so the folder is complete before
  // the base opens it. Packed is static because no object exists yet at that point.
  explicit OpenedPack(const fixtures::ScratchDirectory& scratch) : OpenedArchive(Packed(scratch)) {
    // Comes after the base is built, since the frame is one of its members.
    GraphDeviceTest::Show(frame);
  }
  static fs::path Packed(const fixtures::ScratchDirectory& scratch) {
    const fs::path out = scratch.path() / "out";
    ToolRun pack = Tool(scratch, "resource-pack", {(scratch.path() / "in" / "manifest.txt").string(), out.string()});
    // Not fatal, as a fatal assertion cannot be used in a function that returns a value. After a
    // failed pack the message printed here is the one to read first.
    EXPECT_EQ(pack.status, 0) << pack.err;
    return out;
  }
};

using PackedTextures = GraphDeviceTest;

// The material names a texture and the texture a picture, each in a later group, so names have to
// be resolved once the whole manifest is known. The suite is another name for GraphDeviceTest,
// which supplies the device and the pixel helpers.
TEST_F(PackedTextures, RecordsNameLaterEntriesAndLoadIntoFrames) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "in" / "img" / "grid.tga", GridTga());
  Spit(scratch.path() / "in" / "manifest.txt",
       "group Materials 21\n"
       "material M_Grid.mat T_Grid.tex 0x1 1 0.5 0.25 1 1 1 1 1 0 0 0 0 0 0 0 0 12.5\n"
       "group Textures 22 Tex\n"
       "texture T_Grid.tex grid.tga - 2 2 3 0 0x2\n"
       "group Images 1\n"
       "entry grid.tga img/grid.tga\n");
  OpenedPack pack(scratch);
  ToolRun list = Tool(scratch, "resource-list", {pack.out.string()});
  // Textures and materials are stored as records of fixed fields, hence the sizes of 28 and 84
  // bytes; the picture keeps the size of its file.
  EXPECT_EQ(list.out,
            "0\t0\t0x00000000\t21\t84\tM_Grid.mat\n"
            "1\t0\t0x00010000\t22\t28\tT_Grid.tex\n"
            "2\t0\t0x00020000\t1\t" + std::to_string(GridTga().size()) + "\tgrid.tga\n");

  CZR_NameServer& names = pack.names;
  {
    // Made after the pack and gone before it, so the frame and IO manager it works through are
    // there for its whole life. These records need no sound, so the sound screen is null.
    CZR_ResourceServer resources(&pack.frame, nullptr, 1049);
    TextureRecord* texture = resources.GetTexture(names.IdByName("T_Grid.tex"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->bitmapId, names.IdByName("grid.tga"));
    EXPECT_EQ(texture->maskId, kNoResource);
    // The grid has four cells but the record asks for three frames, and the last cell must be left
    // out.
    ASSERT_EQ(texture->frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(texture->frames[i], nullptr);
      const std::vector<std::uint32_t> pixels = Level(texture->frames[i], 0);
      ASSERT_EQ(pixels.size(), 64u * 32u) << "frame " << i;
      // Frames run along the rows: frame 2 is column 0 of row 1, 0xFF00FFFF. The first and last
      // pixels are compared with no tolerance, which shows that a cell is cut at its edges and not
      // blended with its neighbour.
      EXPECT_TRUE(ColourNear(pixels.front(), CellColour(i % 2, i / 2), 0)) << "frame " << i;
      EXPECT_TRUE(ColourNear(pixels.back(), CellColour(i % 2, i / 2), 0)) << "frame " << i;
    }
    MaterialRecord* material = resources.GraphServer()->GetMaterial(names.IdByName("M_Grid.mat"));
    ASSERT_NE(material, nullptr);
    // The same pointer, not an equal copy: the material and a direct request must share one
    // texture record.
    EXPECT_EQ(material->texture, texture);
    // The second of the material's four diffuse numbers; its power is the last number on the line.
    EXPECT_EQ(material->material.Diffuse.g, 0.5f);
    EXPECT_EQ(material->material.Power, 12.5f);
  }
}

using PackedTemplates = GraphDeviceTest;

// A template's lines name entries before and after it; the kernel reads back what they say.
TEST_F(PackedTemplates, TemplateLinesBecomeTheTemplateTheKernelLoads) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "in" / "x.bin", "x");
  // The numbers are chosen to differ within a group where it matters, so a field read from the
  // wrong place shows up. The ball's child and spawn lines name a template that is defined after
  // it, and the next template line ends the ball's own list of lines.
  Spit(scratch.path() / "in" / "manifest.txt",
       "group Automats 6\n"
       "entry Automat_Ball x.bin\n"
       "group Layers 11\n"
       "entry Layer_Game x.bin\n"
       "group Materials 21\n"
       "material M_Ball.mat - 0 1 1 1 0.5 1 1 1 1 0 0 0 0 0 0 0 0 0\n"
       "group Templates 7 God\n"
       "# automat layer material mesh, render kind, flags, scale, pivot, footprint, size\n"
       "template Ob_Ball.god Automat_Ball Layer_Game M_Ball.mat - 2 0x40 1 2 3 0 0.5 0 0 0 -1 4 4 4\n"
       "state 5 - - 4 10 0x1\n"
       "state 0 - - 1 0 0\n"
       "body 16\n"
       "mount - 0 1 0 0 0 0\n"
       "child Ob_Spark.god 1 2 3 0.5 0.25 0\n"
       "spawn A Ob_Spark.god 0 1 0 0 0 0.5 500 3 position-spread 2 attach\n"
       "spawn B Ob_Spark.god 0 0 0 0 0 0 100 2 interval-spread 50 count-spread 1 angle-spread 0.5\n"
       "template Ob_Spark.god - Layer_Game - - 1 0 1 1 1 0 0 0 0 0 0 0 0 0\n");
  OpenedPack pack(scratch);
  CZR_NameServer& names = pack.names;
  {
    CZR_ResourceServer resources(&pack.frame, nullptr, 1049);
    // The object server is handed just the frame and the names, so the resource server has to be
    // in the frame before a template is loaded.
    pack.frame.m_pResourceServer = &resources;
    CZR_GameObjectServer server(&pack.frame, &names);
    const CZR_ObjectTemplate* ball = server.GetTemplate(names.IdByName("Ob_Ball.god"), false);
    ASSERT_NE(ball, nullptr);
    const TemplateHeader& header = ball->m_header;
    EXPECT_EQ(header.automatId, names.IdByName("Automat_Ball"));
    EXPECT_EQ(header.layerId, names.IdByName("Layer_Game"));
    EXPECT_EQ(header.materialId, names.IdByName("M_Ball.mat"));
    // A dash in the manifest reads back as kNoResource, for a mesh here and for a state's texture
    // below.
    EXPECT_EQ(header.extraMeshId, kNoResource);
    // Comes from the separate body line, not from the template line, yet ends up in the same
    // header.
    EXPECT_EQ(header.bodyShape, 16);
    EXPECT_EQ(header.renderKind, 2);
    EXPECT_EQ(header.flags, 0x40u);
    // The vectors are checked at one index each: scale 1 2 3 at its third number, pivot 0 0.5 0 at
    // its second, footprint 0 0 -1 at its third.
    EXPECT_EQ(header.scale[2], 3.0f);
    EXPECT_EQ(header.pivot[1], 0.5f);
    EXPECT_EQ(header.footprintCentre[2], -1.0f);
    EXPECT_EQ(header.boxSize[0], 4.0f);
    // States are found by their number and not by their order; 5 is written before 0 in the
    // manifest.
    ASSERT_NE(ball->State(5), nullptr);
    EXPECT_EQ(ball->State(5)->frameCount, 4);
    EXPECT_EQ(ball->State(5)->animationSpeed, 10.0f);
    EXPECT_EQ(ball->State(5)->textureId, kNoResource);
    EXPECT_EQ(ball->State(0)->flags, 0u);
    // The material has been loaded along with the template, and 0.5 is the fourth of its diffuse
    // numbers.
    EXPECT_EQ(ball->m_pMaterial->material.Diffuse.a, 0.5f);
    // Mount lines are what the kernel holds as weapons. The second position number tells the
    // position apart from the angles, which are all 0.
    ASSERT_EQ(ball->m_weapons.size(), 1u);
    EXPECT_EQ(ball->m_weapons[0].position[1], 1.0f);
    ASSERT_EQ(ball->m_children.size(), 1u);
    EXPECT_EQ(ball->m_children[0].templateId, names.IdByName("Ob_Spark.god"));
    EXPECT_EQ(ball->m_children[0].angles[1], 0.25f);
    // The letter after spawn chooses the list, so one line ends up in each.
    ASSERT_EQ(ball->m_spawnA.size(), 1u);
    const SpawnRecord& a = ball->m_spawnA[0];
    EXPECT_EQ(a.templateId, names.IdByName("Ob_Spark.god"));
    EXPECT_EQ(a.offset[1], 1.0f);
    EXPECT_EQ(a.angles[2], 0.5f);
    EXPECT_EQ(a.interval, 500);
    EXPECT_EQ(a.count, 3);
    // An option with a spread sets two fields: position-spread 2 turns on randomPosition and
    // stores 2 as the spread, while attach is a bare switch.
    EXPECT_TRUE(a.randomPosition && a.attach);
    EXPECT_EQ(a.positionSpread, 2.0f);
    // Options that were not written must stay off, as a flag in the wrong place would otherwise go
    // unnoticed. The second spawn line uses the other three options, so both settings of each flag
    // are seen.
    EXPECT_FALSE(a.randomAngles || a.randomInterval || a.randomCount);
    ASSERT_EQ(ball->m_spawnB.size(), 1u);
    const SpawnRecord& b = ball->m_spawnB[0];
    EXPECT_TRUE(b.randomInterval && b.randomCount && b.randomAngles);
    EXPECT_FALSE(b.randomPosition || b.attach);
    EXPECT_EQ(b.intervalSpread, 50);
    EXPECT_EQ(b.countSpread, 1);
    EXPECT_EQ(b.angleSpread, 0.5f);
    EXPECT_NE(server.GetTemplate(names.IdByName("Ob_Spark.god"), false), nullptr);
  }
}

// Sounds made from their descriptions and a sound table naming them, read back by the kernel.
TEST(ResourceTools, SoundLinesMakeSoundsAndTheirTable) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "in" / "empty.bin", "");
  // The table's layout is uneven on purpose: a comment, a blank line, leading and repeated blanks
  // and one line ending in CR LF. Just the two lines with ten fields may become states.
  Spit(scratch.path() / "in" / "states.txt",
       "# owner event sound1 flags-low volume1 sound2 flags-high volume2 priority copies\n"
       "Lvl_Egypt_01.lvl S_Ev_Click Snd_Click.ogg 0 -300 Snd_Boom.ogg 0x1 0 5 2\n"
       "\n"
       "  Lvl_Egypt_01.lvl   S_Ev_Boom Snd_Boom.ogg 0x4 0 - 0 0 -1 1\r\n");
  Spit(scratch.path() / "in" / "manifest.txt",
       "group Sounds 2\n"
       "sound Snd_Click.ogg tone 880 60 envelope 2 20 0.3 30\n"
       "sound Snd_Boom.ogg noise 300 envelope 0 50 0.4 200 sweep 400 60 200 gain 0.5\n"
       "group Levels 12\n"
       "entry Lvl_Egypt_01.lvl empty.bin\n"
       "group Data 1\n"
       "soundtable SoundStates.dat states.txt\n"
       "group Events 0\n"
       "entry S_Ev_Click empty.bin\n"
       "entry S_Ev_Boom empty.bin\n");
  const std::string manifest = (scratch.path() / "in" / "manifest.txt").string();
  // The same manifest is packed into two folders so that the archives can be compared byte for
  // byte. The noise has to come out the same on each run, and nothing such as a time may get into
  // the file.
  for (const char* out : {"out", "again"}) {
    ToolRun pack = Tool(scratch, "resource-pack", {manifest, (scratch.path() / out).string()});
    ASSERT_EQ(pack.status, 0) << pack.err;
  }
  EXPECT_EQ(Slurp(scratch.path() / "out" / "RESOURCE" / "Resource.tdf"),
            Slurp(scratch.path() / "again" / "RESOURCE" / "Resource.tdf"));

  fixtures::LoopbackAudio audio;
  AudioGlobals globals;
  OpenedArchive opened(scratch.path() / "out");
  CZR_GameMainFrame& frame = opened.frame;
  const CZR_NameServer& names = opened.names;
  // Declared outside the block below, so it outlives the resource server that is given a pointer
  // to it. Unlike the other tests, this one needs real sound buffers and cannot pass null.
  CZR_SoundScreen screen(nullptr);
  ASSERT_TRUE(screen.Create());
  {
    CZR_ResourceServer resources(&frame, &screen, 1049);
    // The media manager gets the frame alone, so the resource server must be set there before the
    // states are loaded.
    frame.m_pResourceServer = &resources;
    CZR_MediaManager media(&frame);
    ASSERT_EQ(media.LoadStates(names.IdByName("SoundStates.dat")), S_OK);
    ASSERT_EQ(media.StateCount(), 2);
    EXPECT_EQ(media.State(0).ownerId, names.IdByName("Lvl_Egypt_01.lvl"));
    EXPECT_EQ(media.State(0).eventId, names.IdByName("S_Ev_Click"));
    EXPECT_EQ(media.State(0).sound2Id, names.IdByName("Snd_Boom.ogg"));
    // The table gives the flags in two halves: 0 for the low one and 0x1 for the high one, which
    // is shifted up 16 bits to make 0x10000.
    EXPECT_EQ(media.State(0).flags, 0x10000u);
    EXPECT_EQ(media.State(0).volume1, -300);
    EXPECT_EQ(media.State(1).sound2Id, kNoResource);
    // The table says -1, which is kept in 16 unsigned bits and so reads back as 65535.
    EXPECT_EQ(media.State(1).priority, 65535);
    // 60 ms, and 300 + 200 ms, of 16-bit mono at 22050 Hz.
    for (auto [name, bytes] : {std::pair{"Snd_Click.ogg", 2646u}, std::pair{"Snd_Boom.ogg", 22050u}}) {
      CZR_Sound* sound = resources.SoundServer()->GetBuffer(names.IdByName(name), false, 0);
      ASSERT_NE(sound, nullptr);
      ASSERT_NE(sound->Buffer(), nullptr) << name;
      void* data = nullptr;
      DWORD size = 0;
      // With DSBLOCK_ENTIREBUFFER the byte count passed in is ignored and the whole buffer is
      // locked, so the size that comes back is the length of the sound.
      ASSERT_EQ(sound->Buffer()->Lock(0, 0, &data, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
      EXPECT_EQ(size, bytes) << name;
      sound->Buffer()->Unlock(data, size, nullptr, 0);
    }
  }
}

TEST(ResourceTools, LayerLinesBecomeTheListsTheFrameReads) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "in" / "empty.bin", "");
  Spit(scratch.path() / "in" / "manifest.txt",
       "group Layers 11\n"
       "entry Layer_Field empty.bin\n"
       "entry Layer_Hud empty.bin\n"
       "entry Layer_Sky empty.bin\n"
       "group Data 1\n"
       "layerlists CreateEnemyChekingData.dat\n"
       "layer Ob_Ball.god - Ob_Spark.god\n"
       "layer\n"
       "layer Ob_Spark.god\n"
       "group Templates 7\n"
       "template Ob_Ball.god - - - - 1 0 1 1 1 0 0 0 0 0 0 0 0 0\n"
       "template Ob_Spark.god - - - - 1 0 1 1 1 0 0 0 0 0 0 0 0 0\n");
  // Packed and opened without the test device, since nothing here is drawn.
  OpenedArchive opened(OpenedPack::Packed(scratch));
  CZR_GameMainFrame& frame = opened.frame;
  frame.CreateEnemyChekingData();
  const ResourceID ball = opened.names.IdByName("Ob_Ball.god");
  const ResourceID spark = opened.names.IdByName("Ob_Spark.god");
  EXPECT_EQ(frame.m_SceneLayers.size(), 3u);
  // The lists keep the order of the layer lines. A dash adds nothing to its list, so the first has
  // two ids and no gap, and a layer line without names still makes a list, an empty one, which
  // keeps the following list at its place.
  EXPECT_EQ(frame.m_LayerIdLists, (std::vector<std::vector<ResourceID>>{{ball, spark}, {}, {spark}}));
  // The test frees the layers that the call above created.
  for (CZR_SceneLayer* layer : frame.m_SceneLayers) delete layer;
}

TEST(ResourceTools, ASoundTableNamingAnAbsentEntryIsRefused) {
  fixtures::ScratchDirectory scratch;
  // The missing sound is in the second field group of a line that is otherwise complete, so the
  // lookup of the name is the one thing that can fail.
  Spit(scratch.path() / "states.txt", "Lvl_A.lvl S_Ev_A Snd_Nope.ogg 0 0 - 0 0 5 1\n");
  Spit(scratch.path() / "manifest.txt",
       "group Data 1\n"
       "entry Lvl_A.lvl states.txt\n"
       "entry S_Ev_A states.txt\n"
       "soundtable SoundStates.dat states.txt\n");
  ToolRun pack = Tool(scratch, "resource-pack", {(scratch.path() / "manifest.txt").string(), (scratch.path() / "out").string()});
  EXPECT_EQ(pack.status, 1);
  // The error points to the soundtable line of the manifest, the fourth, and not to the line of
  // the table that holds the name.
  EXPECT_NE(pack.err.find("manifest.txt:4: no entry named Snd_Nope.ogg"), std::string::npos) << pack.err;
}

using PackedParticles = GraphDeviceTest;

// An effect's lines: curves, emitters with their textures and tracks, read back by the kernel.
TEST_F(PackedParticles, ParticleLinesBecomeTheEffectTheKernelLoads) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "in" / "img" / "grid.tga", GridTga());
  // The curve comes before the track that uses it, as a track can name just curves already read in
  // its effect. The texture may come later, in another group, like other entry names.
  Spit(scratch.path() / "in" / "manifest.txt",
       "group Effects 1 Sfx\n"
       "particles SFX_Spark.pts\n"
       "# curves first, then each emitter and its tracks\n"
       "curve Fade 0 1 0.5 0.25 1 0\n"
       "emitter Sparks 0 0xFF804020 0x00000000 T_Grid.tex 0 0 -2 0 3 0\n"
       "track life 40 5\n"
       "track spread 45 0\n"
       "track start-alpha 0 0 Fade 1 0\n"
       "emitter Smoke 1 0xFFFFFFFF 0xFFFFFFFF - 0 -1 0 0 1 0\n"
       "group Textures 22\n"
       "texture T_Grid.tex grid.tga - 1 1 1 0 0\n"
       "group Images 1\n"
       "entry grid.tga img/grid.tga\n");
  OpenedPack pack(scratch);
  CZR_ResourceServer resources(&pack.frame, nullptr, 1049);
  // Set before the particle system is built, as its constructor receives the frame and an id and
  // has to find the texture through the frame.
  pack.frame.m_pResourceServer = &resources;
  CZR_ParticleSystem system(&pack.frame, pack.names.IdByName("SFX_Spark.pts"));
  ASSERT_EQ(system.Emitters().size(), 2u);
  ASSERT_EQ(system.Curves().size(), 1u);
  EXPECT_EQ(system.Curves()[0].keys.size(), 3u);
  const ParticleEmitter& sparks = system.Emitters()[0];
  EXPECT_EQ(system.Descriptions()[0].name, "Sparks");
  EXPECT_EQ(sparks.m_spatial, 0);
  // The colour 0xFF804020 is read as alpha, red, green and blue, so red is 0x80 or 128 and blue is
  // 0x20 or 32, each divided by 255.
  EXPECT_FLOAT_EQ(sparks.m_startColour.r, 128 / 255.0f);
  EXPECT_FLOAT_EQ(sparks.m_startColour.b, 32 / 255.0f);
  // Directions are brought to length 1: 0 0 -2 becomes 0 0 -1 here, and the up vector 0 3 0
  // becomes 0 1 0.
  EXPECT_EQ(sparks.m_accelerationDirection, (CVector4{0, 0, -1, 0}));
  EXPECT_EQ(sparks.m_upVector, (CVector4{0, 1, 0, 0}));
  // The flag chooses between the two numbers of a track line: false gives the first, 40, and true
  // the second, 5.
  EXPECT_EQ(sparks.TrackValue(kTrackLife, false), 40.0f);
  EXPECT_EQ(sparks.TrackValue(kTrackLife, true), 5.0f);
  // The manifest gives the spread in degrees and the kernel holds radians: 45 degrees are a
  // quarter of pi.
  EXPECT_FLOAT_EQ(sparks.TrackValue(kTrackSpread, false), 0.78539816f);
  const ParticleTrack& alpha = sparks.Track(kTrackStartAlpha);
  EXPECT_EQ(alpha.curve, 0);
  // The track takes over the three keys of the curve it names. A curve's times run from 0 to 1 and
  // are stretched over the emitter's life, so the middle key at 0.5 of 40 falls at 20, while its
  // value stays 0.25 with the factor of 1 on the track line.
  ASSERT_EQ(alpha.keys.size(), 3u);
  EXPECT_EQ(alpha.keys[1].time, 20.0f);
  EXPECT_EQ(alpha.keys[1].value, 0.25f);
  TextureRecord* texture = resources.GetTexture(pack.names.IdByName("T_Grid.tex"));
  ASSERT_NE(texture, nullptr);
  // The emitter holds the texture's first frame itself, the same object the resource server gives
  // out. An emitter with a dash in that place has a null pointer.
  EXPECT_EQ(sparks.m_pTexture, texture->FirstFrame());
  EXPECT_EQ(system.Emitters()[1].m_pTexture, nullptr);
  EXPECT_EQ(system.Emitters()[1].m_spatial, 1);
}

}  // namespace

// Mesh lines of the archive manifest: .X files checked and stored in the form asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "ManifestRefusal.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveManifest.h"
#include "formats/XFileWriter.h"
#include "platform/d3dx8/xfile_parse.h"
#include "platform/d3dx8/xfile_samples.h"

namespace {

namespace fs = std::filesystem;

// Creates the meshes folder before opening the file, since ofstream would not, and closes the file
// at the end of the statement.
void Spit(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Parses a mesh file and writes it out again as text, so that files in different forms can be
// compared as strings. Differences in layout between the inputs drop out, because both sides are
// printed by the same writer.
std::string TreeText(const std::vector<uint8_t>& bytes) {
  const auto document = d3dx8::xfile::ParseWithStandardTemplates(bytes.data(), bytes.size());
  const std::vector<uint8_t> text = formats::XFileBytes(*document, formats::XForm::Text);
  return {text.begin(), text.end()};
}

TEST(MeshManifest, MeshesAreStoredInTheirFormAsTheSameTree) {
  fixtures::ScratchDirectory scratch;
  Spit(scratch.path() / "meshes" / "skinned.x", xfile_samples::SkinnedText());
  // One source file is stored twice, once in each form, so both entries must yield the same tree.
  Spit(scratch.path() / "manifest.txt",
       "group Meshes 19 Mesh\nmesh Skinned.x meshes/skinned.x binary\nmesh Text.x meshes/skinned.x text\n");
  const formats::ArchiveWriter archive = formats::ReadManifest(scratch.path() / "manifest.txt");
  const auto& entries = archive.groups().at(0).entries;
  ASSERT_EQ(entries.size(), 2u);
  const std::string tree = TreeText(xfile_samples::Bytes(xfile_samples::SkinnedText()));
  // The 16 bytes are the .X header: the magic, version 0302, the form and the float size of 32
  // bits. Without this check an entry stored in the wrong form would still pass the tree
  // comparison.
  EXPECT_EQ(std::memcmp(entries[0].data.data(), "xof 0302bin 0032", 16), 0);
  EXPECT_EQ(TreeText(entries[0].data), tree);
  EXPECT_EQ(std::memcmp(entries[1].data.data(), "xof 0302txt 0032", 16), 0);
  EXPECT_EQ(TreeText(entries[1].data), tree);
}

// good.x is a valid mesh, so the first two cases can fail only on the form word or the group.
// bad.x breaks off inside its Mesh block, and absent.x is never written.
TEST(MeshManifest, BadMeshLinesAreRefusedWithTheirLine) {
  const struct {
    const char* manifest;
    const char* error;
  } kCases[] = {
      {"group M 19\nmesh A.x good.x zip\n", "manifest.txt:2: a mesh form is text or binary, not zip"},
      {"group T 22\nmesh A.x good.x text\n", "manifest.txt:2: a mesh in group T of type key 22"},
      {"group M 19\nmesh A.x bad.x text\n", "manifest.txt:2: bad.x: "},
      {"group M 19\nmesh A.x absent.x text\n", "manifest.txt:2: cannot read"},
  };
  for (const auto& c : kCases) {
    const std::string error = ManifestRefusal(c.manifest, {{"good.x", xfile_samples::SquareText(false, false, false)},
                                                           {"bad.x", std::string(xfile_samples::kHeader) + "Mesh { 3;"}});
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace

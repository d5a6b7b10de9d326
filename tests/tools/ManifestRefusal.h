// What a manifest is refused with: it is read from a fresh folder, beside the files given,
// and the reader's message is returned (empty, with a test failure, when it is accepted).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveManifest.h"

inline std::string ManifestRefusal(const std::string& manifest, const std::map<std::string, std::string>& files) {
  fixtures::ScratchDirectory scratch;
  for (const auto& [name, text] : files) std::ofstream(scratch.path() / name, std::ios::binary) << text;
  std::ofstream(scratch.path() / "manifest.txt", std::ios::binary) << manifest;
  try {
    formats::ReadManifest(scratch.path() / "manifest.txt");
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  ADD_FAILURE() << "accepted:\n" << manifest;
  return {};
}

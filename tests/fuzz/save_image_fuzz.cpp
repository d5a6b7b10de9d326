// Fuzzes the reader of the save file "Save.cdf": whatever it reads must write back to bytes
// that read again to the same records.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Kernel/ZR_SaveImage.h"

namespace {

std::vector<std::uint8_t> Encode(const SaveContents& contents) {
  std::vector<const PlayerProfile*> profiles;
  for (const auto& profile : contents.profiles) profiles.push_back(profile.get());
  return EncodeSaveImage(*contents.block, profiles, contents.hallOfFame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SaveContents read = DecodeSaveImage({data, size});
  if (read.state != SaveImageState::kRead) return 0;
  const std::vector<std::uint8_t> image = Encode(read);
  const SaveContents again = DecodeSaveImage(image);
  if (again.state != SaveImageState::kRead || Encode(again) != image) std::abort();
  return 0;
}

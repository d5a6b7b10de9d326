/*
 * Rebuilds the frame's scene layers and fills one ID list for each from a resource.
 * CreateEnemyChekingData takes the layer count from the name server, loads the whole resource into
 * memory and passes the bytes to ReadLayerIdLists, which parses them without touching the frame. A
 * list cut short ends in a fatal exception, surplus groups only in a log line.
 */
#include "Kernel/ZR_LayerIdLists.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_PtrArray.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_StreamBytes.h"

namespace {

constexpr char kCannotOpen[] = "Can not Open CreateEnemyChekingData";

[[noreturn]] void Corrupted() {
  ZR_THROW_FATAL((std::string(kLayerIdListsName) + " is corrupted").c_str(), kArchiveUserMessage,
                 false, false, false);
}

// A cursor over 32-bit words. It checks no bounds itself, so at least 4 bytes must be known to be
// left before each Next().
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t Left() const { return m_bytes.size() - m_at; }
  std::uint32_t Next() {
    const std::uint8_t* b = m_bytes.data() + m_at;
    m_at += 4;
    // The top byte is made unsigned before the shift, because as an int a value of 128 or more
    // would run into the sign bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_at = 0;
};

}  // namespace

LayerIdLists ReadLayerIdLists(std::span<const std::uint8_t> bytes, std::size_t layerCount) {
  LayerIdLists result;
  result.lists.resize(layerCount);
  Reader reader(bytes);
  if (reader.Left() < 4) Corrupted();
  result.groupCount = reader.Next();
  const std::size_t groups = std::min<std::size_t>(result.groupCount, layerCount);
  for (std::size_t g = 0; g < groups && reader.Left() >= 4; ++g) {
    const std::uint32_t count = reader.Next();
    // Dividing the bytes left avoids the overflow that count * 4 could have. With 10 bytes left, a
    // count of 2 passes and 3 is refused; after this the loop needs no check of its own.
    if (count > reader.Left() / 4) Corrupted();
    std::vector<ResourceID>& list = result.lists[g];
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto id = static_cast<ResourceID>(reader.Next());
      // A dropped ID has still been consumed, which keeps the reader in step with the next group's
      // count.
      if (id != kNoResource && list.size() < kPtrArrayMaxCount) list.push_back(id);
    }
  }
  return result;
}

void CZR_GameMainFrame::CreateEnemyChekingData() {
  for (CZR_SceneLayer* layer : m_SceneLayers) delete layer;
  m_SceneLayers.clear();
  const int count = m_pNameServer ? m_pNameServer->CountOfType(kSceneLayerTypeKey) : 0;
  const auto layerCount = static_cast<std::size_t>(std::max(count, 0));
  for (std::size_t i = 0; i < layerCount; ++i) m_SceneLayers.push_back(new CZR_SceneLayer(this));
  // One empty list per layer is in place before the file is opened, so lists and layers match in
  // number even if reading throws.
  m_LayerIdLists.assign(layerCount, {});

  const ResourceID id = m_pNameServer ? m_pNameServer->IdByName(kLayerIdListsName) : kNoResource;
  std::FILE* stream = m_pIOManager ? m_pIOManager->OpenRead(id) : nullptr;
  // A missing name server or IO manager ends here too, so the lines below can use m_pIOManager
  // without a test.
  if (!stream) ZR_THROW_FATAL(kCannotOpen, kArchiveUserMessage, false, false, false);
  const std::vector<std::uint8_t> bytes = ReadStreamBytes(stream, m_pIOManager->GetFileSize(id));
  if (!m_pIOManager->IsArchiveStream(stream)) std::fclose(stream);

  LayerIdLists read = ReadLayerIdLists(bytes, layerCount);
  m_LayerIdLists = std::move(read.lists);
  if (GlobalLog && read.groupCount > layerCount) {
    GlobalLog->Write(std::string(kLayerIdListsName) + ": " + std::to_string(read.groupCount) +
                     " groups for " + std::to_string(layerCount) +
                     " scene layers, the groups past the last layer skipped\n");
  }
  if (GlobalLog) {
    GlobalLog->Write("Nation Containter success: ");
    GlobalLog->Write("\n");
  }
}

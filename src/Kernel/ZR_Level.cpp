#include "Kernel/ZR_Level.h"

#include <cstring>
#include <string>

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_ResourceServer.h"

std::uint32_t GlobalCollisionGroupCounter = 8000000;

std::uint32_t TakeMotionCollisionGroup() { return GlobalCollisionGroupCounter++; }

namespace {

// Capacity 159, growing by 160: the room of one compound group's object list.
constexpr std::uint16_t kCompoundListStep16 = 10;
constexpr std::uint16_t kCompoundListCap16 = 10;

template <typename TBlock>
void DeleteAll(CZR_PagedArray<TBlock*>& table) {
  for (std::uint16_t i = 0; i < table.Count(); ++i) delete *table.At(i);
}

// A motion group as the file stores it: the stored size and as many bytes as it says, laid
// over a freshly initialised group so that the group's defaults fill what a short block
// leaves out.
struct StoredMotionBlock : ParamBlock {
  std::uint8_t rest[kMotionGroupBlockSize - sizeof(ParamBlock)];
};
static_assert(sizeof(StoredMotionBlock) == sizeof(MotionGroupBlock));

// The file's words where a group keeps its path, its place on the path, the path's origin,
// its work block and its object list mean nothing to this run: the group's own stand.
void ClearRuntimeWords(MotionGroupBlock& block) {
  block.pathPlaceholder = 0;
  block.progress = PathState{};
  block.anchor[0] = block.anchor[1] = 0.0f;
  block.workPlaceholder = 0;
  block.objectsPlaceholder = 0;
}

[[noreturn]] void FailLevel(const std::string& what) {
  const std::string message = "Level file: " + what;
  ZR_THROW_FATAL(message.c_str(), nullptr, true, false, false);
}

}  // namespace

CZR_Level::CZR_Level(CZR_GameMainFrame* frame) : m_pHeader(new LevelHeader{}), m_grid(frame), m_pFrame(frame) {
  m_pHeader->size = kLevelHeaderSize;
  m_pHeader->kind = kLevelHeaderKind;
}

CZR_Level::~CZR_Level() {
  DeleteAll(m_mapRecords);
  DeleteAll(m_decalRecords);
  DeleteAll(m_objectRecords);
  for (std::uint16_t i = 0; i < m_compoundLists.m_nCount; ++i) delete m_compoundLists.m_ppItems[i];
  for (std::uint16_t i = 0; i < m_prizeTable.m_nCount; ++i) delete m_prizeTable.m_ppItems[i];
  for (std::uint16_t i = 0; i < m_motionGroups.m_nCount; ++i) {
    CZR_MotionGroup::Release(*m_motionGroups.m_ppItems[i]);
    delete m_motionGroups.m_ppItems[i];
  }
}

void CZR_Level::ReadFile(CZR_ResourceServer* resources) {
  CZR_BinaryServer& stream = *resources->BlockStream();
  stream.ReadBlock(*m_pHeader, kLevelHeaderSize, kLevelHeaderKind, "level header");
  // The header may claim 65,535 groups over a few bytes: a group's list is made when its
  // first object joins it. A full table keeps no more entries.
  for (std::uint16_t i = 0; i < m_pHeader->compoundCount; ++i) m_compoundLists.Add(nullptr);
  stream.ReadBlock(m_grid.PropertyBlock(), kLevelGridSize, kGridBlockKind, "cell grid");
  m_grid.Build();
  ReadRecords(stream, m_mapRecords);
  ReadRecords(stream, m_decalRecords);
  ReadRecords(stream, m_objectRecords);
  ReadValues(stream, m_formTable);
  ReadValues(stream, m_triggerTable);
  ReadValues(stream, m_thirdTable);
  ReadValues(stream, m_fourthTable);
  ReadMotionGroups(stream);
  ReadPrizes(stream);
  CheckGroupIndexes();
}

void CZR_Level::JoinCompound(std::uint16_t group, CZR_GameObject* object) {
  CPtrArray<CZR_GameObject>*& list = m_compoundLists.m_ppItems[group];
  if (!list) list = new CPtrArray<CZR_GameObject>(kCompoundListStep16, kCompoundListCap16);
  list->Add(object);
}

void CZR_Level::ReadRecords(CZR_BinaryServer& stream, CZR_PagedArray<GameObjectBlock*>& table) {
  std::uint16_t count = 0;
  stream.ReadShort(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    auto record = std::make_unique<GameObjectBlock>();
    stream.ReadBlock(*record, kLevelRecordSize);
    const std::uint16_t before = table.Count();
    table.Add(record.get());
    if (table.Count() != before) record.release();  // a full table keeps no more
  }
}

void CZR_Level::ReadValues(CZR_BinaryServer& stream, std::vector<std::int32_t>& table) {
  std::uint16_t count = 0;
  stream.ReadShort(count);
  table.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::int32_t value = 0;
    stream.ReadInt(value);
    table.push_back(value);
  }
}

void CZR_Level::ReadMotionGroups(CZR_BinaryServer& stream) {
  for (std::uint16_t i = 0; i < m_pHeader->motionCount; ++i) {
    StoredMotionBlock stored{};
    stream.ReadBlock(stored, kMotionGroupBlockSize);
    auto group = std::make_unique<CZR_MotionGroup>();
    CZR_MotionGroup::Init(*group);
    std::memcpy(static_cast<void*>(&group->m_block), &stored, stored.size);
    ClearRuntimeWords(group->m_block);
    const std::uint16_t before = m_motionGroups.m_nCount;
    m_motionGroups.Add(group.get());
    if (m_motionGroups.m_nCount != before) group.release();
  }
}

void CZR_Level::ReadPrizes(CZR_BinaryServer& stream) {
  for (std::uint16_t i = 0; i < m_pHeader->prizeCount; ++i) {
    auto entry = std::make_unique<LevelPrizeEntry>(LevelPrizeEntry{{kLevelPrizeSize, 0}, -1, 0});
    stream.ReadBlock(*entry, kLevelPrizeSize);
    const std::uint16_t before = m_prizeTable.m_nCount;
    m_prizeTable.Add(entry.get());
    if (m_prizeTable.m_nCount != before) entry.release();
  }
}

// Object records only: an index must name a group of the level. With no motion groups at
// all the index means nothing and is dropped; with no compound groups it is ignored.
void CZR_Level::CheckGroupIndexes() {
  for (std::uint16_t i = 0; i < m_objectRecords.Count(); ++i) {
    GameObjectBlock& record = **m_objectRecords.At(i);
    if (record.motionGroup != kNoGroup) {
      if (m_motionGroups.m_nCount == 0) {
        record.motionGroup = kNoGroup;
      } else if (record.motionGroup >= m_motionGroups.m_nCount) {
        FailLevel("object " + std::to_string(i) + " names motion group " + std::to_string(record.motionGroup) +
                  " of " + std::to_string(m_motionGroups.m_nCount));
      }
    }
    if (record.compoundGroup != kNoGroup && m_compoundLists.m_nCount > 0 &&
        record.compoundGroup >= m_compoundLists.m_nCount) {
      FailLevel("object " + std::to_string(i) + " names compound group " + std::to_string(record.compoundGroup) +
                " of " + std::to_string(m_compoundLists.m_nCount));
    }
  }
}

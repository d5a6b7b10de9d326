/*
 * Holds the archive's directory as groups that own their entries, and translates between names,
 * resource IDs and dense per-type indices. Loading adds groups and entries first and builds the
 * name index last, because an ID is made from the final positions in the group and entry arrays.
 * Archive-wide name lookups use that index, while lookups by group name, by type or inside one
 * group scan the arrays. The server drops its groups only all together, so positions, and with
 * them IDs, hold until ReleaseGroups runs.
 */
#include "Kernel/ZR_NameServer.h"

#include <strings.h>

#include <cstring>

#include "Kernel/ZR_ArchiveDirectory.h"
#include "Kernel/ZR_Exeption.h"
#include "platform/win32/win32.h"

namespace {

// GetEntryRecord hands out a pointer to this record, so it must outlive every caller and is never
// theirs to free.
const ResourceEntry kNoneRecord{"none", 0, 0};

}  // namespace

// The array holds plain pointers made with new in AddEntry, so the group has to delete each entry
// itself.
ResourceGroup::~ResourceGroup() {
  for (std::uint16_t e = 0; e < entries.Count(); ++e) delete entries.ValueAt(e);
}

CZR_NameServer::CZR_NameServer() : m_index(std::make_unique<CZR_NameIndex>(kIndexBuckets)) {}

CZR_NameServer::~CZR_NameServer() { ReleaseGroups(); }

void CZR_NameServer::Load(std::FILE* stream) {
  ReadArchiveDirectory(stream, *this);
  // Groups already present are not released here, so the index is rebuilt over the old and the new
  // ones together.
  BuildIndex();
}

void CZR_NameServer::LoadFromFile(const char* fileName) {
  // The old directory goes before the file is opened, so a failed open leaves the server empty.
  // Name pointers handed out earlier are dead from here on.
  ReleaseGroups();
  std::FILE* file = fileName ? std::fopen(win32::ResolvePath(fileName).c_str(), "rb") : nullptr;
  if (!file) ZR_THROW_FATAL(fileName, nullptr, false, false, false);
  try {
    Load(file);
  } catch (...) {
    // Nothing owns the plain FILE pointer, so an exception from Load must stop here to close it
    // before travelling on.
    std::fclose(file);
    throw;
  }
  std::fclose(file);
}

ResourceGroup* CZR_NameServer::AddGroup(const char* name, const char* path, const char* folder) {
  // Tested before the allocation, so a refusal leaves nothing to free. The limit also keeps the
  // 16-bit loop counters below from wrapping.
  if (m_groups.Count() >= kPtrArrayMaxCount) return nullptr;
  auto* group = new ResourceGroup;
  group->name = name ? name : "";
  group->path = path ? path : "";
  group->folder = folder ? folder : "";
  m_groups.Add(group);
  return group;
}

bool CZR_NameServer::AddEntry(const char* name, std::uint16_t group, std::uint32_t offset,
                              std::uint32_t size) {
  ResourceGroup* owner = m_groups.ValueAt(group);
  if (!owner || owner->entries.Count() >= kPtrArrayMaxCount) return false;
  // The entry's index is the count before this call. IdByName does not find the name until
  // BuildIndex runs again.
  owner->entries.Add(new ResourceEntry{name ? name : "", offset, size});
  return true;
}

// The index is rebuilt from nothing, so it never holds IDs of released groups.
void CZR_NameServer::BuildIndex() {
  m_index->Clear();
  for (std::uint16_t g = 0; g < m_groups.Count(); ++g) {
    const ResourceGroup* group = m_groups.ValueAt(g);
    for (std::uint16_t e = 0; e < group->entries.Count(); ++e) {
      m_index->Insert(group->entries.ValueAt(e)->name, MakeResourceID(g, e));
    }
  }
}

void CZR_NameServer::ReleaseGroups() {
  while (m_groups.Count() > 0) {
    // Deleting a group deletes its entries too. Working from the end lets RemoveLast take the
    // pointer out without moving the other groups.
    delete m_groups.ValueAt(m_groups.Count() - 1);
    m_groups.RemoveLast();
  }
  m_index->Clear();
}

ResourceID CZR_NameServer::IdByName(const char* name) const {
  const NameIndexNode* node = m_index->Find(name);
  return node ? node->id : kNoResource;
}

const char* CZR_NameServer::GetName(std::uint16_t group, std::uint16_t entry) const {
  // kNoResource splits into this pair, so NameOf gives the text "None" for it, while DupName gives
  // no value.
  if (group == 0xFFFF && entry == 0xFFFF) return "None";
  const ResourceEntry* record = Entry(MakeResourceID(group, entry));
  return record ? record->name.c_str() : nullptr;
}

const char* CZR_NameServer::NameOf(ResourceID id) const { return GetName(GroupOf(id), EntryOf(id)); }

std::optional<std::string> CZR_NameServer::DupName(ResourceID id) const {
  const ResourceEntry* record = id == kNoResource ? nullptr : Entry(id);
  if (!record) return std::nullopt;
  return record->name;
}

std::optional<std::string> CZR_NameServer::GetPath(ResourceID id) const {
  std::optional<std::string> name = DupName(id);
  if (!name) return std::nullopt;
  // DupName has found the entry, so the group exists. No separator is added: the folder "snd/" and
  // the entry "a.ogg" give "snd/a.ogg".
  return m_groups.ValueAt(GroupOf(id))->folder + *name;
}

int CZR_NameServer::GroupByName(const char* name) const {
  if (!name) return -1;
  for (std::uint16_t g = 0; g < m_groups.Count(); ++g) {
    if (strcasecmp(m_groups.ValueAt(g)->name.c_str(), name) == 0) return g;
  }
  return -1;
}

int CZR_NameServer::CountOfType(std::uint32_t typeKey) const {
  int count = 0;
  for (std::uint16_t g = 0; g < m_groups.Count(); ++g) {
    const ResourceGroup* group = m_groups.ValueAt(g);
    if (group->typeKey == typeKey) count += group->entries.Count();
  }
  return count;
}

// Adds the entry's own position to the entry counts of earlier groups of the same type. If groups
// 0 and 2 share a type and group 0 has 3 entries, entry 1 of group 2 gets index 1 + 3 = 4; group
// 1, of another type, adds nothing.
int CZR_NameServer::IdToIndex(ResourceID id) const {
  if (id == kNoResource || !Entry(id)) return -1;
  std::uint32_t typeKey = m_groups.ValueAt(GroupOf(id))->typeKey;
  int index = EntryOf(id);
  for (std::uint16_t g = 0; g < GroupOf(id); ++g) {
    const ResourceGroup* group = m_groups.ValueAt(g);
    if (group->typeKey == typeKey) index += group->entries.Count();
  }
  return index;
}

// Reverses IdToIndex by taking off the size of each matching group that n runs past. In the same
// example n = 4 is not below 3, becomes 1 and selects entry 1 of group 2.
ResourceID CZR_NameServer::IndexToId(int n, std::uint32_t typeKey) const {
  if (n < 0) return kNoResource;
  for (std::uint16_t g = 0; g < m_groups.Count(); ++g) {
    const ResourceGroup* group = m_groups.ValueAt(g);
    if (group->typeKey != typeKey) continue;
    if (n < group->entries.Count()) return MakeResourceID(g, static_cast<std::uint16_t>(n));
    n -= group->entries.Count();
  }
  return kNoResource;
}

const ResourceEntry* CZR_NameServer::GetEntryRecord(ResourceID id) const {
  // Only the group is tested here. A bad entry number in an existing group goes on to Entry, so
  // callers must still test for null.
  if (id == kNoResource || !m_groups.ValueAt(GroupOf(id))) return &kNoneRecord;
  return Entry(id);
}

ResourceID CZR_NameServer::FindEntryInGroup(std::uint16_t group, const char* name) const {
  const ResourceGroup* owner = m_groups.ValueAt(group);
  if (!owner || !name) return kNoResource;
  for (std::uint16_t e = 0; e < owner->entries.Count(); ++e) {
    // The case-sensitive scan stops at the first match, whereas IdByName gives the last of several
    // entries with one name.
    if (owner->entries.ValueAt(e)->name == name) return MakeResourceID(group, e);
  }
  return kNoResource;
}

bool CZR_NameServer::GroupHasEntry(std::uint16_t group, const char* name) const {
  return FindEntryInGroup(group, name) != kNoResource;
}

const ResourceEntry* CZR_NameServer::Entry(ResourceID id) const {
  const ResourceGroup* group = m_groups.ValueAt(GroupOf(id));
  return group ? group->entries.ValueAt(EntryOf(id)) : nullptr;
}

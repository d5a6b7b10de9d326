// The archive's directory in memory: named groups of named entries, each entry known by a
// resource ID. Lookups never throw: unknown names give -1, out-of-range indices give null
// (or -1 for the index conversions). Texts it hands out as const char* stay its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Kernel/ZR_NameIndex.h"
#include "Kernel/ZR_PagedArray.h"
#include "Kernel/ZR_ResourceID.h"

struct ResourceEntry {
  std::string name;     // with its extension
  std::uint32_t offset; // position in the archive; archive::kLooseOffset for a loose file
  std::uint32_t size;   // bytes of data
};

struct ResourceGroup {
  ResourceGroup() = default;
  ~ResourceGroup();
  ResourceGroup(const ResourceGroup&) = delete;
  ResourceGroup& operator=(const ResourceGroup&) = delete;

  std::string name;
  std::string path;    // only CZR_IOManager::GetGroupPath reads it
  std::string folder;  // loose-file folder; the entry name follows it directly
  std::uint32_t typeKey = 0;
  std::uint32_t value = 1;
  CZR_PagedArray<ResourceEntry*> entries;  // owned; the entry index is the position
};

class CZR_NameServer {
 public:
  static constexpr std::uint16_t kIndexBuckets = 2000;

  CZR_NameServer();
  virtual ~CZR_NameServer();
  CZR_NameServer(const CZR_NameServer&) = delete;
  CZR_NameServer& operator=(const CZR_NameServer&) = delete;

  // Reads, unscrambles and parses the directory at the stream's position, adds its groups
  // and entries and builds the index. A damaged directory throws CZR_FatalExeption.
  void Load(std::FILE* stream);
  // Releases all groups and loads the directory at the start of the named file.
  void LoadFromFile(const char* fileName);

  // Appends a group with copies of the texts (null becomes empty); null when refused
  // because the table holds 65534 groups.
  ResourceGroup* AddGroup(const char* name, const char* path, const char* folder);
  // Appends an entry to a group; false when the group does not exist or is full.
  bool AddEntry(const char* name, std::uint16_t group, std::uint32_t offset, std::uint32_t size);
  // Indexes every entry name, group by group, entry by entry; a later duplicate wins.
  void BuildIndex();
  void ReleaseGroups();

  ResourceID IdByName(const char* name) const;
  // The entry's name; "None" for (0xFFFF, 0xFFFF); null out of range.
  const char* GetName(std::uint16_t group, std::uint16_t entry) const;
  const char* NameOf(ResourceID id) const;
  // A copy of the entry's name; none for -1 and for an ID that names no entry.
  std::optional<std::string> DupName(ResourceID id) const;
  // The group's folder followed directly by the entry name; none when DupName gives none.
  std::optional<std::string> GetPath(ResourceID id) const;

  std::uint16_t GroupCount() const { return m_groups.Count(); }
  const ResourceGroup* GetGroup(std::uint16_t group) const { return m_groups.ValueAt(group); }
  // The first group whose name equals the text ignoring case; -1 when none.
  int GroupByName(const char* name) const;

  // Entries of all groups of the type: the slot count of a load-by-ID server.
  int CountOfType(std::uint32_t typeKey) const;
  // The dense index of an ID among the entries of its type; -1 for -1 and for an ID
  // that names no entry.
  int IdToIndex(ResourceID id) const;
  // The ID of the n-th entry of the type; -1 when n is not below the type's count.
  ResourceID IndexToId(int n, std::uint32_t typeKey) const;

  // The entry; a fixed record named "none" for -1 or a group out of range; null for an
  // entry out of range.
  const ResourceEntry* GetEntryRecord(ResourceID id) const;
  // The first entry of the group with exactly that name (case counts); -1 when none.
  ResourceID FindEntryInGroup(std::uint16_t group, const char* name) const;
  bool GroupHasEntry(std::uint16_t group, const char* name) const;

 private:
  const ResourceEntry* Entry(ResourceID id) const;

  CZR_PagedArray<ResourceGroup*> m_groups;  // owned
  std::unique_ptr<CZR_NameIndex> m_index;
};

// The hash index from resource names to IDs. Buckets come from the exact bytes of a name
// while the chain walk compares ignoring ASCII case, so callers use the directory's letters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/ZR_ResourceID.h"

struct NameIndexNode {
  std::unique_ptr<NameIndexNode> next;
  std::string name;
  ResourceID id;
};

class CZR_NameIndex {
 public:
  // Empty buckets; the byte table is drawn from crt::rand, so it differs from run to run.
  explicit CZR_NameIndex(std::uint16_t bucketCount);
  virtual ~CZR_NameIndex();
  CZR_NameIndex(const CZR_NameIndex&) = delete;
  CZR_NameIndex& operator=(const CZR_NameIndex&) = delete;

  std::uint16_t Hash(const char* name) const;
  // Pushes a node at the head of the name's bucket, so the latest insert of a name wins.
  void Insert(std::string name, ResourceID id);
  // The first node of the name's bucket of equal length and equal text ignoring case.
  const NameIndexNode* Find(const char* name) const;
  // Drops every node.
  void Clear();

 private:
  std::vector<std::unique_ptr<NameIndexNode>> m_buckets;
  std::uint8_t m_table[256];
};

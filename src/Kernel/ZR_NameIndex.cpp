/*
 * Maps names to IDs with chained buckets whose number is fixed at construction. Insert and Find
 * both pick the chain through Hash, so the byte table must not change while nodes exist.
 */
#include "Kernel/ZR_NameIndex.h"

#include <strings.h>

#include <cstring>

#include "platform/crt/crt.h"

// At least one bucket, because Hash takes a remainder by the count.
CZR_NameIndex::CZR_NameIndex(std::uint16_t bucketCount) : m_buckets(bucketCount ? bucketCount : 1) {
  for (std::uint8_t& entry : m_table) entry = static_cast<std::uint8_t>(crt::rand() % 256);
}

// Chains are unlinked one node at a time so a long chain cannot exhaust the stack.
CZR_NameIndex::~CZR_NameIndex() { Clear(); }

void CZR_NameIndex::Clear() {
  for (std::unique_ptr<NameIndexNode>& head : m_buckets) {
    while (head) head = std::move(head->next);
  }
}

std::uint16_t CZR_NameIndex::Hash(const char* name) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  if (!bytes || bytes[0] == 0) return 0;
  std::uint8_t a = bytes[0];
  // Starting one apart gives two bytes of hash: "A" alone yields 65 and 66, so 16706, which is
  // bucket 6 of 100.
  std::uint8_t b = static_cast<std::uint8_t>(bytes[0] + 1);
  for (const unsigned char* c = bytes + 1; *c; ++c) {
    a = m_table[a ^ *c];
    b = m_table[b ^ *c];
  }
  return static_cast<std::uint16_t>(((a << 8) | b) % m_buckets.size());
}

void CZR_NameIndex::Insert(std::string name, ResourceID id) {
  // Hashed here, before the name is moved into the node.
  std::unique_ptr<NameIndexNode>& head = m_buckets[Hash(name.c_str())];
  auto node = std::make_unique<NameIndexNode>();
  node->name = std::move(name);
  node->id = id;
  node->next = std::move(head);
  head = std::move(node);
}

const NameIndexNode* CZR_NameIndex::Find(const char* name) const {
  if (!name) return nullptr;
  size_t length = std::strlen(name);
  for (const NameIndexNode* node = m_buckets[Hash(name)].get(); node; node = node->next.get()) {
    // Without the length test, a stored "abcd" would match a search for "abc".
    if (node->name.size() == length && strncasecmp(node->name.c_str(), name, length) == 0) return node;
  }
  return nullptr;
}

// Reads from the resource server's block stream that stay within the open resource: every
// read is counted against the resource's size, so that a read past its end and a count
// that what is left cannot hold fail with the reader's own words, before anything is made
// for them. Every failure is fatal and names the resource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Kernel/ZR_ParamBlock.h"

class CZR_BinaryServer;
class CZR_ResourceServer;

class CZR_SizedBlockReads {
 public:
  // The resource the block stream has open; `kind` names it in messages ("Trigger").
  CZR_SizedBlockReads(CZR_ResourceServer* resources, const char* kind);

  std::uint32_t Int();
  void Block(ParamBlock& block, std::size_t capacity);
  // A block of a known kind; another kind is fatal (CZR_BinaryServer::ReadBlock).
  void Block(ParamBlock& block, std::size_t capacity, std::uint32_t kind, const char* what);
  // Fatal when the count exceeds 65535, or when that many items of at least `each` bytes
  // cannot follow in what is left.
  void CheckCount(std::uint32_t count, std::uint32_t each, const char* items);

 private:
  void Take(std::uint32_t bytes);
  [[noreturn]] void Fail(const std::string& fault) const;

  CZR_BinaryServer* m_stream;
  std::uint32_t m_remaining;
  std::string m_label;
};

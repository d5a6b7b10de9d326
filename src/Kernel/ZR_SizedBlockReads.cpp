/*
 * Reads a resource's data while counting down the bytes its file has left, so a count or size that
 * cannot fit ends in a fatal error naming the resource. Int counts its bytes before reading; Block
 * learns its size from the read and counts afterwards.
 */
#include "Kernel/ZR_SizedBlockReads.h"

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_TriggerRecords.h"

CZR_SizedBlockReads::CZR_SizedBlockReads(CZR_ResourceServer* resources, const char* kind)
    : m_stream(resources->BlockStream()) {
  const ResourceID id = m_stream->CurrentId();
  CZR_IOManager* io = resources->IOManager();
  // Starts at the whole file size, so bytes read from the stream earlier would not be counted.
  m_remaining = io->GetFileSize(id);
  const char* name = io->NameServer() ? io->NameServer()->NameOf(id) : nullptr;
  m_label = std::string(kind) + " " + (name ? name : "");
}

std::uint32_t CZR_SizedBlockReads::Int() {
  Take(4);
  std::uint32_t value = 0;
  m_stream->ReadInt(value);
  return value;
}

void CZR_SizedBlockReads::Block(ParamBlock& block, std::size_t capacity) {
  m_stream->ReadBlock(block, capacity);
  Take(block.size);
}

void CZR_SizedBlockReads::Block(ParamBlock& block, std::size_t capacity, std::uint32_t kind, const char* what) {
  m_stream->ReadBlock(block, capacity, kind, what);
  Take(block.size);
}

void CZR_SizedBlockReads::CheckCount(std::uint32_t count, std::uint32_t each, const char* items) {
  if (count > kMaxTriggerListCount) Fail(FormatString("%u %s, more than %u", count, items, kMaxTriggerListCount));
  // The product is 64-bit: 4 items of 0x40000000 bytes would wrap to 0 in 32 bits and pass.
  if (std::uint64_t{count} * each > m_remaining) {
    Fail(FormatString("%u %s do not fit in the %u bytes left", count, items, m_remaining));
  }
}

void CZR_SizedBlockReads::Take(std::uint32_t bytes) {
  // Tested before subtracting, as the unsigned count would wrap: 10 bytes asked with 6 left
  // reports 4 short.
  if (bytes > m_remaining) Fail(FormatString("runs past its end, %u bytes short", bytes - m_remaining));
  m_remaining -= bytes;
}

void CZR_SizedBlockReads::Fail(const std::string& fault) const {
  ZR_THROW_FATAL((m_label + ": " + fault).c_str(), nullptr, true, false, false);
}

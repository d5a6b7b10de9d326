// The form file reader: the form's block, then its control records, each a 32-bit type ID
// and the control's block of exactly that type's size. On the shared archive stream nothing
// stops a read at the resource's end, so every record is checked to lie within the resource
// before it is read, and a count is checked against what is left before anything is made
// for it. Every fault is fatal and names the form.
#include <cstdio>
#include <string>

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "forms/ZR_ControlFactory.h"
#include "forms/ZR_Form.h"

namespace {

constexpr std::uint32_t kTypeIdBytes = 4;

class FormFileReader {
 public:
  explicit FormFileReader(CZR_ResourceServer& resources)
      : m_stream(*resources.BlockStream()),
        m_names(resources.IOManager()->NameServer()),
        m_id(m_stream.CurrentId()),
        m_start(m_stream.ReadStream() ? std::ftell(m_stream.ReadStream()) : 0),
        m_size(resources.IOManager()->GetFileSize(m_id)) {}

  ResourceID Id() const { return m_id; }
  const char* Name() const {
    const char* name = m_names ? m_names->NameOf(m_id) : nullptr;
    return name ? name : "";
  }

  // Fatal unless `more` bytes follow within the resource.
  void CheckRoom(std::uint64_t more, const std::string& what) const {
    const std::uint64_t used = Used();
    if (used > m_size || more > m_size - used) {
      Fail(FormatString("no room for %s in the %llu bytes left", what.c_str(),
                        static_cast<unsigned long long>(used > m_size ? 0 : m_size - used)));
    }
  }

  // Fatal unless the block about to be read is whole and of the type's size.
  void CheckBlock(std::uint32_t typeId, const std::string& what) const {
    const std::uint32_t expected = ControlBlockSize(typeId);
    CheckRoom(expected, what);
    const std::uint32_t stored = PeekSize();
    if (stored != expected) {
      const char* kind = ControlKindName(typeId);
      Fail(FormatString("%s (type %u, %s) has a block of %u bytes, not %u", what.c_str(), typeId,
                        kind ? kind : "no kind name", stored, expected));
    }
  }

  std::uint32_t ReadTypeId(std::uint32_t index) {
    CheckRoom(kTypeIdBytes, FormatString("control %u", index));
    std::uint32_t typeId = 0;
    m_stream.ReadInt(typeId);
    return typeId;
  }

  [[noreturn]] void Fail(const std::string& fault) const {
    ZR_THROW_FATAL(FormatString("Form %s: %s", Name(), fault.c_str()).c_str(), nullptr, true, false, false);
  }

 private:
  std::uint64_t Used() const {
    const long position = m_stream.ReadStream() ? std::ftell(m_stream.ReadStream()) : m_start;
    return position < m_start ? 0 : static_cast<std::uint64_t>(position - m_start);
  }

  // The size field of the next block, the stream left where it was.
  std::uint32_t PeekSize() const {
    std::FILE* file = m_stream.ReadStream();
    std::uint8_t bytes[4] = {};
    const long at = file ? std::ftell(file) : -1;
    if (at < 0 || std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes || std::fseek(file, at, SEEK_SET) != 0) {
      Fail("cannot be read");
    }
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  }

  CZR_BinaryServer& m_stream;
  const CZR_NameServer* m_names;
  ResourceID m_id;
  long m_start;
  std::uint64_t m_size;
};

}  // namespace

void CZR_Form::Load(CZR_ResourceServer* resources) {
  FormFileReader in(*resources);
  in.CheckBlock(kControlTypeForm, "the form");
  CZR_Control::Load(resources);
  Block()->formId = in.Id();
  const std::uint32_t count = Block()->childCount;
  in.CheckRoom(std::uint64_t{count} * (kTypeIdBytes + sizeof(ControlBlock)), FormatString("%u control records", count));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t typeId = in.ReadTypeId(i);
    std::unique_ptr<CZR_Control> control = MakeControl(typeId, *this);
    if (!control) in.Fail(FormatString("control %u has the type ID %u, which no form holds", i, typeId));
    in.CheckBlock(typeId, FormatString("control %u", i));
    control->Load(resources);
    AddControl(std::move(control), false);
  }
  // Binding textures moves the shared archive stream: every byte of the form is read.
  BindTexture(resources);
  std::snprintf(Block()->name, kControlNameSize, "%s", in.Name());
  for (const std::unique_ptr<CZR_Control>& control : Controls()) control->BindTexture(resources);
}

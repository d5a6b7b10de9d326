// The DirectX file interface over the .X parser: the enumeration, data objects and data
// references share the parsed document.
#include <cstring>
#include <string>

#include "platform/d3d8/ref_counted.h"
#include "platform/d3dx8/dxfile.h"
#include "platform/d3dx8/xfile_objects.h"
#include "platform/d3dx8/xfile_parse.h"

namespace d3dx8::xfile {

namespace {

using d3d8::RefCounted;

// A null out only asks for the size: "Body" needs 5 bytes, an unnamed object 0.
HRESULT CopyName(const std::string& name, char* out, DWORD* length) {
  if (!length) return DXFILEERR_BADVALUE;
  const DWORD needed = name.empty() ? 0 : static_cast<DWORD>(name.size() + 1);
  if (!out) {
    *length = needed;
    return DXFILE_OK;
  }
  // The second test matters for unnamed objects: they need 0 bytes, yet the copy below still
  // writes a terminating zero, so a buffer of length 0 is refused. With room for one byte the
  // caller gets an empty string and a length of 0.
  if (*length < needed || *length == 0) return DXFILEERR_BADVALUE;
  std::memcpy(out, name.c_str(), name.size() + 1);
  *length = needed;
  return DXFILE_OK;
}

// A thin view of one parsed object. The raw object pointer points into the document, so the shared
// pointer beside it must be held as long. The child cursor belongs to the view, not to the parsed
// object: two views of the same object enumerate its children independently.
class DataObject final : public RefCounted<IDirectXFileData> {
 public:
  DataObject(std::shared_ptr<const Document> document, const Object* object)
      : document_(std::move(document)), object_(object) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (iid != IID_IDirectXFileData && iid != IID_IDirectXFileObject) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDirectXFileData*>(this);
    return S_OK;
  }
  HRESULT GetName(char* name, DWORD* length) override { return CopyName(object_->name, name, length); }
  HRESULT GetId(GUID* id) override {
    if (!id) return DXFILEERR_BADVALUE;
    *id = object_->id.value_or(GUID{});
    return DXFILE_OK;
  }
  HRESULT GetData(const char* member, DWORD* size, void** data) override;
  HRESULT GetType(const GUID** type) override {
    if (!type) return DXFILEERR_BADVALUE;
    *type = &object_->type->id;
    return DXFILE_OK;
  }
  HRESULT GetNextObject(IDirectXFileObject** child) override;

  // Hands out the document together with the object, so the pointer stays usable after this view
  // is released.
  HeldObject Held() const { return {document_, object_}; }

 private:
  std::shared_ptr<const Document> document_;
  const Object* object_;
  size_t nextChild_ = 0;
};

// Holds just the name and looks it up on demand. GetName therefore works even when no object bears
// the name.
class ReferenceObject final : public RefCounted<IDirectXFileDataReference> {
 public:
  ReferenceObject(std::shared_ptr<const Document> document, std::string name)
      : document_(std::move(document)), name_(std::move(name)) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (iid != IID_IDirectXFileDataReference && iid != IID_IDirectXFileObject) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDirectXFileDataReference*>(this);
    return S_OK;
  }
  HRESULT GetName(char* name, DWORD* length) override { return CopyName(name_, name, length); }
  // A name that matches nothing still succeeds here, with an all-zero identifier; only Resolve
  // reports the missing target.
  HRESULT GetId(GUID* id) override {
    const Object* target = Target();
    if (!id) return DXFILEERR_BADVALUE;
    *id = target ? target->id.value_or(GUID{}) : GUID{};
    return DXFILE_OK;
  }
  // Each call makes a new view, whose child enumeration starts at the first child.
  HRESULT Resolve(IDirectXFileData** data) override {
    if (!data) return DXFILEERR_BADVALUE;
    *data = nullptr;
    const Object* target = Target();
    if (!target) return DXFILEERR_BADDATAREFERENCE;
    *data = new DataObject(document_, target);
    return DXFILE_OK;
  }

 private:
  const Object* Target() const {
    const auto found = document_->named.find(name_);
    return found == document_->named.end() ? nullptr : found->second;
  }

  std::shared_ptr<const Document> document_;
  std::string name_;
};

// A member's part runs from its own offset to the next member's, or to the end of the data for the
// last one. With offsets 0, 4 and 16 in 20 bytes, the second member gives 12 bytes from offset 4
// and the third gives 4 bytes from offset 16. The pointer leads into the document's own bytes, not
// to a copy, so a write through it shows in every view of that object.
HRESULT DataObject::GetData(const char* member, DWORD* size, void** data) {
  if (!size || !data) return DXFILEERR_BADVALUE;
  const std::vector<uint8_t>& bytes = object_->data;
  size_t start = 0, end = bytes.size();
  if (member) {
    const std::vector<Member>& members = object_->type->members;
    size_t i = 0;
    while (i < members.size() && members[i].name != member) ++i;
    if (i == members.size()) return DXFILEERR_NOTFOUND;
    start = object_->memberOffsets[i];
    if (i + 1 < members.size()) end = object_->memberOffsets[i + 1];
  }
  *size = static_cast<DWORD>(end - start);
  *data = const_cast<uint8_t*>(bytes.data()) + start;
  return DXFILE_OK;
}

// Moves the cursor on by one per call, and there is no way to rewind it. A child without an object
// of its own is a reference and is wrapped by name, unresolved.
HRESULT DataObject::GetNextObject(IDirectXFileObject** child) {
  if (!child) return DXFILEERR_BADVALUE;
  *child = nullptr;
  if (nextChild_ >= object_->children.size()) return DXFILEERR_NOMOREOBJECTS;
  const Child& next = object_->children[nextChild_++];
  if (next.object) {
    *child = new DataObject(document_, next.object.get());
  } else {
    *child = new ReferenceObject(document_, next.reference);
  }
  return DXFILE_OK;
}

// Walks the document's top-level objects with its own cursor. Each object handed out shares the
// document, so it does not depend on this enumerator.
class EnumObject final : public RefCounted<IDirectXFileEnumObject> {
 public:
  explicit EnumObject(std::shared_ptr<const Document> document) : document_(std::move(document)) {}

  HRESULT GetNextDataObject(IDirectXFileData** data) override {
    if (!data) return DXFILEERR_BADVALUE;
    *data = nullptr;
    if (next_ >= document_->objects.size()) return DXFILEERR_NOMOREOBJECTS;
    *data = new DataObject(document_, document_->objects[next_++].get());
    return DXFILE_OK;
  }

 private:
  std::shared_ptr<const Document> document_;
  size_t next_ = 0;
};

// Keeps the registered templates and lends them to each parse through a fresh Registry built over
// them. What a parse defines lands in that Registry, and only RegisterTemplates carries it over to
// the kept one.
class FileInterface final : public RefCounted<IDirectXFile> {
 public:
  HRESULT RegisterTemplates(void* data, DWORD size) override {
    try {
      // The data's templates go into a registry of their own first, so that a bad file
      // registers nothing.
      auto added = std::make_shared<Registry>(templates_);
      // The returned document is dropped, since only the templates matter here. A ParseError
      // leaves before the loop below, with templates_ untouched.
      Parse(static_cast<const uint8_t*>(data), size, added);
      for (const Template& found : added->Own()) Adopt(found);
    } catch (const ParseError& error) {
      return error.result();
    }
    return DXFILE_OK;
  }

  HRESULT CreateEnumObject(void* source, DXFILELOADOPTIONS options, IDirectXFileEnumObject** enumObject) override {
    if (!enumObject) return DXFILEERR_BADVALUE;
    *enumObject = nullptr;
    if (options != DXFILELOAD_FROMMEMORY || !source) return DXFILEERR_BADVALUE;
    const auto* memory = static_cast<const DXFILELOADMEMORY*>(source);
    try {
      std::shared_ptr<const Document> document = Parse(static_cast<const uint8_t*>(memory->lpMemory), memory->dSize,
                                                       std::make_shared<Registry>(templates_));
      *enumObject = new EnumObject(std::move(document));
    } catch (const ParseError& error) {
      return error.result();
    }
    return DXFILE_OK;
  }

 private:
  // Copies a template of a registration over to the kept registry, its member types pointed
  // at the kept templates of the same names (adopted before it, being defined before it).
  void Adopt(const Template& found) {
    // Works on a copy because the member types still point into the registration's own registry,
    // which is not kept.
    Template copy = found;
    for (Member& member : copy.members) {
      // Members with no template type have a null pointer and stay as they are.
      if (member.type) member.type = templates_->Find(member.type->name);
    }
    templates_->Add(std::move(copy));
  }

  // Shared, because the registries made for each parse are built over it.
  std::shared_ptr<Registry> templates_ = std::make_shared<Registry>();
};

}  // namespace

// Gives an empty HeldObject for null or for an IDirectXFileData of another class.
HeldObject ObjectOf(IDirectXFileData* data) {
  auto* ours = dynamic_cast<DataObject*>(data);
  return ours ? ours->Held() : HeldObject{};
}

}  // namespace d3dx8::xfile

// Each interface starts with a registry of its own, so templates registered through one are
// unknown to another.
HRESULT DirectXFileCreate(IDirectXFile** file) {
  if (!file) return DXFILEERR_BADVALUE;
  *file = new d3dx8::xfile::FileInterface();
  return DXFILE_OK;
}

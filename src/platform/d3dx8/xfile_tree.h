// What the .X parser makes of a file: the templates it knows and the tree of data objects,
// each object's members packed as the DirectX file interface hands them out. The format
// writers read the same tree back into .X text or binary.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3dx8/dxfile.h"

namespace d3dx8::xfile {

// The primitive member types; each is packed in the size SizeOf gives.
enum class Primitive : uint8_t { Word, Dword, Float, Double, Char, Uchar, Sword, Sdword, String };

size_t SizeOf(Primitive type);
bool IsInteger(Primitive type);

struct Template;

// One array dimension: a fixed count, or the value of an earlier integer member.
struct Dimension {
  uint32_t fixed = 0;
  int member = -1;  // index of the member whose value is the count, or -1
};

struct Member {
  std::string name;
  Primitive primitive = Primitive::Dword;
  const Template* type = nullptr;  // a template member; null for a primitive one
  std::vector<Dimension> dimensions;  // empty for a single value
  // Whether the declaration said "array" (kept so the writers say it again).
  bool array = false;
};

enum class Children { Closed, Open, Restricted };

struct Template {
  std::string name;
  GUID id{};
  std::vector<Member> members;
  Children children = Children::Closed;
  std::vector<std::string> allowed;  // the template names a restricted template takes
  int depth = 1;                     // nesting of template members, for the limit
  // The fewest values an instance reads (saturated), so that arrays of instances that read
  // none, which would loop without reading the file, can be refused.
  uint64_t minValues = 0;
};

// Templates by name, over the templates of a parent registry (which it keeps alive); a name
// keeps its first definition, and templates never move, so members and objects may point
// at them.
class Registry {
 public:
  explicit Registry(std::shared_ptr<const Registry> parent = nullptr) : parent_(std::move(parent)) {}
  const Template* Find(const std::string& name) const;
  // Adds the template unless its name is known; the kept one either way.
  const Template* Add(Template added);
  // The templates added here (not the parent's), in the order they were added.
  const std::deque<Template>& Own() const { return templates_; }

 private:
  std::shared_ptr<const Registry> parent_;
  std::deque<Template> templates_;
  std::map<std::string, const Template*> byName_;
};

struct Object;

// A child of a data object: a nested object or a reference by name.
struct Child {
  std::unique_ptr<Object> object;  // null for a reference
  std::string reference;
};

struct Object {
  const Template* type = nullptr;
  std::string name;  // empty: unnamed
  std::optional<GUID> id;
  // The members packed one after the other; string members hold a pointer into texts.
  std::vector<uint8_t> data;
  std::vector<uint32_t> memberOffsets;  // where each top-level member starts in data
  std::deque<std::string> texts;        // the strings the data points at
  std::vector<Child> children;
};

// A parsed file. The templates it was parsed with stay alive with it.
struct Document {
  std::shared_ptr<const Registry> templates;
  std::vector<std::unique_ptr<Object>> objects;
  // The first object of each name, the whole tree searched in file order.
  std::map<std::string, const Object*> named;
};

// The strings of a packed string member, read back from its slot.
const char* StringAt(const uint8_t* slot);

}  // namespace d3dx8::xfile

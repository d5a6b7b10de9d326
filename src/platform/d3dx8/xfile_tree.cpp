/*
 * Sizes the primitive types and keeps templates by name, a lookup falling back from a registry to
 * its parent.
 */
#include "platform/d3dx8/xfile_tree.h"

#include <cstring>

namespace d3dx8::xfile {

size_t SizeOf(Primitive type) {
  switch (type) {
    case Primitive::Word:
    case Primitive::Sword:
      return 2;
    case Primitive::Dword:
    case Primitive::Sdword:
    case Primitive::Float:
      return 4;
    case Primitive::Double:
      return 8;
    case Primitive::Char:
    case Primitive::Uchar:
      return 1;
    case Primitive::String:
      return sizeof(const char*);
  }
  return 0;
}

bool IsInteger(Primitive type) {
  return type != Primitive::Float && type != Primitive::Double && type != Primitive::String;
}

const Template* Registry::Find(const std::string& name) const {
  const auto found = byName_.find(name);
  if (found != byName_.end()) return found->second;
  return parent_ ? parent_->Find(name) : nullptr;
}

// The lookup covers the parents too, so a name known there is not redefined here, and the caller
// gets the earlier template.
const Template* Registry::Add(Template added) {
  if (const Template* known = Find(added.name)) return known;
  // A deque does not move its elements when it grows at the end, so pointers handed out earlier
  // stay good.
  templates_.push_back(std::move(added));
  const Template* kept = &templates_.back();
  byName_[kept->name] = kept;
  return kept;
}

const char* StringAt(const uint8_t* slot) {
  const char* text;
  std::memcpy(&text, slot, sizeof text);
  return text;
}

}  // namespace d3dx8::xfile

// A named variable: the game state a variable name of the archive is bound to, with the
// kind of value it holds. Controls and triggers take the value through the accessor of the
// kind they expect and get null for any other, so a byte is never written as 32 bits.
#pragma once

#include <cstdint>

enum class VariableKind : std::uint8_t {
  kNone,    // no variable bound
  kInt32,   // a 32-bit signed value
  kByte,    // a switch, 1 = on
  kText,    // a text buffer of `capacity` bytes, its terminating zero included
  kList,    // a list object (the players' names)
  kObject,  // an object a trigger published
};

struct NamedVariable {
  VariableKind kind = VariableKind::kNone;
  void* address = nullptr;
  std::uint32_t capacity = 0;  // bytes of a text buffer; 0 for the other kinds

  static NamedVariable Int32(std::int32_t* value) { return {VariableKind::kInt32, value, 0}; }
  static NamedVariable Byte(std::uint8_t* value) { return {VariableKind::kByte, value, 0}; }
  static NamedVariable Text(char* buffer, std::uint32_t size) { return {VariableKind::kText, buffer, size}; }
  static NamedVariable List(void* list) { return {VariableKind::kList, list, 0}; }
  static NamedVariable Object(void* object) { return {VariableKind::kObject, object, 0}; }

  std::int32_t* AsInt32() const { return As<std::int32_t>(VariableKind::kInt32); }
  std::uint8_t* AsByte() const { return As<std::uint8_t>(VariableKind::kByte); }
  char* AsText() const { return As<char>(VariableKind::kText); }
  void* AsList() const { return As<void>(VariableKind::kList); }
  void* AsObject() const { return As<void>(VariableKind::kObject); }

 private:
  template <typename T>
  T* As(VariableKind wanted) const {
    return kind == wanted ? static_cast<T*>(address) : nullptr;
  }
};

// Holds one reference of a Direct3D interface for a scope and releases it at the end.
#pragma once

template <typename T>
class HeldInterface {
 public:
  HeldInterface() = default;
  ~HeldInterface() {
    if (m_object) m_object->Release();
  }
  HeldInterface(const HeldInterface&) = delete;
  HeldInterface& operator=(const HeldInterface&) = delete;

  // The slot a creating call fills.
  T** Out() { return &m_object; }
  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  // Hands the reference over to the caller.
  T* Detach() {
    T* object = m_object;
    m_object = nullptr;
    return object;
  }

 private:
  T* m_object = nullptr;
};

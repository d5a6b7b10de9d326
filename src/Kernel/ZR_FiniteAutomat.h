// The base of every behaviour: a state machine shared by all objects it drives, with one
// handler per automat state and no per-object data. Each object carries its state number
// and the AutomatData block its automat gives it; the handler of the object's state runs
// once per frame with the frame time.
//
// The contract of a derived behaviour: its constructor calls this one and replaces the
// handlers of the states it handles; InitObject prepares the object at each creation or
// reuse (its own data block, zeroed, then Bind); StartObject sets up what needs the object
// placed. A handler changes only the object, its data, its state number and what it creates
// through the servers; a state it sets takes effect from the next frame.
#pragma once

#include <type_traits>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_TemplateRecords.h"

class CZR_GameMainFrame;

class CFiniteAutomat {
 public:
  // A handler takes the object and the frame time in milliseconds.
  using StateHandler = void (*)(CZR_GameObject* object, float ms);

  // Every handler is the empty one.
  explicit CFiniteAutomat(CZR_GameMainFrame* owner);
  virtual ~CFiniteAutomat() = default;
  CFiniteAutomat(const CFiniteAutomat&) = delete;
  CFiniteAutomat& operator=(const CFiniteAutomat&) = delete;

  // Gives the object a fresh block of the base fields (reusing the one it has) and binds it.
  virtual void InitObject(CZR_GameObject* object);
  virtual void StartObject(CZR_GameObject* object);

  // Runs the handler of the object's state; a state outside 0 to 11 runs nothing.
  void Process(CZR_GameObject* object, float ms) const;

  CZR_GameMainFrame* Owner() const { return m_pOwner; }
  StateHandler Handler(int state) const { return m_Handlers[state]; }

 protected:
  // The object's block when it is a Data, else a new value-initialised Data that replaces
  // the one it had. The caller zeroes the fields of a reused block that it must clear.
  template <typename Data>
  static Data* PrepareData(CZR_GameObject* object);

  // Clears the data's base fields, binds automat and data to the object, points the data at
  // the template's header and puts the object in state 0.
  void Bind(CZR_GameObject* object, AutomatData* data);

  StateHandler m_Handlers[kAutomatStateCount];

 private:
  static void EmptyHandler(CZR_GameObject* object, float ms);

  CZR_GameMainFrame* m_pOwner;
};

// The frame-animation step that behaviours call for their objects: adds the time times the
// state's frames per second to the accumulator (kept in the caller's AutomatData) and sets
// the object's frame index to the accumulator's whole thousands, restarting at frame 0 when
// that passes the frames of the state's texture. Nothing for a state without texture.
void AdvanceSpriteFrame(CZR_GameObject* object, float* accumulator, float ms);

template <typename Data>
Data* CFiniteAutomat::PrepareData(CZR_GameObject* object) {
  static_assert(std::is_base_of_v<AutomatData, Data>);
  if (auto* data = dynamic_cast<Data*>(object->m_pAutomatData)) return data;
  delete object->m_pAutomatData;
  object->m_pAutomatData = nullptr;
  auto* data = new Data();
  object->m_pAutomatData = data;
  return data;
}

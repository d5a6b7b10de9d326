/*
 * Swings a child's y about a stored base height, using a clock that runs only while the parent is
 * switched on.
 */
#include "automats/Sin_Automat.h"

#include <cmath>
#include <cstring>

#include "platform/crt/crt.h"

namespace {

void KeepPlace(const CZR_GameObject* object, SinData& data) {
  std::memcpy(data.basePosition, object->Block()->position, sizeof data.basePosition);
}

}  // namespace

Sin_Automat::Sin_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) { m_Handlers[0] = &Sin_Automat::OnBob; }

void Sin_Automat::InitObject(CZR_GameObject* object) {
  SinData* data = PrepareData<SinData>(object);
  *data = SinData();
  Bind(object, data);
  data->phase = static_cast<std::uint16_t>(crt::rand() % 360);
}

void Sin_Automat::StartObject(CZR_GameObject* object) {
  if (SinData* data = SinDataOf(object)) KeepPlace(object, *data);
}

void Sin_Automat::OnBob(CZR_GameObject* object, float ms) {
  SinData* data = SinDataOf(object);
  if (!data) return;
  // The place is taken once more here, so a move made between StartObject and the first frame
  // still counts.
  if (data->first) {
    data->first = false;
    KeepPlace(object, *data);
  }
  const CZR_GameObject* parent = object->ParentObject();
  if (!parent || !parent->Block()->switchedOn) return;
  data->clock += ms;
  // The phase is added as milliseconds, not degrees: 359 shifts the sine by about 1.8 radians. A
  // full swing takes about 1257 ms.
  object->Block()->position[1] =
      data->basePosition[1] + kAmplitude * std::sin((data->clock + static_cast<float>(data->phase)) * kRate);
}

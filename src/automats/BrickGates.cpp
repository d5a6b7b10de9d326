/*
 * Pairs teleport gates by scanning both object lists of the gate's layer for the code three away
 * from its own. Only entries hold a list, so the link goes into the new gate's record or the found
 * one's, depending on which is the entry.
 */
#include "automats/BrickGates.h"

#include <initializer_list>

#include "Kernel/ZR_SceneLayer.h"
#include "automats/BrickData.h"

namespace {

constexpr std::int32_t kExitOffset = 3;

bool IsEntry(std::int32_t code) { return code >= 1 && code <= kExitOffset; }

void AddExit(BrickData& entry, CZR_GameObject* exit) {
  if (entry.gateExitCount < kMaxGateExits) entry.gateExits[entry.gateExitCount++] = exit;
}

// Every other object of the list that is a gate of the code.
template <typename Visit>
void ForGatesOf(CPtrArray<CZR_GameObject>& list, const CZR_GameObject* self, std::int32_t code, Visit visit) {
  for (std::uint16_t i = 0; i < list.m_nCount; ++i) {
    CZR_GameObject* other = list.m_ppItems[i];
    if (!other || other == self || !(other->Block()->flags & OBJF_GATE)) continue;
    BrickData* data = BrickDataOf(other);
    // A gate whose own LinkGate call has not finished still has code 0 and is passed over.
    if (data && data->gateCode == code) visit(other, *data);
  }
}

}  // namespace

void LinkGate(CZR_GameObject* gate, std::int32_t code) {
  BrickData* own = BrickDataOf(gate);
  if (!own) return;
  if (CZR_SceneLayer* layer = gate->m_pLayer) {
    const bool entry = IsEntry(code);
    // Entry 2 looks for exits of code 5; exit 5 looks for entries of code 2.
    const std::int32_t partner = entry ? code + kExitOffset : code - kExitOffset;
    for (CPtrArray<CZR_GameObject>* list : {&layer->Opaque(), &layer->Transparent()}) {
      ForGatesOf(*list, gate, partner, [&](CZR_GameObject* other, BrickData& data) {
        if (entry) {
          AddExit(*own, other);
        } else {
          AddExit(data, gate);
        }
      });
    }
  }
  own->gateCode = code;
}

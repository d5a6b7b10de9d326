/*
 * Finds the paddle's child objects by fixed index to show, place or give them its material, and
 * reads values from its template. The child helpers go through BoardChildObject, so a missing
 * child ends in a null check. Positions are read from the paddle's block but written to the
 * child's world matrix, so the marker has to be placed again after the paddle moves.
 */
#include "automats/BoardParts.h"

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_ObjectTemplate.h"

CZR_GameObject* BoardChildObject(const CZR_GameObject& board, BoardChild index) {
  return index < board.m_children.size() ? board.m_children[index].child : nullptr;
}

void ShowBoardChild(const CZR_GameObject& board, BoardChild index, bool visible) {
  if (CZR_GameObject* child = BoardChildObject(board, index)) child->m_visible = visible;
}

void ShowBoardMagnet(const CZR_GameObject& board) { ShowBoardChild(board, kBoardMagnet, MagnetActive != 0); }

void CopyMaterialIntoEnds(const CZR_GameObject& board) {
  if (!board.m_pMaterial) return;
  for (BoardChild end : {kBoardLeftEnd, kBoardRightEnd}) {
    CZR_GameObject* child = BoardChildObject(board, end);
    if (child && child->m_pMaterial) child->m_pMaterial->material = board.m_pMaterial->material;
  }
}

void PlaceBoardMarker(const CZR_GameObject& board) {
  CZR_GameObject* marker = BoardChildObject(board, kBoardMarker);
  if (!marker) return;
  const float* position = board.Block()->position;
  CVector4& translation = marker->m_world.Row(3);
  translation.x = position[0];
  translation.z = position[2] + 2.0f;
}

void PlaceBoardMarkerWithHeight(const CZR_GameObject& board) {
  CZR_GameObject* marker = BoardChildObject(board, kBoardMarker);
  if (!marker) return;
  PlaceBoardMarker(board);
  // PlaceBoardMarker leaves y alone, so the height is written here: with the paddle at (80, 10,
  // 200) the marker ends at (80, 7, 202).
  marker->m_world.Row(3).y = board.Block()->position[1] - 3.0f;
}

std::optional<float> TemplateEndOffset(const CZR_GameObject& board, BoardChild end) {
  // The empty result keeps a missing child record apart from a real offset of 0.
  if (!board.m_pTemplate || end >= board.m_pTemplate->m_children.size()) return std::nullopt;
  return board.m_pTemplate->m_children[end].position[0];
}

float* BoardWidthValue(const CZR_GameObject& board) {
  return board.m_pTemplate ? &board.m_pTemplate->m_header.boxSize[0] : nullptr;
}

void StartThroughTemplateAutomat(CZR_GameObject* object) {
  if (!object->m_pTemplate || !object->m_pFrame) return;
  if (CFiniteAutomat* automat = object->m_pFrame->GetAutomat(object->m_pTemplate->m_header.automatId)) {
    automat->StartObject(object);
  }
}

// The paddle's attached parts as its handlers use them: the ends, the magnet, the marker
// and the pieces hidden while it fades in. A template may describe fewer children than the
// paddle uses; each helper leaves a missing child alone.
#pragma once

#include <optional>

#include "automats/Automat_Board.h"

class CZR_GameObject;

// The child at the index, or null when the paddle has none there.
CZR_GameObject* BoardChildObject(const CZR_GameObject& board, BoardChild index);
void ShowBoardChild(const CZR_GameObject& board, BoardChild index, bool visible);
// The magnet shows exactly while the magnet prize runs.
void ShowBoardMagnet(const CZR_GameObject& board);
// The paddle's Direct3D material into both ends, which have none of their own to keep.
void CopyMaterialIntoEnds(const CZR_GameObject& board);
// The marker's world translation follows the paddle's x and z (2 behind it); with its
// height too, 3 below the paddle.
void PlaceBoardMarker(const CZR_GameObject& board);
void PlaceBoardMarkerWithHeight(const CZR_GameObject& board);
// The x offset of an end in the template's child records, or none when the template does
// not describe that end.
std::optional<float> TemplateEndOffset(const CZR_GameObject& board, BoardChild end);
// The template's size value: the racket's width, which the paddle sets and the ball reads.
// It lives in the template's header, shared by every paddle; null without a template.
float* BoardWidthValue(const CZR_GameObject& board);

// Starts an object just created, through its template's automat; nothing for an object
// whose template names no automat class.
void StartThroughTemplateAutomat(CZR_GameObject* object);

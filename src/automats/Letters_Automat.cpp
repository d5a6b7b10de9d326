/*
 * Animates the single letters of a word, each with a quad of its own. InitObject sets random
 * wobble values and makes the quad, and WriteGlyphQuad later gives it a character's shape.
 * OnWobble sways the letter within its word's matrix, and OnFlyApart spins it away under gravity
 * until it is marked done. Both take the letter's place from the translation row of its world
 * matrix.
 */
#include "automats/Letters_Automat.h"

#include <cmath>
#include <cstring>

#include "Kernel/ZR_Font.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_MeshRecord.h"
#include "automats/Word_Automat.h"
#include "physics/PhysRotation.h"
#include "platform/crt/crt.h"

namespace {

constexpr DWORD kQuadFormat = D3DFVF_XYZ | D3DFVF_TEX1;
// Three floats of position and two of texture coordinates, 4 bytes each.
constexpr UINT kQuadStride = 20;
constexpr float kSheetWidth = 512.0f;
constexpr float kSheetHeight = 256.0f;
// A letter shrinks from 3 to 1 in 400 ms and grows from 1 to 5 in 800 ms.
constexpr float kStretchRate = 0.005f;  // per ms
constexpr float kShrunkStretch = 3.0f;
constexpr float kGrowLimit = 5.0f;
constexpr float kFallAcceleration = 0.001f;  // per ms per ms
constexpr float kFallenBelow = -1000.0f;
constexpr float kOutsideOverlay = 900.0f;

struct QuadVertex {
  float x, y, z, u, v;
};
static_assert(sizeof(QuadVertex) == kQuadStride);

// The first fill, before the letter has a glyph: a 10 x 10 square.
constexpr QuadVertex kSquare[4] = {{-5, 5, 0, 0, 0}, {-5, -5, 0, 0, 1}, {5, -5, 0, 1, 1}, {5, 5, 0, 1, 0}};
// Two triangles sharing the diagonal from corner 0 to corner 2. The indices are written once, so
// every vertex fill must keep the order top left, bottom left, bottom right, top right.
constexpr std::uint16_t kFanIndices[6] = {0, 1, 2, 0, 2, 3};

template <typename Buffer, typename Item, std::size_t N>
void Fill(Buffer* buffer, const Item (&items)[N]) {
  BYTE* bytes = nullptr;
  // Offset and size 0 lock the whole buffer. When there is no buffer or the lock fails, the old
  // contents stay.
  if (!buffer || FAILED(buffer->Lock(0, 0, &bytes, 0))) return;
  std::memcpy(bytes, items, sizeof items);
  buffer->Unlock();
}

// The letter's own quad: two faces over four vertices in managed buffers. Without a device
// the record is made without buffers, and the letter is not drawn.
MeshRecord* NewQuad(IDirect3DDevice8* device) {
  auto* quad = new MeshRecord{};
  quad->faceCount = 2;
  quad->vertexCount = 4;
  quad->stride = kQuadStride;
  quad->vertexFormat = kQuadFormat;
  // About 70.7, against a half diagonal of about 7.07 for the first square. WriteGlyphQuad changes
  // the corners but not this radius.
  quad->radius = std::sqrt(5000.0f);
  if (!device) return quad;
  if (SUCCEEDED(device->CreateVertexBuffer(sizeof kSquare, D3DUSAGE_WRITEONLY, kQuadFormat, D3DPOOL_MANAGED,
                                           &quad->vertexBuffer))) {
    Fill(quad->vertexBuffer, kSquare);
  }
  if (SUCCEEDED(device->CreateIndexBuffer(sizeof kFanIndices, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                          &quad->indexBuffer))) {
    Fill(quad->indexBuffer, kFanIndices);
  }
  return quad;
}

CVector4 Point(float x, float y, float z) { return {x, y, z, 1.0f}; }

// The matrix times a scale of y by the stretch.
void StretchVertically(CMatrix4& m, float stretch) {
  // Scaling the y column stretches along the y axis that holds after the word's turn. It scales
  // the translation too, so the caller must set row 3 afterwards.
  for (int row = 0; row < 4; ++row) m.Row(row).y *= stretch;
}

// The stretch of a letter that shrinks after its word appeared or grows while it fades out.
void ApplyStretch(LetterData& data, CMatrix4& m, float ms) {
  if (data.shrinking) {
    data.stretch -= kStretchRate * ms;
    // Applied before the clamp, so the last frame can dip below 1: a stretch of 1.02 less 16 ms
    // gives 0.94 for that frame.
    StretchVertically(m, data.stretch);
    if (data.stretch <= 1.0f) {
      data.stretch = 1.0f;
      data.shrinking = false;
    }
  } else if (data.growing) {
    data.stretch += kStretchRate * ms;
    StretchVertically(m, data.stretch);
    if (data.stretch >= kGrowLimit) {
      // From the next frame on neither flag is set, so this value is not applied and the letter
      // has its plain height.
      data.stretch = kShrunkStretch;
      data.growing = false;
    }
  }
}

}  // namespace

LetterData* LetterDataOf(CZR_GameObject* letter) {
  return letter ? dynamic_cast<LetterData*>(letter->m_pAutomatData) : nullptr;
}

Letters_Automat::Letters_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kWobble] = &Letters_Automat::OnWobble;
  m_Handlers[kFlyApart] = &Letters_Automat::OnFlyApart;
}

void Letters_Automat::InitObject(CZR_GameObject* letter) {
  LetterData* data = PrepareData<LetterData>(letter);
  *data = LetterData();
  Bind(letter, data);
  data->phase = static_cast<float>(crt::rand() % 100);
  data->phaseRate = static_cast<float>(crt::rand() % 3 + 7) * 0.001f;
  data->frequency = static_cast<float>(crt::rand() % 3 + 7) * 0.1f;
  data->amplitude = 0.1f;
  data->bob = 50.0f;
  // The quad outlives a reset of the letter: a later InitObject keeps the one it finds.
  if (!letter->m_pQuad) letter->m_pQuad = NewQuad(letter->m_pFrame ? letter->m_pFrame->m_pDevice : nullptr);
  letter->m_visible = false;
}

void Letters_Automat::StartObject(CZR_GameObject* letter) {
  LetterData* data = LetterDataOf(letter);
  if (!data) return;
  letter->m_world = CMatrix4::Identity();
  // The shrinking flag has to be set between InitObject, which clears it, and this call. Set
  // later, it would start from a stretch of 1 and end at once.
  data->stretch = data->shrinking ? kShrunkStretch : 1.0f;
  letter->m_world.Row(3) = Point(-kOutsideOverlay, kOutsideOverlay, 0.0f);
}

void Letters_Automat::OnWobble(CZR_GameObject* letter, float ms) {
  LetterData* data = LetterDataOf(letter);
  WordData* word = data ? WordDataOf(data->word) : nullptr;
  if (!word) return;
  const CMatrix4& turn = data->word->m_world;
  data->phase += data->phaseRate * ms;
  const float t = data->phase * data->frequency;
  CVector4 yAxis = {0.1f * std::cos((t - 1.57f) * 0.5f), 1.0f, 0.0f, 0.0f};
  yAxis.Normalize();
  // Width is divided by the pulse and height multiplied by it, so the letter's area stays nearly
  // the same. With amplitude 0.1 a pulse of 1.1 makes it about 9% narrower and 10% taller.
  const float pulse = 1.0f + data->amplitude * std::sin(t);
  const float k = word->scale;
  const CVector4 xAxis = {k / pulse, 0.0f, 0.0f, 0.0f};
  yAxis = yAxis * (pulse * k);
  const CVector4 place = letter->m_world.Row(3);
  CMatrix4 m = CMatrix4::FromRows(xAxis, yAxis, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}).Multiply(turn);
  ApplyStretch(*data, m, ms);
  // Between -4 and 6 with the values from InitObject. It is added to the place already in the
  // world matrix, so the letter must be placed anew for each frame or the lifts add up.
  const float lift = 1.0f + std::sin(t) * data->bob * data->amplitude;
  const CVector4 bob = turn.TransformNormal({0.0f, lift, 0.0f, 0.0f});
  m.Row(3) = Point(place.x + bob.x, place.y + bob.y, place.z + bob.z);
  letter->m_world = m;
}

void Letters_Automat::OnFlyApart(CZR_GameObject* letter, float ms) {
  LetterData* data = LetterDataOf(letter);
  if (!data) return;
  data->spin += data->spinRate * ms;
  // The phase, a clock while wobbling, is the roll angle in radians here and goes on from the
  // value it holds.
  data->phase += data->spin * ms;
  CMatrix4 turn;
  RotZMatrix(turn, data->phase);
  // Turning the rest matrix by the full angle each time keeps rounding errors from building up in
  // the letter's shape.
  const CMatrix4 turned = data->restMatrix.Multiply(turn);
  for (int row = 0; row < 3; ++row) letter->m_world.Row(row) = turned.Row(row);
  data->velocity[1] -= kFallAcceleration * ms;
  CVector4& place = letter->m_world.Row(3);
  place.Set3(place.x + data->velocity[0] * ms, place.y + data->velocity[1] * ms, place.z + data->velocity[2] * ms);
  // Only marks the letter, which goes on falling. From rest at height 0 it gets here after about
  // 1.4 seconds.
  if (place.y < kFallenBelow) data->done = true;
}

void WriteGlyphQuad(CZR_GameObject* letter, const CZR_Font& font, std::uint8_t character) {
  IDirect3DVertexBuffer8* buffer = letter->m_pQuad ? letter->m_pQuad->vertexBuffer : nullptr;
  if (!buffer) return;
  // The glyph's rectangle is in pixels of the sheet, and the quad takes one unit per pixel around
  // its centre. A glyph from 64 to 96 across is 32 wide, with u from 0.125 to 0.1875.
  const RECT& g = font.Glyph(character);
  const float halfWidth = static_cast<float>(g.right - g.left) * 0.5f;
  const float halfHeight = static_cast<float>(g.bottom - g.top) * 0.5f;
  const float l = static_cast<float>(g.left) / kSheetWidth, r = static_cast<float>(g.right) / kSheetWidth;
  const float t = static_cast<float>(g.top) / kSheetHeight, b = static_cast<float>(g.bottom) / kSheetHeight;
  const QuadVertex quad[4] = {{-halfWidth, halfHeight, 0, l, t},
                              {-halfWidth, -halfHeight, 0, l, b},
                              {halfWidth, -halfHeight, 0, r, b},
                              {halfWidth, halfHeight, 0, r, t}};
  Fill(buffer, quad);
}

/*
 * Serialises a form and its controls into one byte vector. FormBytes checks the form's type and
 * the control count, then sends the form and each control through Block. Block looks up the size
 * for the type, writes the shared fields with Common and the type's own with Tail, and compares
 * the bytes written with that size. Fields a type does not use are dropped silently.
 */
#include "FormWriter.h"

#include <limits>
#include <stdexcept>

#include "ByteWriter.h"
#include "forms/ZR_ControlBlocks.h"

namespace formats {

namespace {


void Common(ByteWriter& out, const FormControlFields& c, uint32_t size) {
  // A name may fill at most kControlNameSize - 1 bytes, so the padding below leaves at least one
  // zero byte after it; a 5-byte name gets 123.
  if (c.name.size() >= kControlNameSize) throw std::invalid_argument("a control name of 128 bytes or more: " + c.name);
  out.U32(size).U32(c.typeId);
  for (float v : c.position) out.F32(v);
  for (float v : c.rotation) out.F32(v);
  for (float v : c.scale) out.F32(v);
  for (int32_t v : c.size) out.I32(v);
  out.I32(c.textureId).I32(c.frames).U32(c.colour).U32(0);
  out.Text(c.name);
  for (size_t i = c.name.size(); i < kControlNameSize; ++i) out.U8(0);
  for (int32_t id : c.eventIds) out.I32(id);
  out.I32(c.soundOwnerId);
  for (int32_t id : c.soundEventIds) out.I32(id);
  out.I32(c.enableVariableId).I32(c.visibleVariableId).I32(c.formTextId);
  for (int32_t v : c.hitBox) out.I32(v);
  // Eight zero bytes bring the shared part to 272, where Tail starts.
  out.U32(0).U32(0);
}

void LabelTail(ByteWriter& out, const FormControlFields& c) {
  out.I32(c.textId).I32(c.fontId).I32(c.disabledFontId).U16(0).U8(1).U8(c.background);
  out.I32(c.horizontalAlign).I32(c.verticalAlign);
}

// childCount matters only for a form. A type that reaches the default adds nothing, which fits
// only when its size equals the shared part; otherwise Block throws.
void Tail(ByteWriter& out, const FormControlFields& c, uint16_t childCount) {
  switch (c.typeId) {
    case kControlTypeForm:
      out.I32(c.formId).U16(childCount).U8(0).U8(0).I32(c.enterEventId).I32(c.escapeEventId);
      break;
    case kControlTypeLabel:
    case kControlTypeFormTextLabel:
      LabelTail(out, c);
      break;
    case kControlTypeIndexedLabel:
      LabelTail(out, c);
      out.I32(c.variableId);
      break;
    case kControlTypeNumberIndic:
      out.I32(c.fontId).I32(c.variableId).U8(c.digits).U8(c.zeroPad).U8(c.rightAlign).U8(0);
      break;
    case kControlTypeCheckBox:
      out.I32(c.variableId);
      break;
    case kControlTypeScroller:
      out.I32(c.variableId).U8(c.vertical).U8(0).U16(0).I32(c.minPos).I32(c.maxPos);
      out.U32(0).U32(0).I32(-1).I32(-1);
      break;
    case kControlTypeEditBox:
      out.I32(c.variableId).I32(c.fontId).U16(0).U8(0).U8(c.background);
      out.I32(c.disabledFontId).I32(c.enterEventId).I32(c.escapeEventId);
      break;
    case kControlTypeAnimPicture:
      out.F32(c.speed).I32(c.columns).I32(c.rows).U32(0xFF);
      break;
    case kControlTypeStringIndic:
      out.I32(c.fontId).I32(c.variableId).I32(c.horizontalAlign).I32(c.verticalAlign);
      break;
    case kControlTypeListBox:
      out.I32(c.variableId).I32(c.fontId).I32(-1).I32(c.positionVariableId).I32(c.startVariableId);
      out.I32(c.endVariableId).I32(c.doubleClickEventId);
      break;
    default:
      break;
  }
}

void Block(ByteWriter& out, const FormControlFields& c, uint16_t childCount) {
  // Size zero stands for a type with no block, so it is refused before this block writes a byte.
  const uint32_t size = ControlBlockSize(c.typeId);
  if (size == 0) throw std::invalid_argument("no control of type ID " + std::to_string(c.typeId));
  const size_t start = out.size();
  Common(out, c, size);
  Tail(out, c, childCount);
  // Catches a Tail case and the size table drifting apart: a form must come to 272 + 16 = 288
  // bytes.
  if (out.size() - start != size) throw std::logic_error("a control block of the wrong size");
}

}  // namespace

// Only a starting value for callers: FormBytes writes the frames field as given and does not call
// this.
int32_t FormDefaultFrames(uint32_t typeId) {
  switch (typeId) {
    case kControlTypeButton:
    case kControlTypeScroller:
      return 4;
    case kControlTypeCheckBox:
      return 8;
    case kControlTypeEditBox:
      return 0;
    default:
      return 1;
  }
}

std::vector<uint8_t> FormBytes(const FormFields& form) {
  if (form.form.typeId != kControlTypeForm) throw std::invalid_argument("a form's block has type ID 3");
  if (form.controls.size() > std::numeric_limits<uint16_t>::max()) {
    throw std::invalid_argument("more than 65535 controls in a form");
  }
  ByteWriter out;
  Block(out, form.form, static_cast<uint16_t>(form.controls.size()));
  for (const FormControlFields& control : form.controls) {
    if (control.typeId == kControlTypeForm) throw std::invalid_argument("a form inside a form");
    // The type ID goes out twice, here and as the block's second word; the form's own block has no
    // such prefix.
    out.U32(control.typeId);
    Block(out, control, 0);
  }
  return out.bytes();
}

}  // namespace formats

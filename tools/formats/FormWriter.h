// The form file (".frm", type key 8): the form's own 288-byte block, then one record per
// control, each its 32-bit type ID and its self-sized block. Every block begins with the
// 272 bytes common to all controls; each kind appends its own fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// The fields of one control's block (layouts and sizes in forms/ZR_ControlBlocks.h), the form's included; each kind writes the fields it
// has and ignores the others. IDs are -1 for none.
struct FormControlFields {
  uint32_t typeId = 2;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float rotation[3] = {0.0f, 0.0f, 0.0f};
  float scale[3] = {1.0f, 1.0f, 1.0f};
  int32_t size[3] = {0, 0, 0};  // width, height, depth
  int32_t textureId = -1;
  int32_t frames = 1;
  uint32_t colour = 0xFFFFFFFFu;
  std::string name;  // at most 127 bytes; empty for an automatic name
  std::array<int32_t, 4> eventIds = {-1, -1, -1, -1};  // focus, lose focus, down, click
  int32_t soundOwnerId = -1;
  std::array<int32_t, 4> soundEventIds = {-1, -1, -1, -1};
  int32_t enableVariableId = -1;
  int32_t visibleVariableId = -1;
  int32_t formTextId = -1;
  std::array<int32_t, 4> hitBox = {0, 0, 0, 0};  // x, y, width, height from the position

  // Text controls, edit and list boxes.
  int32_t textId = -1;
  int32_t fontId = -1;
  int32_t disabledFontId = -1;
  uint8_t background = 0;
  int32_t horizontalAlign = 0;
  int32_t verticalAlign = 0;
  // The bound variable: index, number, value, text or list by kind.
  int32_t variableId = -1;
  uint8_t digits = 0;
  uint8_t zeroPad = 0;
  uint8_t rightAlign = 0;
  // Scroller.
  uint8_t vertical = 0;
  int32_t minPos = 0;
  int32_t maxPos = 0;
  // Animated picture.
  float speed = 0.0f;
  int32_t columns = 1;
  int32_t rows = 1;
  // List box.
  int32_t positionVariableId = -1;
  int32_t startVariableId = -1;
  int32_t endVariableId = -1;
  // Form: its own ID; Enter and Escape of the form and the edit box; a list's double click.
  int32_t formId = -1;
  int32_t enterEventId = -1;
  int32_t escapeEventId = -1;
  int32_t doubleClickEventId = -1;
};

// A form's own block: type ID 3, the rest as any control's.
inline FormControlFields FormBlockFields() {
  FormControlFields form;
  form.typeId = 3;
  return form;
}

// The form and its controls in file order.
struct FormFields {
  FormControlFields form = FormBlockFields();
  std::vector<FormControlFields> controls;
};

// The frame count a control of the type starts with.
int32_t FormDefaultFrames(uint32_t typeId);

// Throws std::invalid_argument for a type ID without a block, a name of 128 bytes or more
// and more than 65535 controls.
std::vector<uint8_t> FormBytes(const FormFields& form);

}  // namespace formats

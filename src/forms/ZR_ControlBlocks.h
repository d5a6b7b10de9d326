// The parameter blocks of the interface's controls, as a form file stores them and as each
// control holds its own: the common control block, then each kind's fields. The block sizes
// and kind names by type ID are here too, so that the form reader and the form writer agree
// on them. References the controls take at run time live beside the block, never in it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kernel/ZR_ObjectBlocks.h"

// Type IDs a form file names its records by.
enum ControlType : std::uint32_t {
  kControlTypeButton = 1,
  kControlTypeControl = 2,
  kControlTypeForm = 3,
  kControlTypeLabel = 5,
  kControlTypeNumberIndic = 9,
  kControlTypeCheckBox = 18,
  kControlTypeScroller = 19,
  kControlTypeEditBox = 20,
  kControlTypeFormTextLabel = 22,
  kControlTypeIndexedLabel = 23,
  kControlTypeAnimPicture = 24,
  kControlTypeStringIndic = 94,
  kControlTypeListBox = 95,
};

inline constexpr std::size_t kControlNameSize = 128;
inline constexpr int kControlEventCount = 4;

// The sprite block (its reserved word is a form's 3D switch), then what every control stores.
struct ControlBlock : SpriteBlock {
  char name[kControlNameSize];              // NUL-terminated
  std::int32_t eventIds[kControlEventCount];  // focus, lose focus, down, click; a form: opened, closed
  std::int32_t soundOwnerId;
  std::int32_t soundEventIds[kControlEventCount];
  std::int32_t enableVariableId;
  std::int32_t visibleVariableId;
  std::int32_t formTextId;  // the text a form publishes while it is active
  std::int32_t hitBox[4];   // x, y, width, height from the control's position
  std::int32_t reserved2[2];
};

struct CheckBoxBlock : ControlBlock {
  std::int32_t valueVariableId;
};

struct ScrollerBlock : ControlBlock {
  std::int32_t valueVariableId;
  std::uint8_t vertical;  // 1: the thumb moves along y
  std::uint8_t reserved3[3];
  std::int32_t minPos;
  std::int32_t maxPos;
  std::int32_t rangePlaceholders[2];  // 0 in the file
  std::int32_t reserved4[2];          // -1
};

struct AnimPictureBlock : ControlBlock {
  float speed;  // frames per millisecond; 0 holds the frame
  std::int32_t columns;
  std::int32_t rows;
  std::uint8_t reserved3[4];  // the first is 255
};

struct LabelBlock : ControlBlock {
  std::int32_t textId;
  std::int32_t fontId;
  std::int32_t disabledFontId;
  std::uint16_t reserved3;
  std::uint8_t reserved4;  // 1
  std::uint8_t background;  // 1 draws the picture behind the text
  std::int32_t hAlign;
  std::int32_t vAlign;
};

struct IndexedLabelBlock : LabelBlock {
  std::int32_t indexVariableId;
};

struct NumberIndicBlock : ControlBlock {
  std::int32_t fontId;
  std::int32_t numberVariableId;
  std::uint8_t digits;  // at least this many digits while zeroPad is set
  std::uint8_t zeroPad;
  std::uint8_t rightAlign;
  std::uint8_t reserved3;
};

struct StringIndicBlock : ControlBlock {
  std::int32_t fontId;
  std::int32_t textVariableId;
  std::int32_t hAlign;
  std::int32_t vAlign;
};

struct EditBoxBlock : ControlBlock {
  std::int32_t textVariableId;
  std::int32_t fontId;
  std::uint8_t reserved3[3];
  std::uint8_t background;
  std::int32_t disabledFontId;
  std::int32_t enterEventId;
  std::int32_t escapeEventId;
};

struct ListBoxBlock : ControlBlock {
  std::int32_t listVariableId;
  std::int32_t fontId;
  std::int32_t reserved3;  // -1
  std::int32_t positionVariableId;
  std::int32_t startVariableId;
  std::int32_t endVariableId;
  std::int32_t doubleClickEventId;
};

struct FormBlock : ControlBlock {
  std::int32_t formId;
  std::uint16_t childCount;  // control records after the block in the file
  std::uint8_t reserved3[2];
  std::int32_t enterEventId;
  std::int32_t escapeEventId;
};

// The blocks derive from one another, which makes offsetof conditionally supported; both
// compilers the build uses support it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(ControlBlock) == 272 && offsetof(ControlBlock, name) == 72 &&
              offsetof(ControlBlock, eventIds) == 200 && offsetof(ControlBlock, soundOwnerId) == 216 &&
              offsetof(ControlBlock, enableVariableId) == 236 && offsetof(ControlBlock, hitBox) == 248);
static_assert(sizeof(CheckBoxBlock) == 276);
static_assert(sizeof(ScrollerBlock) == 304 && offsetof(ScrollerBlock, minPos) == 280);
static_assert(sizeof(AnimPictureBlock) == 288);
static_assert(sizeof(LabelBlock) == 296 && offsetof(LabelBlock, background) == 287);
static_assert(sizeof(IndexedLabelBlock) == 300);
static_assert(sizeof(NumberIndicBlock) == 284 && offsetof(NumberIndicBlock, digits) == 280);
static_assert(sizeof(StringIndicBlock) == 288);
static_assert(sizeof(EditBoxBlock) == 296 && offsetof(EditBoxBlock, background) == 283);
static_assert(sizeof(ListBoxBlock) == 300);
static_assert(sizeof(FormBlock) == 288 && offsetof(FormBlock, childCount) == 276);
#pragma GCC diagnostic pop

// The block size a record of the type ID must have; 0 for a type ID no form holds.
constexpr std::uint32_t ControlBlockSize(std::uint32_t typeId) {
  switch (typeId) {
    case kControlTypeButton:
    case kControlTypeControl:
      return sizeof(ControlBlock);
    case kControlTypeForm:
      return sizeof(FormBlock);
    case kControlTypeLabel:
    case kControlTypeFormTextLabel:
      return sizeof(LabelBlock);
    case kControlTypeNumberIndic:
      return sizeof(NumberIndicBlock);
    case kControlTypeCheckBox:
      return sizeof(CheckBoxBlock);
    case kControlTypeScroller:
      return sizeof(ScrollerBlock);
    case kControlTypeEditBox:
      return sizeof(EditBoxBlock);
    case kControlTypeIndexedLabel:
      return sizeof(IndexedLabelBlock);
    case kControlTypeAnimPicture:
      return sizeof(AnimPictureBlock);
    case kControlTypeStringIndic:
      return sizeof(StringIndicBlock);
    case kControlTypeListBox:
      return sizeof(ListBoxBlock);
    default:
      return 0;
  }
}

// The prefix of the automatic names of the type ID's controls; null for the types that have
// none (the form, the form-text and indexed labels, the animated picture) and unknown ones.
constexpr const char* ControlKindName(std::uint32_t typeId) {
  switch (typeId) {
    case kControlTypeButton:
      return "Button";
    case kControlTypeControl:
      return "Control";
    case kControlTypeLabel:
      return "Label";
    case kControlTypeNumberIndic:
      return "NumberIndic";
    case kControlTypeCheckBox:
      return "CheckBox";
    case kControlTypeScroller:
      return "Scroller";
    case kControlTypeEditBox:
      return "EditBox";
    case kControlTypeStringIndic:
      return "StringIndic";
    case kControlTypeListBox:
      return "ListBox";
    default:
      return nullptr;
  }
}

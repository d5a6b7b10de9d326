/*
 * Reads the text form of a form description into FormFields, one item a line. Read sends the first
 * item to the form and turns later ones into controls through NewControl; both paths end in
 * Control, which takes the position and size and passes each key with its values to Key. Names
 * become IDs through the caller's callback. Errors go through Fail or Checked, so they carry the
 * current line number.
 */
#include "FormText.h"

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <vector>

#include "DescriptionLines.h"
#include "forms/ZR_ControlBlocks.h"
#include "forms/ZR_HandlerServer.h"

namespace formats {

namespace {

// Type keys handed to the name callback to pick the group a name is looked up in. Sounds pass 0
// instead, which allows any group.
constexpr uint32_t kTextureKey = 22;
constexpr uint32_t kFontKey = 3;
constexpr uint32_t kTextKey = 4;
constexpr uint32_t kVariableKey = 13;

// The form has no entry because Read handles its word itself. A kind added here also needs its
// keys allowed in Key.
const std::map<std::string, uint32_t> kKindTypes = {
    {"button", kControlTypeButton},
    {"control", kControlTypeControl},
    {"label", kControlTypeLabel},
    {"numberindic", kControlTypeNumberIndic},
    {"checkbox", kControlTypeCheckBox},
    {"scroller", kControlTypeScroller},
    {"editbox", kControlTypeEditBox},
    {"formtextlabel", kControlTypeFormTextLabel},
    {"indexedlabel", kControlTypeIndexedLabel},
    {"animpicture", kControlTypeAnimPicture},
    {"stringindic", kControlTypeStringIndic},
    {"listbox", kControlTypeListBox},
};

constexpr uint32_t kForm = kControlTypeForm;
constexpr std::initializer_list<uint32_t> kLabels = {kControlTypeLabel, kControlTypeFormTextLabel,
                                                      kControlTypeIndexedLabel};

// Fields and the line count accumulate in the object and are not reset, so one reader serves one
// text.
class FormTextReader : DescriptionLines {
 public:
  FormTextReader(int32_t formId, const FormNameId& idOf) : idOf_(idOf) {
    // Set before any key is read, because Key decides by typeId which keys are allowed.
    form_.form.typeId = kForm;
    form_.form.formId = formId;
  }

  FormFields Read(std::string_view text) {
    bool first = true;
    ForEachItem(text, [this, &first](const Words& item) {
      // True in two cases: the first item is not the form, or a later one is. `first` tells them
      // apart for the message.
      if (first != (item[0] == "form")) Fail(first ? "the first item is the form" : "a second form");
      if (first) {
        Control(item, 1, form_.form);
      } else {
        form_.controls.push_back(NewControl(item));
      }
      first = false;
    });
    // Reached for empty text or text of only blanks and comments; the line named is then the last
    // one read, or 0.
    if (first) Fail("no form");
    return form_;
  }

 private:
  FormControlFields NewControl(const Words& item) {
    const auto kind = kKindTypes.find(item[0]);
    if (kind == kKindTypes.end()) Fail("unknown control kind " + item[0]);
    // Must precede the use of item[1]. Missing numbers after the name are caught in Control.
    if (item.size() < 2) Fail("a control without a name");
    FormControlFields control;
    control.typeId = kind->second;
    // Filled in before the keys are read, so that a "frames" key can replace the default.
    control.frames = FormDefaultFrames(control.typeId);
    // "-" leaves the name empty, which asks for the automatic one.
    if (item[1] != "-") control.name = item[1];
    if (control.name.size() >= kControlNameSize) Fail("a control name of 128 bytes or more");
    // The numbers start at word 2, after kind and name; the form has no name, so Read passes 1.
    Control(item, 2, control);
    return control;
  }

  // X Y WIDTH HEIGHT from `at`, then the keys.
  void Control(const Words& item, size_t at, FormControlFields& c) {
    if (item.size() < at + 4) Fail("expected X Y WIDTH HEIGHT");
    c.position[0] = Float(item[at]);
    c.position[1] = Float(item[at + 1]);
    c.size[0] = Number<int32_t>(item[at + 2]);
    c.size[1] = Number<int32_t>(item[at + 3]);
    bool hit = false;
    // k stands on a key at the start of each round. For a control the first key is word 6; "hit"
    // there takes words 7 to 10, and the next key is word 11. A repeated key overwrites the
    // earlier value.
    for (size_t k = at + 4; k < item.size();) {
      const std::string& key = item[k];
      const size_t arity = Arity(key);
      // Checked before slicing, so the range below stays inside the item and Key can index its
      // values without testing their number.
      if (k + arity >= item.size()) Fail("the key " + key + " takes " + std::to_string(arity) + " values");
      const Words values(item.begin() + static_cast<long>(k) + 1, item.begin() + static_cast<long>(k + arity) + 1);
      hit = hit || key == "hit";
      Key(c, key, values);
      k += arity + 1;
    }
    // Decided after the loop, since "hit" may stand anywhere among the keys. A control of 80 by 20
    // without one gets {0, 0, 80, 20}.
    if (!hit) c.hitBox = {0, 0, c.size[0], c.size[1]};
  }

  // Must agree with Key: a key for which Key reads v[1] has to be listed here, or it would read
  // past its single value. Unknown keys count as 1 and are refused later by Key.
  static size_t Arity(const std::string& key) {
    if (key == "hit") return 4;
    if (key == "align" || key == "range" || key == "grid") return 2;
    return 1;
  }

  // Keys common to the kinds are tested by name alone; the others also test the type. A known key
  // on the wrong kind, such as "digits" on a button, therefore falls through to the final Fail.
  void Key(FormControlFields& c, const std::string& key, const Words& v) {
    const uint32_t type = c.typeId;
    const bool label = Is(type, kLabels);
    if (key == "z") {
      c.position[2] = Float(v[0]);
    } else if (key == "depth") {
      c.size[2] = Number<int32_t>(v[0]);
    } else if (key == "texture") {
      c.textureId = Id(v[0], kTextureKey);
    } else if (key == "frames") {
      c.frames = Number<int32_t>(v[0]);
    } else if (key == "colour") {
      c.colour = Number<uint32_t>(v[0]);
    } else if (key == "hit") {
      for (int i = 0; i < 4; ++i) c.hitBox[i] = Number<int32_t>(v[i]);
    } else if (key == "sound-owner") {
      c.soundOwnerId = Id(v[0], 0);
    } else if (const int sound = Index(key, {"sound-focus", "sound-lose-focus", "sound-down", "sound-click"});
               sound >= 0) {
      // The position in the key list is the slot: "sound-down" is 2. Reordering the list would
      // move the events.
      c.soundEventIds[sound] = Id(v[0], 0);
    } else if (const int event = Index(key, {"focus", "lose-focus", "down", "click"}); event >= 0) {
      c.eventIds[event] = Event(v[0]);
    } else if (key == "enable") {
      c.enableVariableId = Id(v[0], kVariableKey);
    } else if (key == "visible") {
      c.visibleVariableId = Id(v[0], kVariableKey);
    } else if (key == "form-text") {
      c.formTextId = Id(v[0], kTextKey);
    } else if ((key == "opened" || key == "closed") && type == kForm) {
      // These are the slots "focus" and "lose-focus" write, so on a form the later of "opened" and
      // "focus" wins.
      c.eventIds[key == "opened" ? 0 : 1] = Event(v[0]);
    } else if ((key == "enter" || key == "escape") && (type == kForm || type == kControlTypeEditBox)) {
      (key == "enter" ? c.enterEventId : c.escapeEventId) = Event(v[0]);
    } else if (key == "text" && label) {
      c.textId = Id(v[0], kTextKey);
    } else if (key == "font" && (label || Is(type, {kControlTypeNumberIndic, kControlTypeEditBox, kControlTypeStringIndic, kControlTypeListBox}))) {
      c.fontId = Id(v[0], kFontKey);
    } else if (key == "disabled-font" && (label || type == kControlTypeEditBox)) {
      c.disabledFontId = Id(v[0], kFontKey);
    } else if (key == "background" && (label || type == kControlTypeEditBox)) {
      c.background = Flag(v[0]);
    } else if (key == "align" && (label || type == kControlTypeStringIndic)) {
      c.horizontalAlign = Number<int32_t>(v[0]);
      c.verticalAlign = Number<int32_t>(v[1]);
    } else if ((key == "index" && type == kControlTypeIndexedLabel) || (key == "value" && Is(type, {kControlTypeNumberIndic, kControlTypeCheckBox, kControlTypeScroller, kControlTypeEditBox,
                                                          kControlTypeStringIndic, kControlTypeListBox}))) {
      // Both words fill the same field, but an indexed label accepts only "index" and the other
      // kinds only "value".
      c.variableId = Id(v[0], kVariableKey);
    } else if (key == "digits" && type == kControlTypeNumberIndic) {
      c.digits = Number<uint8_t>(v[0]);
    } else if (key == "zero-pad" && type == kControlTypeNumberIndic) {
      c.zeroPad = Flag(v[0]);
    } else if (key == "right" && type == kControlTypeNumberIndic) {
      c.rightAlign = Flag(v[0]);
    } else if (key == "vertical" && type == kControlTypeScroller) {
      c.vertical = Flag(v[0]);
    } else if (key == "range" && type == kControlTypeScroller) {
      c.minPos = Number<int32_t>(v[0]);
      c.maxPos = Number<int32_t>(v[1]);
    } else if (key == "speed" && type == kControlTypeAnimPicture) {
      c.speed = Float(v[0]);
    } else if (key == "grid" && type == kControlTypeAnimPicture) {
      c.columns = Number<int32_t>(v[0]);
      c.rows = Number<int32_t>(v[1]);
    } else if (const int list = Index(key, {"position", "start", "end"}); list >= 0 && type == kControlTypeListBox) {
      // Same order as the key list above, so "end", at 2, reaches endVariableId. Keep the two in
      // step.
      int32_t* ids[] = {&c.positionVariableId, &c.startVariableId, &c.endVariableId};
      *ids[list] = Id(v[0], kVariableKey);
    } else if (key == "double-click" && type == kControlTypeListBox) {
      c.doubleClickEventId = Event(v[0]);
    } else {
      Fail("no key " + key + " for this kind");
    }
  }

  static bool Is(uint32_t type, std::initializer_list<uint32_t> types) {
    for (uint32_t t : types) {
      if (t == type) return true;
    }
    return false;
  }

  // Returns -1 for a key not in the list, so callers test for >= 0 before using the result as a
  // slot.
  static int Index(const std::string& key, std::initializer_list<const char*> keys) {
    int i = 0;
    for (const char* k : keys) {
      if (key == k) return i;
      ++i;
    }
    return -1;
  }

  int32_t Event(const std::string& name) { return Id(name, kEventNameTypeKey); }

  // Checked adds the line number to whatever standard exception the callback throws for a name.
  int32_t Id(const std::string& name, uint32_t typeKey) const {
    return Checked([this, &name, typeKey] { return idOf_(name, typeKey); });
  }

  uint8_t Flag(const std::string& text) {
    const uint8_t value = Number<uint8_t>(text);
    if (value > 1) Fail("expected 0 or 1, not " + text);
    return value;
  }

  // Held by reference, so the callback must outlive the reader.
  const FormNameId& idOf_;
  FormFields form_;
};

}  // namespace

// A fresh reader for each call starts the line count at 0 and carries no fields over; it ends with
// the call, while idOf is still alive.
FormFields ParseFormText(std::string_view text, int32_t formId, const FormNameId& idOf) {
  return FormTextReader(formId, idOf).Read(text);
}

}  // namespace formats

// The readable form of a form file: one item a line, '#' starting a comment. The first item
// is the form itself, each later one a control, in the order the form keeps them:
//
//   form X Y WIDTH HEIGHT [KEY VALUE...]...
//   KIND NAME X Y WIDTH HEIGHT [KEY VALUE...]...
//
// KIND is button, control, label, formtextlabel, indexedlabel, numberindic, checkbox,
// scroller, editbox, animpicture, stringindic or listbox; NAME is the control's name, or "-"
// for the automatic one the form gives it (Button1, Button2, ...). Keys, each followed by
// its values (NAME an entry of the archive or "-"):
//
//   every kind      z F, depth N, texture NAME (a texture record), frames N, colour ARGB,
//                   hit X Y WIDTH HEIGHT (from the position; the whole control when left
//                   out), sound-owner NAME, sound-focus NAME, sound-lose-focus NAME,
//                   sound-down NAME, sound-click NAME, focus EVENT, lose-focus EVENT,
//                   down EVENT, click EVENT, enable VARIABLE, visible VARIABLE, form-text TEXT
//   form            opened EVENT, closed EVENT, enter EVENT, escape EVENT
//   labels          text TEXT, font FONT, disabled-font FONT, background 0|1, align H V,
//                   index VARIABLE (indexedlabel)
//   numberindic     font FONT, value VARIABLE, digits N, zero-pad 0|1, right 0|1
//   checkbox        value VARIABLE
//   scroller        value VARIABLE, vertical 0|1, range MIN MAX
//   editbox         value VARIABLE, font FONT, disabled-font FONT, background 0|1,
//                   enter EVENT, escape EVENT
//   animpicture     speed F (frames per ms), grid COLUMNS ROWS
//   stringindic     value VARIABLE, font FONT, align H V
//   listbox         value VARIABLE, font FONT, position VARIABLE, start VARIABLE,
//                   end VARIABLE, double-click EVENT
//
// EVENT names an event name (type key 9), VARIABLE a named variable (13), TEXT a message
// (4), FONT a font (3).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "FormWriter.h"

namespace formats {

// The ID of a named entry of a group of the type key (0: any group), -1 for "-"; throws
// std::invalid_argument for a name it does not know.
using FormNameId = std::function<int32_t(const std::string& name, uint32_t typeKey)>;

// The form's fields with its own ID; throws std::invalid_argument naming the line for an
// unknown kind or key, a wrong number of words, a number that does not read or a name the
// callback refuses.
FormFields ParseFormText(std::string_view text, int32_t formId, const FormNameId& idOf);

}  // namespace formats

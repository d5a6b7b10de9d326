// The form text: the text resource that the first active form with one publishes when it
// updates, for the form-text labels to show. Published once and never reset afterwards.
#pragma once

#include <cstdint>

#include "platform/win32/window.h"

// The published text's resource ID; -1 while none has been published.
extern std::int32_t GlobalFormTextId;
// Set by a publication; the first form-text label updated after it takes the text and
// clears it.
extern BYTE GlobalFormTextChanged;

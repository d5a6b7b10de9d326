/*
 * Starts with no form text published and no change waiting.
 */
#include "forms/ZR_FormText.h"

#include "Kernel/ZR_ResourceID.h"

std::int32_t GlobalFormTextId = kNoResource;
BYTE GlobalFormTextChanged = 0;

/*
 * Frees the quad that a shadow plane's block owns, leaving its other pointers alone.
 */
#include "Kernel/ZR_AutomatDataLayouts.h"

#include "Kernel/ZR_GameObject.h"

ShadowPlaneData::~ShadowPlaneData() { ReleaseOwnedQuad(quad); }

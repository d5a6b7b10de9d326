/*
 * Defines the shared start-up values, which begin as zero, empty or kNoResource.
 */
#include "Kernel/ZR_StartUpState.h"

BYTE GlobalServersCreated = 0;
std::string GlobalDataLevelPath;
char GlobalStartLevelName[kStartLevelNameSize] = {};
ResourceID GlobalSoundKey = kNoResource;
ResourceID GlobalMainInterfaceId = kNoResource;
ResourceID GlobalCommandLineLevelId = kNoResource;

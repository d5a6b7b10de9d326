/*
 * Expands the shared list once into the name array and once into a lookup per field, so names and
 * fields keep the same order.
 */
#include "Kernel/ZR_WellKnownIds.h"

#include "Kernel/ZR_NameServer.h"

WellKnownIdTable WellKnownIds;

const char* const kWellKnownNames[kWellKnownIdCount] = {
#define ZR_WELL_KNOWN_NAME(field, name) name,
    ZR_WELL_KNOWN_IDS(ZR_WELL_KNOWN_NAME)
#undef ZR_WELL_KNOWN_NAME
};

void ResolveWellKnownIds(const CZR_NameServer& names) {
#define ZR_WELL_KNOWN_RESOLVE(field, name) WellKnownIds.field = names.IdByName(name);
  ZR_WELL_KNOWN_IDS(ZR_WELL_KNOWN_RESOLVE)
#undef ZR_WELL_KNOWN_RESOLVE
}

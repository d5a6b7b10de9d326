// Stand-in while creatures have no behaviour: none takes hits.
#include "automats/AllySeams.h"

void SetCreaturePendingHits(CZR_GameObject*, std::uint16_t) {}

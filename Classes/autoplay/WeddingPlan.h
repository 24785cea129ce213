// The first wedding, as --autoplay plays it: start; the first bride; makeup; her dress-up
// with a dress and one item of each accessory category; cake; card; the church and its
// question; a groom; grooming; his dress-up; then the map marches the couple into the
// church. It ends on the screen after the march, with status 0 when both figures'
// pictures are in the data folder.
#pragma once

#include "autoplay/Plan.h"

namespace autoplay {

Plan weddingPlan();

}  // namespace autoplay

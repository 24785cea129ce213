// Public headers of the i18n module: the player's language and the texts in it.
#pragma once

#include "lace/i18n/Catalogue.h"
#include "lace/i18n/Languages.h"
#include "lace/i18n/MoFile.h"

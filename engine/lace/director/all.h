// Public headers of the director module.
#pragma once

#include "lace/director/Director.h"
#include "lace/director/NotificationCenter.h"
#include "lace/director/Shutdown.h"

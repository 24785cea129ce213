// Public headers of the view module (the concrete views are the hosts' to include).
#pragma once

#include "lace/view/GLView.h"

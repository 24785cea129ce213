// Public headers of the view module.
#pragma once

#include "lace/view/GLView.h"
#include "lace/view/GLViewHeadless.h"
#include "lace/view/GLViewSDL.h"

// The platform module's public headers.
#pragma once

#include "lace/platform/Application.h"
#include "lace/platform/FileUtils.h"
#include "lace/platform/FrameDriver.h"
#include "lace/platform/Image.h"
#include "lace/platform/UserDefault.h"
#include "lace/platform/WindowInput.h"
#include "lace/platform/Worker.h"

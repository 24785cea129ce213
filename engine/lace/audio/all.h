// The audio module's public headers.
#pragma once

#include "lace/audio/AudioBackend.h"
#include "lace/audio/AudioBackendTrace.h"
#include "lace/audio/AudioEngine.h"

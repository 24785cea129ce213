// Public headers of the renderer module.
#pragma once

#include "lace/renderer/GLProgram.h"
#include "lace/renderer/GLProgramCache.h"
#include "lace/renderer/GLProgramState.h"
#include "lace/renderer/GLUtils.h"
#include "lace/renderer/RenderScreen.h"
#include "lace/renderer/Renderer.h"
#include "lace/renderer/Texture2D.h"
#include "lace/renderer/TextureCache.h"

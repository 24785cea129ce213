// Public headers of the scene module.
#pragma once

#include "lace/scene/Layer.h"
#include "lace/scene/LayerColor.h"
#include "lace/scene/Node.h"
#include "lace/scene/NodeDescription.h"
#include "lace/scene/Scene.h"
#include "lace/scene/RenderTexture.h"
#include "lace/scene/Sprite.h"
#include "lace/scene/SpriteFrame.h"
#include "lace/scene/ParticleSystem.h"
#include "lace/scene/ParticleSystemQuad.h"
#include "lace/scene/TextAlignment.h"
#include "lace/scene/ScrollView.h"
#include "lace/scene/ScrollViewDelegate.h"
#include "lace/scene/Label.h"
#include "lace/scene/Grid3D.h"
#include "lace/scene/NodeGrid.h"

// Public headers of the events module.
#pragma once

#include "lace/events/Event.h"
#include "lace/events/EventCustom.h"
#include "lace/events/EventDispatcher.h"
#include "lace/events/EventKeyboard.h"
#include "lace/events/EventListener.h"
#include "lace/events/EventListenerCustom.h"
#include "lace/events/EventListenerKeyboard.h"
#include "lace/events/EventListenerTouchOneByOne.h"
#include "lace/events/EventTouch.h"
#include "lace/events/Touch.h"

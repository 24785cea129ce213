#pragma once

#include "../director/Director.h"

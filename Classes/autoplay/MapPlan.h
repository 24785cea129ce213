// The wedding map's part of a plan.
#pragma once

#include <string>

#include "MapLayer.h"
#include "autoplay/Plan.h"

namespace autoplay {

// Open a house (or the church) once the map shows it and no popup covers the map.
void visitHouse(Plan& plan, const std::string& name, MapLayer::HouseTag house);
// Answer yes to the question the map asks.
void answerYes(Plan& plan, const std::string& name);

}  // namespace autoplay

// The `dump` command's JSON: one object per node, the fields of its describe hook in
// their order, then "children" in drawing order.
#pragma once

#include <string>

namespace lace {
class Node;
class Value;
}  // namespace lace

namespace orvanta {

std::string dumpTree(const lace::Node* root);

// A number as the tree holds it: a float (most fields) in the fewest digits that read
// back as the same float, never rounded; anything wider at full double precision.
std::string dumpNumber(double value);

std::string dumpValue(const lace::Value& value);

}  // namespace orvanta

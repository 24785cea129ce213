/*
 * Stores named values in a vector and searches it linearly by key, which preserves insertion
 * order; because set() overwrites a match, each key occurs at most once.
 */
#include "lace/scene/NodeDescription.h"

#include <algorithm>

namespace lace {

void NodeDescription::set(const std::string& key, Value value) {
    for (auto& f : _fields) {
        if (f.first == key) {
            f.second = std::move(value);
            return;
        }
    }
    _fields.emplace_back(key, std::move(value));
}

void NodeDescription::remove(const std::string& key) {
    std::erase_if(_fields, [&](const Field& f) { return f.first == key; });
}

bool NodeDescription::has(const std::string& key) const {
    return std::any_of(_fields.begin(), _fields.end(),
                       [&](const Field& f) { return f.first == key; });
}

// The reference points into the vector when the key is found, so a later set() or remove() can
// invalidate it.
const Value& NodeDescription::get(const std::string& key) const {
    for (const auto& f : _fields)
        if (f.first == key) return f.second;
    return Value::Null;
}

}  // namespace lace

// The ordered key/value fields a node reports about itself, for the `dump` command.
// Fields keep the order in which they were first set; setting a key again
// replaces its value in place, so a subclass can refine what its base wrote.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lace/base/Value.h"

namespace lace {

class NodeDescription {
public:
    using Field = std::pair<std::string, Value>;

    void set(const std::string& key, Value value);
    void remove(const std::string& key);
    bool has(const std::string& key) const;
    const Value& get(const std::string& key) const;  // Value::Null when absent
    const std::vector<Field>& fields() const { return _fields; }

private:
    std::vector<Field> _fields;
};

}  // namespace lace

/*
 * Reads a Value as the type the caller asks for, converting where it can and falling back to 0,
 * false or empty where it cannot. The conversions branch on getType(), which is the variant's
 * index, so the Type enum and the variant's alternatives must stay in the same order.
 */
#include "lace/base/Value.h"

#include <cstdlib>

namespace lace {

const Value Value::Null;

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
}  // namespace

bool Value::asBool() const {
    switch (getType()) {
        case Type::BOOLEAN: return std::get<bool>(_v);
        case Type::INTEGER: return std::get<long long>(_v) != 0;
        case Type::DOUBLE: return std::get<double>(_v) != 0;
        case Type::STRING: {
            const auto& s = std::get<std::string>(_v);
            // Just these texts are false; "0.0" and "no" count as true.
            return !(s.empty() || s == "0" || s == "false");
        }
        default: return false;
    }
}

int Value::asInt() const {
    switch (getType()) {
        case Type::BOOLEAN: return std::get<bool>(_v) ? 1 : 0;
        case Type::INTEGER: return static_cast<int>(std::get<long long>(_v));
        // Truncates toward zero, so 2.9 gives 2. In the text case below, "12px" gives 12 and "px"
        // gives 0.
        case Type::DOUBLE: return static_cast<int>(std::get<double>(_v));
        case Type::STRING: return std::atoi(std::get<std::string>(_v).c_str());
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (getType()) {
        case Type::BOOLEAN: return std::get<bool>(_v) ? 1 : 0;
        case Type::INTEGER: return static_cast<double>(std::get<long long>(_v));
        case Type::DOUBLE: return std::get<double>(_v);
        case Type::STRING: return std::atof(std::get<std::string>(_v).c_str());
        default: return 0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::BOOLEAN: return std::get<bool>(_v) ? "true" : "false";
        case Type::INTEGER: return std::to_string(std::get<long long>(_v));
        // Prints six decimals: 1.5 gives "1.500000".
        case Type::DOUBLE: return std::to_string(std::get<double>(_v));
        case Type::STRING: return std::get<std::string>(_v);
        default: return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return getType() == Type::VECTOR ? std::get<ValueVector>(_v) : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return getType() == Type::MAP ? std::get<ValueMap>(_v) : kEmptyMap;
}

// Unlike the const overload, this changes the value: a number or a map held here is dropped for an
// empty vector, which the caller can then fill.
ValueVector& Value::asValueVector() {
    if (getType() != Type::VECTOR) _v = ValueVector();
    return std::get<ValueVector>(_v);
}

ValueMap& Value::asValueMap() {
    if (getType() != Type::MAP) _v = ValueMap();
    return std::get<ValueMap>(_v);
}

}  // namespace lace

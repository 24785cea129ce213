// A small dynamic value: what property lists hold and what the game reads from them.
#pragma once

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace lace {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(bool v) : _v(v) {}
    explicit Value(int v) : _v(static_cast<long long>(v)) {}
    explicit Value(long long v) : _v(v) {}
    explicit Value(float v) : _v(static_cast<double>(v)) {}
    explicit Value(double v) : _v(v) {}
    explicit Value(const char* v) : _v(std::string(v)) {}
    explicit Value(std::string v) : _v(std::move(v)) {}
    explicit Value(ValueVector v) : _v(std::move(v)) {}
    explicit Value(ValueMap v) : _v(std::move(v)) {}

    Type getType() const { return static_cast<Type>(_v.index()); }
    bool isNull() const { return getType() == Type::NONE; }

    // Conversions are lenient, as property lists mix "1", 1 and 1.0 for the same key.
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& o) const { return _v == o._v; }

    static const Value Null;

private:
    std::variant<std::monostate, bool, long long, double, std::string, ValueVector, ValueMap> _v;
};

}  // namespace lace

/*
 * Turns a scene tree into JSON text by recursion. dumpTree starts at depth 0, and each node's
 * describe call fills a NodeDescription whose fields go through dumpValue, which recurses into
 * vectors and maps and hands doubles to dumpNumber. The text grows in one string passed down the
 * tree, and no state outlives a call.
 */
#include "runner/Dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "lace/base/Trace.h"
#include "lace/scene/Node.h"

namespace orvanta {

using lace::Value;

std::string dumpNumber(double value) {
    if (!std::isfinite(value)) return "null";
    float f = static_cast<float>(value);
    // A value that changes on the trip through float was never a float: the double 0.1 differs
    // from 0.1f widened, so it keeps its full precision.
    if (static_cast<double>(f) != value) return lace::jsonNumber(value);
    // Whole numbers skip the loop below, where %g at six digits would write 1000000 as 1e+06.
    if (f == std::floor(f) && std::fabs(f) < 1e15f) return lace::jsonNumber(value);
    char buf[32];
    // 0.1f arrives as 0.10000000149..., prints as 0.1 at six digits and reads back equal, so the
    // loop stops there. Nine significant digits identify every float, so buf holds an exact match
    // at the latest then.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

namespace {
std::string quoted(const std::string& s) {
    std::string q = "\"";
    q += lace::jsonEscape(s);
    q += '"';
    return q;
}
}  // namespace

std::string dumpValue(const Value& v) {
    switch (v.getType()) {
        case Value::Type::NONE:
            return "null";
        case Value::Type::BOOLEAN:
            return v.asBool() ? "true" : "false";
        case Value::Type::INTEGER:
            return v.asString();
        case Value::Type::DOUBLE:
            return dumpNumber(v.asDouble());
        case Value::Type::STRING:
            return quoted(v.asString());
        case Value::Type::VECTOR: {
            std::string s = "[";
            for (const auto& e : v.asValueVector()) {
                // A size above 1 means an element already follows the bracket, so the first one
                // gets no comma.
                if (s.size() > 1) s += ", ";
                s += dumpValue(e);
            }
            s += "]";
            return s;
        }
        case Value::Type::MAP: {
            // Sorted, so that the same tree always dumps the same text.
            std::map<std::string, const Value*> sorted;
            for (const auto& [k, e] : v.asValueMap())
                sorted[k] = &e;
            std::string s = "{";
            for (const auto& [k, e] : sorted) {
                if (s.size() > 1) s += ", ";
                s += quoted(k);
                s += ": ";
                s += dumpValue(*e);
            }
            s += "}";
            return s;
        }
    }
    return "null";
}

namespace {

// One node a line, indented by depth, so that two dumps compare line by line.
void dumpNode(const lace::Node* node, int depth, std::string& out) {
    lace::NodeDescription d;
    node->describe(d);
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += "{";
    for (const auto& [key, value] : d.fields()) {
        if (key == "children") continue;  // ours to write
        out += quoted(key);
        out += ": ";
        out += dumpValue(value);
        // The trailing comma is valid because "children" is written after the fields on both
        // paths, even for a leaf.
        out += ", ";
    }
    const auto& children = node->getChildren();
    if (children.empty()) {
        out += "\"children\": []}";
        return;
    }
    out += "\"children\": [\n";
    for (size_t i = 0; i < children.size(); ++i) {
        dumpNode(children[i], depth + 1, out);
        out += i + 1 < children.size() ? ",\n" : "\n";
    }
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += "]}";
}

}  // namespace

std::string dumpTree(const lace::Node* root) {
    if (!root) return "null\n";
    std::string out;
    dumpNode(root, 0, out);
    out += "\n";
    return out;
}

}  // namespace orvanta

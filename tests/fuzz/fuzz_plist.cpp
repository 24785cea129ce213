// Property lists (colour tables, the item catalogue, particle descriptions) through the
// reader every one of them goes through. A refused list is an empty map; an accepted one
// can be walked to its leaves.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "lace/lace.h"

namespace {

size_t walk(const lace::Value& v, int depth) {
    FUZZ_CHECK(depth <= 202);
    size_t n = 1;
    if (v.getType() == lace::Value::Type::MAP) {
        for (const auto& [key, child] : v.asValueMap())
            n += key.size() + walk(child, depth + 1);
    } else if (v.getType() == lace::Value::Type::VECTOR) {
        for (const auto& child : v.asValueVector())
            n += walk(child, depth + 1);
    } else {
        n += v.asString().size();
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    bool ok = false;
    lace::ValueMap map = lace::FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data),
                                                              size, "fuzz", &ok);
    if (!ok) {
        FUZZ_CHECK(map.empty());
        return 0;
    }
    walk(lace::Value(map), 0);
    return 0;
}

// The settings file as a damaged disk or a hand edit may leave it. Whatever reads, the
// file the game then writes reads back as the same settings.
#include <cstdint>
#include <map>
#include <string>

#include "FuzzCheck.h"
#include "lace/lace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    std::map<std::string, bool> values;
    if (!lace::UserDefault::parse(reinterpret_cast<const char*>(data), size, "fuzz", &values))
        return 0;
    std::string text = lace::UserDefault::serialize(values);
    std::map<std::string, bool> again;
    FUZZ_CHECK(lace::UserDefault::parse(text.data(), text.size(), "written", &again));
    FUZZ_CHECK(again == values);
    return 0;
}

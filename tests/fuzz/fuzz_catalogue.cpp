// A compiled catalogue as a broken pack or a hand-made file may hold it. Whatever reads,
// its entries written out again read back as the same entries and header.
#include <cstdint>
#include <map>
#include <string>

#include "FuzzCheck.h"
#include "lace/lace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    std::map<std::string, std::string> entries;
    std::string header, why;
    if (!lace::MoFile::parse(data, size, &entries, &header, &why)) {
        FUZZ_CHECK(!why.empty() && entries.empty());
        return 0;
    }
    const std::string file = lace::MoFile::write(entries, header);
    std::map<std::string, std::string> again;
    std::string againHeader;
    FUZZ_CHECK(lace::MoFile::parse(reinterpret_cast<const unsigned char*>(file.data()),
                                   file.size(), &again, &againHeader, &why));
    FUZZ_CHECK(again == entries);
    FUZZ_CHECK(againHeader == header);
    return 0;
}

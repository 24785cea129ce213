// A compiled message catalogue (the .mo file GNU msgfmt writes), read from memory.
//
// How it works: the file is a header (magic, revision, count, the offsets of two tables),
// a table of original strings and one of translations, each entry a length and an offset
// of a NUL-terminated string. Every offset and length is checked against the file before
// it is read, so a truncated or hostile file is refused with a reason, never read past.
// Both byte orders are read. Entries with a context ("ctxt\x04id") are kept under their
// whole key; of a plural entry the singular form and the first translation count. The
// entry of the empty id is the header (Content-Type and friends), not a translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace lace {

class MoFile {
public:
    // False and why when the bytes are not a catalogue this reader takes: a bad magic or
    // revision, a table or string outside the file, or a header naming a charset other
    // than UTF-8. Empty translations are left out.
    [[nodiscard]] static bool parse(const unsigned char* data, size_t size,
                                    std::map<std::string, std::string>* entries,
                                    std::string* header, std::string* why);
    // A little-endian revision 0 file of the entries (sorted, as msgfmt writes them), with
    // the header as the empty id's translation when it is not empty.
    static std::string write(const std::map<std::string, std::string>& entries,
                             const std::string& header);
    // Files larger than this are refused unread: a catalogue of a game's texts is small.
    static constexpr size_t kMaxSize = 16u << 20;
};

}  // namespace lace

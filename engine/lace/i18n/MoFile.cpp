/*
 * Reads and writes binary message catalogues held in memory. parse() checks the header, then the
 * extent of both tables, then each string as it copies it into the map, and hands back either a
 * full result or an empty one with a reason. write() lays out the same format, so its output can
 * be read back by parse(). Both work byte by byte and do not depend on the byte order of the
 * machine.
 */
#include "lace/i18n/MoFile.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace lace {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;

// Builds the number from single bytes, so p needs no alignment. The bytes de 12 04 95 read as
// 0x950412de, the plain magic.
uint32_t read32(const unsigned char* p, bool swapped) {
    if (swapped)
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

void put32(std::string& s, size_t at, uint32_t v) {
    // Low byte first, over bytes that must already be in the string: it does not grow it.
    for (int k = 0; k < 4; ++k)
        s[at + size_t(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
}

// The charset the header's Content-Type names, lowercased; "" when it names none.
std::string headerCharset(const std::string& header) {
    std::string lower = header;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto at = lower.find("charset=");
    if (at == std::string::npos) return "";
    // Skips the eight characters of "charset="; "charset=UTF-8\n" gives "utf-8".
    at += 8;
    auto end = at;
    while (end < lower.size() && lower[end] != '\n' && lower[end] != ' ' && lower[end] != ';')
        ++end;
    return lower.substr(at, end - at);
}

}  // namespace

bool MoFile::parse(const unsigned char* data, size_t size, std::map<std::string, std::string>* entries,
                   std::string* header, std::string* why) {
    entries->clear();
    header->clear();
    auto refuse = [&](const char* reason) {
        // Entries may have been stored before the fault was found; clearing them leaves the caller
        // no half-read catalogue.
        entries->clear();
        header->clear();
        *why = reason;
        return false;
    };
    if (size > kMaxSize) return refuse("larger than a catalogue can be");
    if (size < 28) return refuse("shorter than the header");
    const uint32_t magic = read32(data, false);
    if (magic != kMagic && magic != kMagicSwapped) return refuse("not a .mo file (bad magic)");
    // The magic was read low byte first, so finding it reversed means the other numbers are stored
    // high byte first.
    const bool swapped = magic == kMagicSwapped;
    // Only the major revision changes the layout; 0 and 1 share the tables read here.
    const uint32_t revision = read32(data + 4, swapped);
    if ((revision >> 16) > 1) return refuse("an unknown major revision");
    // Widened to 64 bits so the sums below cannot wrap: in 32 bits a count of 0x20000000 times 8
    // would be 0 and pass the check.
    const uint64_t count = read32(data + 8, swapped);
    const uint64_t originals = read32(data + 12, swapped);
    const uint64_t translations = read32(data + 16, swapped);
    if (originals + count * 8 > size || translations + count * 8 > size)
        return refuse("a string table outside the file");

    // The string at table entry i, or false when it leaves the file or lacks its NUL.
    auto string = [&](uint64_t table, uint64_t i, std::string_view* out) {
        const unsigned char* e = data + table + i * 8;
        const uint64_t length = read32(e, swapped), offset = read32(e + 4, swapped);
        // The >= leaves room for the NUL after the string, and the test comes first so that the
        // byte is not read outside the file.
        if (offset + length >= size || data[offset + length] != 0) return false;
        *out = std::string_view(reinterpret_cast<const char*>(data + offset), size_t(length));
        return true;
    };
    for (uint64_t i = 0; i < count; ++i) {
        std::string_view id, text;
        if (!string(originals, i, &id)) return refuse("an original string outside the file");
        if (!string(translations, i, &text)) return refuse("a translation outside the file");
        // Plural entries hold their forms NUL-separated: the first of each is the one used.
        id = id.substr(0, id.find('\0'));
        text = text.substr(0, text.find('\0'));
        // The header stands among the strings as an ordinary entry, so it is picked out here and
        // its charset is judged after the loop.
        if (id.empty()) {
            *header = std::string(text);
            continue;
        }
        // An untranslated text gets no entry, so a lookup misses it. Of two entries with one id,
        // the later one stays.
        if (!text.empty()) (*entries)[std::string(id)] = std::string(text);
    }
    const std::string charset = headerCharset(*header);
    if (!charset.empty() && charset != "utf-8" && charset != "utf8")
        return refuse("a charset other than UTF-8");
    why->clear();
    return true;
}

std::string MoFile::write(const std::map<std::string, std::string>& entries,
                          const std::string& header) {
    std::vector<std::pair<std::string, std::string>> all;
    // The empty id sorts before all others, so putting it first keeps the table in the map's
    // order.
    if (!header.empty()) all.emplace_back("", header);
    for (const auto& e : entries)
        all.push_back(e);
    const size_t n = all.size();
    // With two strings the originals' table is at 28, the translations' at 44, and the text starts
    // at 60.
    const size_t originals = 28, translations = originals + n * 8;
    std::string out(translations + n * 8, '\0');
    put32(out, 0, kMagic);
    put32(out, 4, 0);
    put32(out, 8, uint32_t(n));
    put32(out, 12, uint32_t(originals));
    put32(out, 16, uint32_t(translations));
    // No hash table (size 0 at offset 0): readers look entries up by their own means.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            const std::string& s = pass == 0 ? all[i].first : all[i].second;
            const size_t entry = (pass == 0 ? originals : translations) + i * 8;
            put32(out, entry, uint32_t(s.size()));
            // The string is appended next, so the current size is its offset; this has to be
            // written before the append. The length leaves out the NUL.
            put32(out, entry + 4, uint32_t(out.size()));
            out += s;
            out += '\0';
        }
    }
    return out;
}

}  // namespace lace

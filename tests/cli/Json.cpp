/*
 * Parses JSON text by recursive descent into a tree of Json values and looks members up in it.
 * parseJson sets up a Reader on the text; its value() calls itself for nested items, and string()
 * and literal() read the leaves. They share one position, i, which moves forward as text is
 * accepted. A failure goes through fail(), and the false it returns is passed straight up, so
 * parsing stops at the first problem.
 */
#include "Json.h"

#include <cstdlib>

namespace clitest {

bool Json::has(const std::string& key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return true;
    return false;
}

const Json& Json::operator[](const std::string& key) const {
    // Static, so the reference stays valid after the call. It also lets lookups chain: a missing
    // key gives empty text, number 0 and no fields, and indexing that again gives kNull once more.
    static const Json kNull;
    // Fields are searched in written order, so with a duplicate key the first one wins.
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return kNull;
}

// Keeps written order and duplicates, so comparing the result with a list also checks the order of
// the members.
std::vector<std::string> Json::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : fields)
        out.push_back(k);
    return out;
}

namespace {

struct Reader {
    // A reference, not a copy: the text must outlive the Reader.
    const std::string& s;
    size_t i = 0;
    std::string error;

    void blanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
            ++i;
    }
    bool fail(const std::string& why) {
        // Later calls leave the first message alone; the offset is where reading stood at that
        // moment.
        if (error.empty()) error = why + " at offset " + std::to_string(i);
        return false;
    }
    bool literal(const char* word) {
        std::string w = word;
        // compare() stops at the end of the text, so a cut-off "tru" is a mismatch, not a read
        // past the end. It needs i within the text, which value() has already checked.
        if (s.compare(i, w.size(), w) != 0) return fail("expected " + w);
        i += w.size();
        return true;
    }
    // Appends to out, so the caller passes an empty string. On success i stands just past the
    // closing quote.
    bool string(std::string& out) {
        if (i >= s.size() || s[i] != '"') return fail("expected a string");
        ++i;
        while (i < s.size() && s[i] != '"') {
            char c = s[i++];
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i >= s.size()) return fail("unfinished escape");
            char e = s[i++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (i + 4 > s.size()) return fail("short \\u escape");
                    long code = std::strtol(s.substr(i, 4).c_str(), nullptr, 16);
                    i += 4;
                    if (code < 0x80)
                        out += static_cast<char>(code);
                    else
                        out += '?';
                    break;
                }
                default:
                    return fail("bad escape");
            }
        }
        // The loop ends at a closing quote or at the end of the text; this tells the two apart.
        if (i >= s.size()) return fail("unfinished string");
        ++i;
        return true;
    }
    // Fills v by appending, so v must be fresh. Blanks before the value are skipped here; those
    // after it are left to the caller.
    bool value(Json& v) {
        blanks();
        if (i >= s.size()) return fail("unexpected end");
        char c = s[i];
        if (c == '{') {
            v.type = Json::Type::OBJECT;
            ++i;
            blanks();
            // The empty object is accepted only here, before the loop. After a comma a key must
            // follow, so {"a":1,} fails with "expected a string".
            if (i < s.size() && s[i] == '}') return ++i, true;
            while (true) {
                blanks();
                std::string key;
                if (!string(key)) return false;
                blanks();
                if (i >= s.size() || s[i] != ':') return fail("expected ':'");
                ++i;
                Json item;
                if (!value(item)) return false;
                v.fields.emplace_back(key, std::move(item));
                blanks();
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == '}') return ++i, true;
                return fail("expected ',' or '}'");
            }
        }
        if (c == '[') {
            v.type = Json::Type::ARRAY;
            ++i;
            blanks();
            if (i < s.size() && s[i] == ']') return ++i, true;
            while (true) {
                Json item;
                // In [1,] the second round meets the bracket, which starts no value, and fails
                // with "expected a value".
                if (!value(item)) return false;
                v.items.push_back(std::move(item));
                blanks();
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == ']') return ++i, true;
                return fail("expected ',' or ']'");
            }
        }
        if (c == '"') {
            v.type = Json::Type::STRING;
            return string(v.text);
        }
        if (c == 't') return v.type = Json::Type::BOOL, v.boolean = true, literal("true");
        if (c == 'f') return v.type = Json::Type::BOOL, v.boolean = false, literal("false");
        if (c == 'n') return v.type = Json::Type::NUL, literal("null");
        // A number as JSON spells it: no leading '+', no bare '.', no nan.
        size_t start = i;
        if (s[i] == '-') ++i;
        // Any character that starts no other kind of value ends up here too.
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return fail("expected a value");
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' ||
                                s[i] == 'E' || s[i] == '+' || s[i] == '-'))
            ++i;
        char* end = nullptr;
        std::string num = s.substr(start, i - start);
        v.type = Json::Type::NUMBER;
        v.number = std::strtod(num.c_str(), &end);
        // The loop above gathers number characters in any order and strtod judges them: for 1-2 it
        // stops after the 1, short of the end, so the whole is refused.
        if (end != num.c_str() + num.size()) return fail("bad number " + num);
        return true;
    }
};

}  // namespace

bool parseJson(const std::string& text, Json& out, std::string* error) {
    Reader r{text, 0, {}};
    // Clears what an earlier parse left, since value() appends. After a failure out may hold the
    // part read so far.
    out = Json();
    bool ok = r.value(out);
    if (ok) {
        r.blanks();
        // For "{} x" the value ends at 2, the blank moves i to 3, and the x is reported at offset
        // 3.
        if (r.i != text.size()) ok = r.fail("text after the value");
    }
    if (!ok && error) *error = r.error;
    return ok;
}

}  // namespace clitest

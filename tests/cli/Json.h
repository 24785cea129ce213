// Just enough JSON reading to check what the program writes (dumps, trace rows).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace clitest {

struct Json {
    enum class Type { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT } type = Type::NUL;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> fields;  // in written order

    bool has(const std::string& key) const;
    const Json& operator[](const std::string& key) const;  // a NUL value when absent
    std::vector<std::string> keys() const;
};

// False (and *error) when text is not one complete JSON value.
bool parseJson(const std::string& text, Json& out, std::string* error = nullptr);

}  // namespace clitest

#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace pluconv::test {

// A readable description as a test name: letters and digits, "_" between words.
inline std::string CaseName(std::string_view what) {
    std::string name;
    for (const char c : what) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

// Names each case of a parameterised test after its `what`.
struct NamedByWhat {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& c) const {
        return CaseName(c.param.what);
    }
};

}  // namespace pluconv::test

#pragma once

#include <string>

namespace pluconv::test {

// The whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Bytes from a readable hex dump such as "02 D4 00"; white space is ignored.
std::string FromHex(const std::string& hex);
// Bytes as "02 d4 00 ...", for readable test failures.
std::string ToHex(const std::string& bytes);

}  // namespace pluconv::test

#pragma once

#include <string>
#include <string_view>

namespace pluconv::cli {

// UTF-8 text on standard error or standard output. A Windows console shows
// it as the characters it is, whatever the console's code page.
void WriteError(std::string_view utf8);
// False once standard output failed, which standard_output.h tells of.
bool WriteOutput(std::string_view utf8);
// Bytes as they stand, without a text stream's line-end translation.
bool WriteOutputBytes(std::string_view bytes);

// Whether standard output is a terminal, which binary data would only garble.
bool StandardOutputIsTerminal();

// Standard error is a terminal (a console on Windows), where a person reads it.
bool ErrorIsTerminal();

// The library's message (Windows-1251) on standard error.
void ShowMessageOnConsole(void* context, std::string_view text);

// The name a message uses for a path: "-" is a standard stream, and an
// empty path shows as ''.
std::string DisplayName(const std::string& path, bool isInput);

}  // namespace pluconv::cli

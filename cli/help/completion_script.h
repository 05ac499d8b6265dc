#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

// Shell completion written from the tool's own option definitions, so that
// it offers what each sub-command takes and nothing that it rejects.
namespace pluconv::cli {

// The script for SHELL (bash, zsh or fish), none for another shell.
std::optional<std::string> CompletionScript(const CLI::App& app, std::string_view shell);

// The shells CompletionScript writes for.
constexpr const char* kCompletionShells = "bash|zsh|fish";

}  // namespace pluconv::cli

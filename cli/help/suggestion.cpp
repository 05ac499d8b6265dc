/*
 * Finds the first option on a command line that a sub-command does not know, and the likely name
 * behind a mistyped word. The scan uses the CLI11 definitions to step over option values, so that
 * a value starting with a dash is not taken for an option. The suggestion compares the word with
 * each candidate by edit distance and gives an answer only when the best one is near and unique.
 */
#include "help/suggestion.h"

#include <algorithm>
#include <cstddef>

namespace pluconv::cli {
namespace {

constexpr std::size_t kMostSlips = 2;

// Edits from A to B, a swap of neighbours counting as one.
std::size_t SlipsBetween(std::string_view a, std::string_view b) {
    // d[i][j] is the number of slips between the first i letters of A and the first j of B. The
    // first row and column stand for an empty side, where each letter is one slip.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // The last two letters are swapped: for "ab" and "ba" the plain edits give 2, and
            // d[0][0] + 1 lowers that to 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// NAME keeps its dashes: two select the long names, one the short names. The comparison is exact.
const CLI::Option* OptionNamed(const CLI::App& command, const std::string& name) {
    for (const CLI::Option* option : command.get_options()) {
        const auto& names = name.starts_with("--") ? option->get_lnames() : option->get_snames();
        const std::string bare = name.substr(name.starts_with("--") ? 2 : 1);
        if (std::find(names.begin(), names.end(), bare) != names.end()) return option;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> ClosestName(std::string_view word,
                                       std::span<const std::string> candidates) {
    std::optional<std::string> best;
    // One above the limit, so only a candidate within two slips can become the best. A candidate
    // at exactly three merely sets the tie, which a closer one clears again.
    std::size_t bestSlips = kMostSlips + 1;
    bool tied = false;
    for (const std::string& candidate : candidates) {
        const std::size_t slips = SlipsBetween(word, candidate);
        if (slips < bestSlips) {
            best = candidate;
            bestSlips = slips;
            tied = false;
        } else if (slips == bestSlips) {
            tied = true;
        }
    }
    // A word of two letters is two slips from any other.
    if (tied || bestSlips >= word.size()) return std::nullopt;
    return best;
}

std::optional<std::string> FirstUnknownOption(const CLI::App& command,
                                              std::span<const std::string> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--") break;
        if (word.size() < 2 || word[0] != '-') continue;  // a file, or "-"
        if (word.starts_with("--")) {
            // In "--name=value" only the part before the sign is looked up, and the value uses up
            // no further word. Without the sign, as many words are skipped as the option can take
            // at most.
            const std::size_t equals = word.find('=');
            const std::string name = word.substr(0, equals);
            const CLI::Option* option = OptionNamed(command, name);
            if (!option) return name;
            if (equals == std::string::npos)
                i += static_cast<std::size_t>(option->get_items_expected_max());
            continue;
        }
        // "-qf", or "-tVALUE" for a short option that takes a value.
        for (std::size_t at = 1; at < word.size(); ++at) {
            const std::string name = std::string("-") + word[at];
            const CLI::Option* option = OptionNamed(command, name);
            if (!option) return name;
            // The rest of the word is this option's value. In "-qt" with a flag q and a t that
            // takes a value, nothing is left after t, so the next word is skipped instead.
            if (option->get_items_expected_max() > 0) {
                if (at + 1 == word.size()) ++i;
                break;
            }
        }
    }
    return std::nullopt;
}

// No group is checked, so hidden options are listed too.
std::vector<std::string> OptionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
    return names;
}

}  // namespace pluconv::cli

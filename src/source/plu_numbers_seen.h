#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pluconv {

// The PLU numbers below 1,000,000 that a file has given so far, one bit
// each. The bitmap is never zeroed whole: each 4 KiB page of it is cleared
// when a number in it is first marked, so a shop's file touches a page or
// two, and forgetting every number costs nothing.
class PluNumbersSeen {
public:
    // Marks the number seen; true when it was already.
    bool Mark(std::int32_t pluno) {
        if (!Tracked(pluno)) return false;
        std::uint64_t& word = Word(pluno);
        const std::uint64_t bit = Bit(pluno);
        const bool seen = (word & bit) != 0;
        word |= bit;
        return seen;
    }

    void Forget(std::int32_t pluno) {
        if (Tracked(pluno)) Word(pluno) &= ~Bit(pluno);
    }
    void ForgetAll() { clearedPages_ = 0; }

private:
    static constexpr std::int32_t kTracked = 1'000'000;
    static constexpr std::size_t kWordsPerPage = 4096 / sizeof(std::uint64_t);
    static constexpr std::size_t kPages = (kTracked / 64 + kWordsPerPage) / kWordsPerPage;
    static_assert(kPages <= 32, "one bit of clearedPages_ a page");

    static bool Tracked(std::int32_t pluno) { return pluno >= 0 && pluno < kTracked; }
    static std::uint64_t Bit(std::int32_t pluno) { return std::uint64_t{1} << (pluno % 64); }

    std::uint64_t& Word(std::int32_t pluno) {
        const auto index = static_cast<std::size_t>(pluno) / 64;
        const std::size_t page = index / kWordsPerPage;
        if ((clearedPages_ >> page & 1) == 0) {
            if (!words_) words_.reset(new std::uint64_t[kPages * kWordsPerPage]);
            std::fill_n(words_.get() + page * kWordsPerPage, kWordsPerPage, 0);
            clearedPages_ |= std::uint32_t{1} << page;
        }
        return words_[index];
    }

    std::unique_ptr<std::uint64_t[]> words_;  // allocated at the first mark, unzeroed
    std::uint32_t clearedPages_ = 0;
};

}  // namespace pluconv

#pragma once

#include <string>

// The source lines that tests of every conversion share, and the type-0
// scale text they convert to, typed out once.
namespace pluconv::test {

// Only the numbers a plain article needs: pluno 12, item code 42, price 9.99.
inline const std::string kApplesLine = "12,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples";
// Every field filled, each with a value of its own.
inline const std::string kPearsLine = "7,123,45,1.25,3,12,1,5,6,250,1,1,1,Pears";

// kPearsLine as type-0 scale text: its 207 and 208 lines.
inline const std::string kPears207 =
    "0002070000000101"
    "000007"
    "0000000000123"
    "Pears" +
    std::string(23, ' ') +
    " "
    "00000125"
    "1"
    "03"
    "0000"
    "00000000250"
    "0045"
    "0023"
    "006"
    "005"
    "012";
inline const std::string kPears208 =
    "0002080000000101"
    "000007" +
    std::string(25, '0');

// An article of type-0 scale text to read back: pluno 12, price 999,
// field10 2500, flags bits 0 and 5, the text Apples.
inline const std::string kApples207 =
    "0002070000000101"
    "000012"
    "0000000000000"
    "Apples" +
    std::string(22, ' ') +
    " "
    "00000999"
    "0"
    "00"
    "0000"
    "00000002500"
    "0000"
    "0021"
    "000"
    "000"
    "000";
inline const std::string kApples208 =
    "0002080000000101"
    "000012" +
    std::string(25, '0');
inline const std::string kApplesPair = kApples207 + "\r\n" + kApples208 + "\r\n";

}  // namespace pluconv::test

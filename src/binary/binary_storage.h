#pragma once

#include "article/field_storage.h"
#include "binary/plu_record_layout.h"

namespace pluconv {

// How a 68-byte PLU record holds each field of a source line.
constexpr StorageLayout kBinaryStorage = {{{{Storage::kInt32},
                                            Digits(plu_field::kItemCode.size),
                                            {Storage::kBits16},
                                            {Storage::kInt32},
                                            {Storage::kBits8},
                                            {Storage::kBits16},
                                            {Storage::kBits8},
                                            {Storage::kBits16},
                                            {Storage::kBits16},
                                            {Storage::kInt32},
                                            {Storage::kLowBit},
                                            {Storage::kLowBit},
                                            {Storage::kLowBit}}},
                                          28};

}  // namespace pluconv

#pragma once

#include <span>

#include "article/plu_fields.h"
#include "base/fixed_width.h"

namespace pluconv {

// The item code of an article: from its digits where the scan kept them.
inline void PutItemCode(std::span<char> field, const PluFields& fields) {
    if (!fields.itemCodeDigits.empty() && fields.itemCodeDigits.size() <= field.size())
        PutDigits(field, fields.itemCodeDigits);
    else
        PutNumber(field, fields.itemCode);
}

}  // namespace pluconv

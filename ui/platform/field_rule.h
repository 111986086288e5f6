#pragma once

#include <cstddef>
#include <string_view>

#include "ui/platform/controls.h"

// What an edit field takes from its user, typed or pasted, on every backend: a number field
// digits only, and no field more characters than its limit. Text the program sets is not
// checked.
namespace kestravin::platform {

/// How many of the characters the user typed or pasted a field made from `field` keeps:
/// `inserted`, one byte a character, at the caret (over the selection) changes its text of
/// `before` characters into one of `result`. -1 refuses them all: a non-digit for a number
/// field, or nothing of them fits. No field grows past `field.maxChars` characters (0: no
/// limit) or past its length before, so what does not fit is cut off the inserted text's end.
int fieldKeeps(const EditSpec& field, std::string_view inserted, std::size_t before,
               std::size_t result);

}  // namespace kestravin::platform

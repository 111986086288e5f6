#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/platform/controls.h"

// What an edit field takes from its user, typed or pasted, on every backend: a number field
// digits only, after a leading minus sign where its values may be negative, and no field more
// characters than its limit. Text the program sets is not checked.
namespace kestravin::platform {

/// How many of the characters the user typed or pasted a field made from `field` keeps:
/// `inserted`, one byte a character, replaces the `removed` characters at `at` of the field's
/// text `before`. -1 refuses them all: a non-digit for a number field (but for one leading
/// '-' where field.minus allows it), or nothing of them fits. No field grows past
/// `field.maxChars` characters (0: no limit) or past its length before, so what does not fit
/// is cut off the inserted text's end.
int fieldKeeps(const EditDesc& field, std::string_view before, std::size_t at, std::size_t removed,
               std::string_view inserted);

/// The note a field shows when it refuses characters that are not single bytes, naming them:
/// "Not taken: U+20AC (the fields take single-byte characters only)".
std::string refusedCharactersNote(std::u32string_view characters);

}  // namespace kestravin::platform

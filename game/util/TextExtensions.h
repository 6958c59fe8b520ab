#pragma once
// Questions about how a UI text is laid out.
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace TextExtensions {

// Lays the text's current string out with its own generation settings for its rectangle and
// stores every generated line in `lines` (the characters from the line's start to the next
// line's start, trimmed of white space), logging "第N行: 'line'" for each, N from 1. True when
// the text takes more than one line. A truncating rectangle generates only the lines it shows;
// the last of them then runs to the end of the string.
bool CheckTextLines(const engine::ui::Text& text, std::vector<std::string>& lines);

}  // namespace TextExtensions

// Letter-case folding for section and entry names, which match without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace lang {

// Simple one-to-one folding of ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic, Armenian and the
// full-width Latin letters; other characters stay as they are. Input and output are valid UTF-8.
std::string FoldCase(std::string_view utf8);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

} // namespace lang

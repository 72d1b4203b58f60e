// The rules by which stored language-file values become texts and texts become stored values.
#pragma once

#include <string>
#include <string_view>

namespace lang {

// The four characters that stand for a line break in captions, hints and looked-up strings.
inline constexpr std::string_view LineBreakToken = "/r/n";

// Removes every character with a code of 32 or below from both ends.
std::string_view TrimControls(std::string_view text);

// A value that begins with a double quote and has a later one with at least one character between
// gives what lies between the first character and the last double quote (inner quotes stay, text
// after the last quote is dropped); every other value is the text itself, so "" stays two quotes.
std::string Dequote(std::string_view stored);

// Main-menu values: a quoted value with doubled quotes standing for one gives the text between the
// quotes, and text after the closing quote is dropped. A value that does not begin with a quote, or
// whose quote never closes, is the text itself.
std::string DequoteMainMenu(std::string_view stored);

// The stored form of a text: the text between double quotes.
std::string Quoted(std::string_view text);

// Every LineBreakToken becomes lineBreak.
std::string ExpandLineBreaks(std::string_view stored, std::string_view lineBreak = "\r\n");

// Every line break (CR LF, a lone CR or a lone LF) becomes LineBreakToken, so that a value never
// spans two lines of the file.
std::string CollapseLineBreaks(std::string_view text);

} // namespace lang

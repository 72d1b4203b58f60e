// Quoting, dequoting and the line-break token of language-file values.
#include "lang/lang_values.h"

namespace lang {

// The result is a view into the caller's buffer and is valid only as long as that is. Text made up
// of blanks alone gives an empty view.
std::string_view TrimControls(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Without the cast, bytes of 128 and above would be negative where char is signed, and the
    // ends of UTF-8 letters would be cut off.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

std::string Dequote(std::string_view stored)
{
    if (stored.empty() || stored.front() != '"') return std::string(stored);
    // The first character is a quote, so rfind finds at least that one. For "a"b"c the last quote
    // is at 4, and the three characters from 1 on give a"b.
    const std::size_t last = stored.rfind('"');
    if (last < 2) // no later quote, or nothing between the two
        return std::string(stored);
    return std::string(stored.substr(1, last - 1));
}

// Unlike Dequote, this stops at the first quote that is not doubled, and "" gives an empty text.
// For example, "a""b"c gives a"b.
std::string DequoteMainMenu(std::string_view stored)
{
    if (stored.empty() || stored.front() != '"') return std::string(stored);
    std::string text;
    for (std::size_t i = 1; i < stored.size(); ++i) {
        if (stored[i] != '"') {
            text.push_back(stored[i]);
        } else if (i + 1 < stored.size() && stored[i + 1] == '"') {
            text.push_back('"');
            ++i;
        } else {
            return text;
        }
    }
    return std::string(stored); // the quote never closes
}

// Inner quotes are not doubled. Dequote still restores any non-empty text, because it looks for
// the last quote.
std::string Quoted(std::string_view text)
{
    std::string stored;
    stored.reserve(text.size() + 2);
    stored.push_back('"');
    stored.append(text);
    stored.push_back('"');
    return stored;
}

std::string ExpandLineBreaks(std::string_view stored, std::string_view lineBreak)
{
    std::string text;
    text.reserve(stored.size());
    for (std::size_t pos = 0;;) {
        const std::size_t hit = stored.find(LineBreakToken, pos);
        if (hit == std::string_view::npos) {
            text.append(stored.substr(pos));
            return text;
        }
        text.append(stored.substr(pos, hit - pos));
        text.append(lineBreak);
        // The search resumes behind the token, so inserted line breaks are not searched again.
        pos = hit + LineBreakToken.size();
    }
}

std::string CollapseLineBreaks(std::string_view text)
{
    std::string stored;
    stored.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            stored.append(LineBreakToken);
            // Skipping the LF makes CR LF one token; LF followed by CR gives two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            stored.append(LineBreakToken);
        } else {
            stored.push_back(text[i]);
        }
    }
    return stored;
}

} // namespace lang

#include "platform/locale_separators.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace platform {
namespace {

// nl_langinfo answers in the locale's own character set; the program's texts are UTF-8.
std::string ToUtf8(const char* text, const char* codeset)
{
    if (text == nullptr) return {};
    const std::string bytes(text);
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return bytes;
    if (std::strcmp(codeset, "UTF-8") == 0) return text_codec::IsValidUtf8(bytes) ? bytes : std::string();
    iconv_t converter = ::iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = ::iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    ::iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) return {};
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

LocaleSeparators ReadLocaleSeparators()
{
    // The separators are bytes in the character set of the numeric locale, which may differ from the
    // one of LC_CTYPE (LC_NUMERIC=fr_CH.UTF-8 under LC_CTYPE=C), so ask that locale for its set.
    const char* numericName = std::setlocale(LC_NUMERIC, nullptr);
    const locale_t numeric = ::newlocale(LC_CTYPE_MASK, numericName ? numericName : "C", locale_t{});
    const char* codeset = numeric ? ::nl_langinfo_l(CODESET, numeric) : ::nl_langinfo(CODESET);
    if (codeset == nullptr) codeset = "ANSI_X3.4-1968";
    std::string decimal = ToUtf8(::nl_langinfo(RADIXCHAR), codeset);
    std::string thousands = ToUtf8(::nl_langinfo(THOUSEP), codeset);
    if (numeric) ::freelocale(numeric);
    if (decimal.empty()) decimal.push_back('.');
    return LocaleSeparators{std::move(decimal), std::move(thousands)};
}

} // namespace platform

// Any bytes as a language file, in each encoding the reader tells by its byte order mark: decoding
// gives valid UTF-8, the file saved and read again holds the same sections and lines, a written
// entry reads back, and the header reader reads the same file on disk.
#include "fuzz_scratch.h"

#include "lang/lang_file.h"
#include "lang/lang_values.h"
#include "lang/text_encoding.h"
#include "platform/profile_file.h"
#include "platform/text_codec.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

namespace {

struct Prefix
{
    std::string_view bytes;
    lang::TextEncoding encoding;
};

// The first byte picks a byte order mark to put before the rest, or none, so every decoder sees
// every kind of body.
constexpr Prefix Prefixes[] = {{"\xFF\xFE", lang::TextEncoding::Utf16Le},
                               {"\xFE\xFF", lang::TextEncoding::Utf16Be},
                               {"\xEF\xBB\xBF", lang::TextEncoding::Utf8},
                               {"", lang::TextEncoding::Ansi}};

std::string SimpleName(FuzzedDataProvider& input)
{
    std::string name = "e";
    for (char c : input.ConsumeRandomLengthString(16))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_')
            name += c;
    return name;
}

void ExpectSameContents(const lang::LangFile& a, const lang::LangFile& b)
{
    if (a.sectionNames() != b.sectionNames()) fuzz::Fail("the sections changed on saving");
    for (const std::string& section : a.sectionNames())
        if (a.sectionLines(section) != b.sectionLines(section))
            fuzz::Fail("the lines of section " + section + " changed on saving");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::size_t choice = input.ConsumeIntegralInRange<std::size_t>(0, std::size(Prefixes));
    const std::string section = SimpleName(input);
    const std::string name = SimpleName(input);
    const std::string rawValue = input.ConsumeRandomLengthString(48);
    const std::string body = input.ConsumeRemainingBytesAsString();
    const std::string bytes =
        choice < std::size(Prefixes) ? std::string(Prefixes[choice].bytes) + body : body;

    const lang::DecodedText decoded = lang::DecodeText(bytes);
    if (!platform::text_codec::IsValidUtf8(decoded.utf8)) fuzz::Fail("decoding gave invalid UTF-8");
    if (choice < std::size(Prefixes) - 1 && decoded.encoding != Prefixes[choice].encoding)
        fuzz::Fail("the byte order mark did not decide the encoding");

    lang::LangFile file = lang::LangFile::FromBytes(bytes);
    const lang::LangFile reread = lang::LangFile::FromBytes(file.toBytes());
    if (reread.encoding() != lang::TextEncoding::Utf16Le) fuzz::Fail("a saved file is not UTF-16LE");
    ExpectSameContents(file, reread);
    for (const std::string& sectionName : file.sectionNames())
        (void)file.readEntry(sectionName, name, "");

    // A value with line breaks inside keeps to one line as the line-break token.
    const std::string value(lang::TrimControls(lang::DecodeText(rawValue).utf8));
    file.writeEntry(section, name, value);
    const std::string stored = file.readEntry(section, name, "\x01missing");
    if (stored != lang::CollapseLineBreaks(value)) fuzz::Fail("a written entry does not read back");
    const lang::LangFile written = lang::LangFile::FromBytes(file.toBytes());
    if (written.readEntry(section, name, "\x01missing") != lang::TrimControls(stored))
        fuzz::Fail("a written entry does not read back after saving");
    ExpectSameContents(file, written);

    // The header reader keeps an unpaired surrogate of a UTF-16LE file in its three-byte form, so
    // that a write gives back the same file; every other file's text comes out as valid UTF-8.
    const auto onDisk = fuzz::ScratchFile("language.lan");
    fuzz::WriteBytes(onDisk, bytes);
    const bool wide = bytes.starts_with("\xFF\xFE");
    auto expectText = [&](const std::string& text) {
        if (!wide && !platform::text_codec::IsValidUtf8(text))
            fuzz::Fail("the header reader gave invalid UTF-8");
    };
    for (const std::string& key : platform::GetProfileSectionKeysW(onDisk, section))
        expectText(key);
    expectText(platform::GetProfileStringW(onDisk, section, name, ""));
    expectText(platform::GetProfileStringW(onDisk, "Language", "Language", ""));
    return 0;
}

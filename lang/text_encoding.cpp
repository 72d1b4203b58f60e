// Decoding of language-file bytes: which codec the byte order mark picks.
#include "lang/text_encoding.h"

#include "platform/text_codec.h"

namespace lang {

namespace codecs = platform::text_codec;

// The marks differ from their first byte on, so at most one branch can match, and each cuts its
// mark off before decoding. FF FE 41 00 becomes "A".
DecodedText DecodeText(std::string_view bytes)
{
    using codecs::ByteOrder, codecs::LoneSurrogates;
    if (bytes.starts_with(codecs::Utf16LeMark))
        return {codecs::Utf16ToUtf8(bytes.substr(codecs::Utf16LeMark.size()), ByteOrder::LittleEndian,
                                    LoneSurrogates::Replace),
                TextEncoding::Utf16Le};
    if (bytes.starts_with(codecs::Utf16BeMark))
        return {codecs::Utf16ToUtf8(bytes.substr(codecs::Utf16BeMark.size()), ByteOrder::BigEndian,
                                    LoneSurrogates::Replace),
                TextEncoding::Utf16Be};
    if (bytes.starts_with(codecs::Utf8Mark))
        return {codecs::ToValidUtf8(bytes.substr(codecs::Utf8Mark.size())), TextEncoding::Utf8};
    // Empty input and UTF-16 without a mark also end here. The encoding is reported as Ansi even
    // when the bytes were valid UTF-8.
    return {codecs::AnsiToUtf8(bytes), TextEncoding::Ansi};
}

} // namespace lang

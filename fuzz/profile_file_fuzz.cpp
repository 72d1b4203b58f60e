// Any bytes as a profile file: reading never fails, a written key reads back, and no other key's
// value changes, in memory, after a save and reload of the bytes, and through the file functions;
// keys put in one pass give what puts in turn give.
#include "fuzz_scratch.h"

#include "platform/profile_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '[' || c == ']';
}

// A name as the program passes them: starts with a letter or digit, so it never opens a section
// line or a comment, and holds no blank, "=" or line end.
std::string TakeName(FuzzedDataProvider& input)
{
    std::string name = input.ConsumeRandomLengthString(24);
    std::string kept = "n";
    for (char c : name)
        if (IsNameCharacter(c)) kept += c;
    return kept;
}

// A value that reads back as written: no line end or NUL, no blank at either end and no pair of
// enclosing quotes. A UTF-16 file stores text, so its values stay ASCII.
std::string TakeValue(FuzzedDataProvider& input, bool asciiOnly)
{
    std::string value = input.ConsumeRandomLengthString(64);
    std::string kept;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\0' || byte == '\r' || byte == '\n') continue;
        if (asciiOnly && byte >= 0x80) continue;
        kept += c;
    }
    while (!kept.empty() && (kept.front() == ' ' || kept.front() == '\t'))
        kept.erase(0, 1);
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t'))
        kept.pop_back();
    if (kept.size() >= 2 && kept.front() == kept.back() && (kept.front() == '"' || kept.front() == '\''))
        kept += 'x';
    return kept;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

using Entry = std::pair<std::string, std::string>; // section, key
using Snapshot = std::vector<std::pair<Entry, std::optional<std::string>>>;

// The value of every key of every section, as a read gives it.
Snapshot TakeSnapshot(const platform::ProfileDocument& document)
{
    Snapshot snapshot;
    for (const std::string& section : document.sections())
        for (const std::string& key : document.keys(section))
            snapshot.push_back({{section, key}, document.find(section, key)});
    return snapshot;
}

void ExpectOthersKept(const Snapshot& before, const platform::ProfileDocument& after,
                      std::string_view section, std::string_view key, std::string_view stage)
{
    for (const auto& [entry, value] : before) {
        if (SameName(entry.first, section) && SameName(entry.second, key)) continue;
        if (after.find(entry.first, entry.second) != value)
            fuzz::Fail(std::string(stage) + ": the key " + entry.first + "/" + entry.second + " changed");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool throughFiles = input.ConsumeIntegralInRange<int>(0, 7) == 0;
    const std::string section = TakeName(input);
    const std::string key = TakeName(input);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const bool utf16 = rest.size() >= 2 && rest[0] == '\xFF' && rest[1] == '\xFE';
    FuzzedDataProvider valueInput(data, size < 80 ? size : 80);
    const std::string value = TakeValue(valueInput, utf16);
    const std::string_view fileBytes = rest;

    platform::ProfileDocument document;
    document.setFileBytes(fileBytes);
    const Snapshot before = TakeSnapshot(document);
    (void)document.get(section, key, "default", 1 + size % 64);
    (void)document.hasSection(section);

    document.put(section, key, value);
    if (document.find(section, key) != value) fuzz::Fail("the written key does not read back in memory");
    ExpectOthersKept(before, document, section, key, "in memory");

    platform::ProfileDocument reloaded;
    reloaded.setFileBytes(document.fileBytes());
    if (reloaded.find(section, key) != value) fuzz::Fail("the written key does not read back after saving");
    ExpectOthersKept(before, reloaded, section, key, "after saving");

    document.put(section, key, std::nullopt);
    if (document.find(section, key)) fuzz::Fail("a deleted key still reads");

    // Several keys in one pass give what putting them in turn gives.
    const std::string other = "m" + key;
    platform::ProfileDocument inTurn;
    inTurn.setFileBytes(fileBytes);
    inTurn.put(section, other, value);
    inTurn.put(section, key, value);
    inTurn.put(section, other, "1");
    platform::ProfileDocument onePass;
    onePass.setFileBytes(fileBytes);
    onePass.putAll(section, {{other, value}, {key, value}, {other, "1"}});
    if (onePass.fileBytes() != inTurn.fileBytes()) fuzz::Fail("one pass differs from puts in turn");

    if (throughFiles) {
        const auto file = fuzz::ScratchFile("profile.ini");
        fuzz::WriteBytes(file, fileBytes);
        if (!platform::WriteProfileString(file, section, key, value)) fuzz::Fail("writing the key failed");
        if (platform::GetProfileString(file, section, key, "default") != value)
            fuzz::Fail("the key written to the file does not read back");
        platform::ProfileDocument onDisk;
        onDisk.load(file);
        ExpectOthersKept(before, onDisk, section, key, "on disk");
        (void)platform::GetProfileStringW(file, section, key, "default");
    }
    return 0;
}

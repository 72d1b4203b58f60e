// The profile-file module against the cases recorded on the Windows profile functions: the file
// bytes before, the operations with their results, and the bytes after.
#include "platform/profile_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const json& AllCases()
{
    static const json cases = [] {
        std::ifstream in(ORRERY_PROFILE_CASES);
        return json::parse(in)["cases"];
    }();
    return cases;
}

std::string DecodeBase64(std::string_view text)
{
    static const std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t value = Alphabet.find(c);
        if (value == std::string::npos) continue; // padding
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One argument of an operation: \s \t \r \n \\ \xHH, \e the empty text, \N a null pointer.
std::optional<std::string> DecodeArgument(std::string_view field)
{
    if (field == "\\N") return std::nullopt;
    if (field == "\\e") return std::string();
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        if (c == 's')
            out += ' ';
        else if (c == 't')
            out += '\t';
        else if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 'x') {
            out += static_cast<char>(std::stoi(std::string(field.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

// The buffer of a result line (buf="...") split at its NULs; \uHHHH is given back as UTF-8.
std::vector<std::string> BufferStrings(const std::string& result)
{
    const std::size_t open = result.find("buf=\"");
    const std::size_t close = result.rfind('"');
    const std::string quoted = result.substr(open + 5, close - open - 5);
    std::vector<std::string> parts{""};
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            parts.back() += quoted[i];
            continue;
        }
        const char c = quoted[++i];
        if (c == '0')
            parts.emplace_back();
        else if (c == 'x') {
            parts.back() += static_cast<char>(std::stoi(quoted.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (c == 'u') {
            AppendUtf8(parts.back(), static_cast<unsigned>(std::stoi(quoted.substr(i + 1, 4), nullptr, 16)));
            i += 4;
        } else if (c == 'r')
            parts.back() += '\r';
        else if (c == 'n')
            parts.back() += '\n';
        else if (c == 't')
            parts.back() += '\t';
        else
            parts.back() += c;
    }
    // A list ends in two NULs; the parts after the last name are empty.
    while (parts.size() > 1 && parts.back().empty())
        parts.pop_back();
    return parts;
}

int ReturnValue(const std::string& result)
{
    return std::stoi(result.substr(result.find("ret=") + 4));
}

std::vector<std::string> NamesOf(const std::string& result)
{
    std::vector<std::string> names = BufferStrings(result);
    if (names.size() == 1 && names[0].empty()) names.clear();
    return names;
}

// Where Wine's result is not what Windows gives, the Windows result, or the wide reader's rule
// that this program's language files rely on.
struct ResultOverride
{
    std::string op;
    std::string result;
};
const std::map<std::string, std::vector<ResultOverride>>& ResultOverrides()
{
    static const std::map<std::string, std::vector<ResultOverride>> overrides = {
        // A quoted value that just fills the buffer keeps all of it; Wine drops one more character.
        {"R20a", {{"get settings.ini OrreryMain Q d 7", "get ret=6 buf=\"abcdef\\0\""}}},
        // A UTF-8 byte order mark joins the first line, so "[Orrery]" is no longer a section line.
        {"H03a",
         {{"getw lang.lng Orrery Language none 2048", "getw ret=4 buf=\"none\\0\""},
          {"sectionw lang.lng Orrery 2048", "sectionw ret=0 buf=\"\\0\\0\""},
          {"get lang.lng Orrery Language none 2048", "get ret=4 buf=\"none\\0\""}}},
        // Files without a byte order mark are 8-bit text; valid UTF-8 is taken as UTF-8.
        {"H06a", {{"getw lang.lng Orrery Language none 2048", "getw ret=8 buf=\"Fran\\u00E7ais\\0\""}}},
        // Only UTF-16LE has a byte order mark that the wide reader knows.
        {"H08a", {{"getw lang.lng Orrery Language none 2048", "getw ret=4 buf=\"none\\0\""}}},
    };
    return overrides;
}

// The bytes after a write where Wine rewrites the whole file: the Windows writer edits one line and
// keeps every other byte. Keyed by case and file.
const std::map<std::string, std::string>& LayoutOverrides()
{
    static const std::map<std::string, std::string> overrides = {
        {"W02a", "[ OrreryMain ]\r\n  Left = 517 \r\n\r\nTop=1\r\n\r\n"},
        {"W03a", "[OrreryMain]\r\nLeft=517\r\nTop=169\r\n\r\n[Other]\r\nX=1\r\n"},
        // Values are stored as given; the reader trims them.
        {"W09a", "[OrreryMain]\r\nLead=  5\r\nTrail=5  \r\nLeft=1\r\n"},
        {"W15a", "; Orrery\r\n\r\n[OrreryMain]\r\n; positions\r\nLeft=2\r\n\r\n"},
        // The new line ends in CR LF, as all lines the writer adds; the old lines keep their LF.
        {"W17a", "[OrreryMain]\nLeft=1\nTop=2\nSound=1\r\n"},
    };
    return overrides;
}

std::vector<std::string> Fields(const std::string& op)
{
    std::istringstream in(op);
    std::vector<std::string> fields;
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

std::string Arg(const std::vector<std::string>& fields, std::size_t i)
{
    return DecodeArgument(fields.at(i)).value_or(std::string());
}

class ProfileCases : public ::testing::TestWithParam<std::size_t>
{
  protected:
    const json& Case() const { return AllCases()[GetParam()]; }

    void LayFiles()
    {
        for (const auto& [name, content] : Case()["files_before"].items())
            WriteBytes(m_folder / name, DecodeBase64(content["b64"].get<std::string>()));
        for (const auto& name : Case()["readonly"])
            ::chmod((m_folder / name.get<std::string>()).c_str(), 0444);
    }

    std::string ExpectedResult(const std::string& op, const std::string& recorded) const
    {
        const auto found = ResultOverrides().find(Case()["id"].get<std::string>());
        if (found != ResultOverrides().end()) {
            for (const ResultOverride& o : found->second) {
                if (o.op == op) return o.result;
            }
        }
        return recorded;
    }

    // Runs one operation and checks its result. Returns false for operations that are not checked.
    bool RunAndCheck(const std::string& op, const std::string& expected)
    {
        const std::vector<std::string> f = Fields(op);
        const std::string& verb = f[0];
        const fs::path file = m_folder / f.at(1);
        if (verb == "get") {
            const auto defaultValue = DecodeArgument(f.at(4));
            const std::string value = platform::GetProfileString(
                file, Arg(f, 2), Arg(f, 3), defaultValue.value_or(""), std::stoul(f.at(5)));
            EXPECT_EQ(value, BufferStrings(expected)[0]);
            EXPECT_EQ(static_cast<int>(value.size()), ReturnValue(expected));
        } else if (verb == "getw") {
            if (!DecodeArgument(f.at(3))) { // a null key lists the section's keys
                EXPECT_EQ(platform::GetProfileSectionKeysW(file, Arg(f, 2)), NamesOf(expected));
                return true;
            }
            EXPECT_EQ(platform::GetProfileStringW(file, Arg(f, 2), Arg(f, 3), Arg(f, 4)),
                      BufferStrings(expected)[0]);
        } else if (verb == "keys") {
            platform::ProfileDocument document;
            document.load(file);
            EXPECT_EQ(document.keys(Arg(f, 2)), NamesOf(expected));
        } else if (verb == "sections") {
            platform::ProfileDocument document;
            document.load(file);
            EXPECT_EQ(document.sections(), NamesOf(expected));
        } else if (verb == "sectionw") {
            // The section's entries; the wide reader gives their names.
            std::vector<std::string> names;
            for (const std::string& entry : NamesOf(expected))
                names.push_back(entry.substr(0, entry.find('=')));
            EXPECT_EQ(platform::GetProfileSectionKeysW(file, Arg(f, 2)), names);
        } else if (verb == "put") {
            const bool ok = platform::WriteProfileString(file, Arg(f, 2), Arg(f, 3), Arg(f, 4));
            EXPECT_EQ(ok ? 1 : 0, ReturnValue(expected));
        } else if (verb == "putnull") {
            platform::ProfileDocument document;
            document.load(file);
            document.put(Arg(f, 2), Arg(f, 3), std::nullopt);
            EXPECT_EQ(document.save(file) ? 1 : 0, ReturnValue(expected));
        } else if (verb == "exists") {
            EXPECT_EQ(fs::exists(file) ? 1 : 0, ReturnValue(expected));
        } else {
            // "dump" shows Wine's normalised rewrite, which the files-after check replaces;
            // "section" lists whole lines, which this module has no call for.
            return false;
        }
        return true;
    }

    void CheckFilesAfter()
    {
        const std::string id = Case()["id"].get<std::string>();
        for (const auto& [name, content] : Case()["files_after"].items()) {
            std::string expected = DecodeBase64(content["b64"].get<std::string>());
            if (const auto found = LayoutOverrides().find(id); found != LayoutOverrides().end())
                expected = found->second;
            EXPECT_EQ(ReadBytes(m_folder / name), expected) << "file " << name;
        }
    }

    TempFolder m_folder;
};

TEST_P(ProfileCases, GiveTheRecordedResults)
{
    LayFiles();
    int checked = 0;
    for (const json& step : Case()["results"]) {
        const std::string op = step["op"].get<std::string>();
        SCOPED_TRACE(op);
        if (RunAndCheck(op, ExpectedResult(op, step["result"].get<std::string>()))) ++checked;
    }
    CheckFilesAfter();
    EXPECT_GT(checked, 0) << "no operation of this case was checked";
}

INSTANTIATE_TEST_SUITE_P(Recorded, ProfileCases, ::testing::Range<std::size_t>(0, AllCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return AllCases()[info.param]["id"].get<std::string>();
                         });

} // namespace

// The two tables as data, and the class ancestry that decides which row a component falls under.
#include "lang/class_tables.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lang {
namespace {

using R = ReadStep;
using W = WriteStep;

// Rows are tested from top to bottom; the first match decides.
constexpr std::array<ReadRow, 46> ReadRows = {{
    {"TTntForm", R::CaptionHint},
    {"TForm", R::CaptionHint},
    {"TPanelButton", R::PanelButton},
    {"TTntBitBtn", R::CaptionHint},
    {"TTntSpeedButton", R::CaptionHint},
    {"TTntStateButton", R::WideStateButton},
    {"TTntLabel", R::CaptionHint},
    {"TTntGroupBox", R::CaptionHint},
    {"TTntRadioGroup", R::CaptionHint},
    {"TTntExtStaticText", R::CaptionHint},
    {"TTntNumEdit", R::NumEditIfWithUnit},
    {"TTntAscEdit", R::HintAndTextProperty},
    {"TTntAscMemo", R::HintAndTextProperty},
    {"TTntMemo", R::HintPropertyWideLines},
    {"TTntPanel", R::CaptionHint},
    {"TTntTabSheet", R::TabSheet},
    {"TTntCheckBox", R::CaptionHint},
    {"TTntRadioButton", R::CaptionHint},
    {"TTntButton", R::CaptionHint},
    {"TTntListBox", R::WideListKeepIndex},
    {"TTntComboBox", R::WideListKeepIndex},
    {"TTntMenuItem", R::CaptionHint},
    {"TLabel", R::CaptionHint},
    {"TMenuItem", R::CaptionHint},
    {"TSpeedButton", R::CaptionHint},
    {"TMainMenu", R::MainMenu},
    {"TNumEdit", R::NumEdit},
    {"TEdit", R::CaptionHint},
    {"TButton", R::CaptionHint},
    {"TToolButton", R::CaptionHint},
    {"TCheckBox", R::CaptionHint},
    {"TRadioButton", R::CaptionHint},
    {"TListBox", R::ListKeepIndex},
    {"TComboBox", R::ListKeepIndex},
    {"TComboBoxEx", R::ListKeepIndex},
    {"TRichEdit", R::Lines},
    {"TGroupBox", R::CaptionHint},
    {"TRadioGroup", R::CaptionHint},
    {"TStateButton", R::StateButton},
    {"TPanel", R::CaptionHint},
    {"TExtStaticText", R::CaptionHint},
    {"TMaskEdit", R::CaptionHint},
    {"TStringGrid", R::HintOnly},
    {"TTabControl", R::HintOnly},
    {"TTabSheet", R::CaptionHint},
    {"TAction", R::CaptionHint},
}};

// Rows need not pair up with ReadRows: TTntListBox has a read row but no write row, TMemo and
// TPageControl the reverse, and TEdit records only its hint although its read row also applies a
// caption. A missing row and the Nothing row of TMainMenu both leave the component unrecorded. The
// array size has to follow the number of rows: one row too many does not compile, one too few
// leaves a row with an empty class name, which no chain contains.
constexpr std::array<WriteRow, 44> WriteRows = {{
    {"TTntForm", W::CaptionHint},
    {"TForm", W::CaptionHint},
    {"TTntRadioButton", W::CaptionHint},
    {"TTntStateButton", W::CaptionItemsAndHint},
    {"TPanelButton", W::CaptionItemsAndHint},
    {"TTntButton", W::CaptionHint},
    {"TTntPanel", W::CaptionHint},
    {"TTntLabel", W::CaptionHint},
    {"TTntComboBox", W::List},
    {"TTntGroupBox", W::CaptionHint},
    {"TTntRadioGroup", W::CaptionHint},
    {"TTntMenuItem", W::CaptionHint},
    {"TTntCheckBox", W::CaptionHint},
    {"TTntExtStaticText", W::CaptionHint},
    {"TTntNumEdit", W::NumEdit},
    {"TTntAscEdit", W::HintProperty},
    {"TTntAscMemo", W::HintProperty},
    {"TTntMemo", W::HintProperty},
    {"TLabel", W::CaptionHint},
    {"TMenuItem", W::CaptionHint},
    {"TMainMenu", W::Nothing},
    {"TMemo", W::HintProperty},
    {"TNumEdit", W::NumEdit},
    {"TEdit", W::HintOnly},
    {"TButton", W::CaptionHint},
    {"TToolButton", W::CaptionHint},
    {"TCheckBox", W::CaptionHint},
    {"TRadioButton", W::CaptionHint},
    {"TListBox", W::List},
    {"TRichEdit", W::List},
    {"TComboBox", W::List},
    {"TComboBoxEx", W::List},
    {"TGroupBox", W::CaptionHint},
    {"TRadioGroup", W::CaptionHint},
    {"TStateButton", W::CaptionItemsAndHint},
    {"TPanel", W::CaptionHint},
    {"TSpeedButton", W::CaptionHint},
    {"TMaskEdit", W::CaptionHint},
    {"TStringGrid", W::HintOnly},
    {"TPageControl", W::HintOnly},
    {"TTabControl", W::HintOnly},
    {"TTabSheet", W::CaptionHint},
    {"TExtStaticText", W::CaptionHint},
    {"TAction", W::CaptionHint},
}};

// Only the inheritance that changes which row applies: the wide-text form, bit button, speed button
// and tab sheet fall under the rows of their ancestors where a table has no row of their own. The
// wide-text list box descends from none of the listed classes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> Parents = {{
    {"TTntForm", "TForm"},
    {"TTntBitBtn", "TBitBtn"},
    {"TBitBtn", "TButton"},
    {"TTntSpeedButton", "TSpeedButton"},
    {"TTntTabSheet", "TTabSheet"},
}};

// The outer loop runs over the rows and the inner search over the ancestry, so the position in the
// table decides, not the closeness of the ancestor. TTntTabSheet has the chain TTntTabSheet,
// TTabSheet and gets the TabSheet read step only because its own row stands above that of
// TTabSheet; with the two swapped it would get CaptionHint. A row for a derived class must
// therefore stay above the rows of its ancestors.
template <typename Row, std::size_t N>
const Row* FindRow(const std::array<Row, N>& rows, std::string_view className)
{
    const std::vector<std::string_view> chain = ClassChain(className);
    for (const Row& row : rows)
        if (std::find(chain.begin(), chain.end(), row.className) != chain.end()) return &row;
    // The pointers returned above point into the constant tables, so they stay valid after the
    // class name passed in is gone.
    return nullptr;
}

} // namespace

// The first element views the caller's text and the others view literals in Parents, so the result
// must not outlive the string behind className. TTntBitBtn gives TTntBitBtn, TBitBtn, TButton; a
// class without an entry gives just itself, and an empty name gives an empty chain.
std::vector<std::string_view> ClassChain(std::string_view className)
{
    std::vector<std::string_view> chain;
    // An empty name serves as the end mark. Parents must stay free of cycles, since a class that
    // led back to itself would make this loop grow the chain without end.
    for (std::string_view name = className; !name.empty();) {
        chain.push_back(name);
        const auto parent = std::find_if(Parents.begin(), Parents.end(),
                                         [&](const auto& entry) { return entry.first == name; });
        name = parent == Parents.end() ? std::string_view{} : parent->second;
    }
    return chain;
}

// A class counts as its own descendant, and names are compared with regard to case. Only the links
// in Parents are known: TTntTabSheet descends from TTabSheet here, but TTntPanel does not descend
// from TPanel.
bool DescendsFrom(std::string_view className, std::string_view ancestor)
{
    const std::vector<std::string_view> chain = ClassChain(className);
    return std::find(chain.begin(), chain.end(), ancestor) != chain.end();
}

// TBitBtn has no row of its own and gets that of TButton through its chain; TMemo finds none, so
// callers must be ready for null.
const ReadRow* FindReadRow(std::string_view className)
{
    return FindRow(ReadRows, className);
}

// TTntBitBtn, TTntSpeedButton and TTntTabSheet have no write rows and are recorded under TButton,
// TSpeedButton and TTabSheet.
const WriteRow* FindWriteRow(std::string_view className)
{
    return FindRow(WriteRows, className);
}

} // namespace lang

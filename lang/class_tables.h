// The read and write tables: which texts of a component are applied or recorded, by component class.
#pragma once

#include <string_view>
#include <vector>

namespace lang {

enum class ReadStep {
    CaptionHint,           // caption (for edit-like controls: the text) and hint
    HintOnly,              // a caption read is discarded
    ListKeepIndex,         // ReadList on the items, the selected index kept
    WideListKeepIndex,     // ReadWideList on the items, the selected index kept
    Lines,                 // ReadList on the lines
    HintPropertyWideLines, // hint by ReadProperty(".Hint"), ReadWideList on the lines
    HintAndTextProperty,   // hint by ReadProperty(".Hint"), text by ReadProperty(".Text")
    MainMenu,              // ReadMainMenu
    TabSheet,              // caption and hint, then the page control repainted
    PanelButton,           // caption list (wide) or, when it is empty, caption and hint
    WideStateButton,       // caption list (wide), caption for the clamped state, no hint
    StateButton,           // caption list (narrow), caption for the state
    NumEditIfWithUnit,     // ".Unit" only when a unit is shown, ".Label"; the value kept
    NumEdit,               // ".Unit" and ".Label"; the value kept
};

enum class WriteStep {
    CaptionHint,         // WriteCaptionHint on caption (or the masked text) and hint
    HintOnly,            // WriteCaptionHint with no caption
    List,                // WriteList on the items or lines
    CaptionItemsAndHint, // WriteList on CaptionItems, then the hint
    NumEdit,             // ".Unit" with lmNumUnits, always ".Label"
    HintProperty,        // WriteProperty(".Hint", hint)
    Nothing,
};

struct ReadRow
{
    std::string_view className;
    ReadStep step;
};

struct WriteRow
{
    std::string_view className;
    WriteStep step;
};

// The class and those of its ancestors that the tables name, most derived first.
std::vector<std::string_view> ClassChain(std::string_view className);

bool DescendsFrom(std::string_view className, std::string_view ancestor);

// The first row, from the top, whose class the component's class is or descends from; null if none.
const ReadRow* FindReadRow(std::string_view className);
const WriteRow* FindWriteRow(std::string_view className);

} // namespace lang

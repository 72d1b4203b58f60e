/*
 * Builds the tool-tip text for calculator keys and soft-menu labels by joining the hot-spot
 * table's legends with the names of the PC keys bound to them. The key's role picks the phrases;
 * an ordinary key gets one line per function, with its bindings looked up by hot-spot name and
 * shift. Text passes through the caller's phrase function before its placeholders are filled, so a
 * translation must keep %1 and %2. Nothing is cached: each call reads the tables anew.
 */
#include "window/key_tips.h"

#include "keypad/key_bindings.h"

#include <QStringList>

namespace window {
namespace {

using keypad::BindingShift;

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// An empty std::function tests false, so the default argument yields the English text.
QString Phrase(const KeyTipPhrase& phrase, const char* english)
{
    return phrase ? phrase(english) : Text(english);
}

// The PC keys bound to the key of `name` under `shift`, joined; empty when there are none.
QString BoundKeys(const char* name, BindingShift shift)
{
    QStringList keys;
    for (const keypad::PcKeyBinding& binding : keypad::PcKeyBindings())
        if (binding.hotSpot == name && binding.shift == shift)
            keys << QString::fromStdString(keypad::PcKeyName(binding));
    return keys.join(QStringLiteral(", "));
}

// A shifted function: its own PC key where it has one, else the shift's key then the key's.
QString ShiftedKeys(const char* name, BindingShift shift, const KeyTipPhrase& phrase)
{
    const QString direct = BoundKeys(name, shift);
    if (!direct.isEmpty()) return direct;
    // Only the first plain key is kept, so the sequence ends in a single key rather than a list.
    const QString plain = BoundKeys(name, BindingShift::Keep).section(QStringLiteral(", "), 0, 0);
    if (plain.isEmpty()) return {};
    const QString shiftKey = BoundKeys(shift == BindingShift::G ? "imG" : "imF", BindingShift::Keep);
    return Phrase(phrase, KeyTips.keyThenKey).arg(shiftKey, plain);
}

QString Line(const KeyTipPhrase& phrase, const char* withKey, const char* withoutKey, const QString& function,
             const QString& keys)
{
    // Both values go in with one arg call, so a percent sign inside a legend is not taken for a
    // placeholder.
    return keys.isEmpty() ? Phrase(phrase, withoutKey).arg(function)
                          : Phrase(phrase, withKey).arg(function, keys);
}

} // namespace

QString KeyToolTip(const HotSpotEntry& entry, const KeyTipPhrase& phrase)
{
    switch (entry.role) {
    case HotSpotRole::About:
    case HotSpotRole::PaintedOnly:
        return {};
    case HotSpotRole::ShiftG:
        return Phrase(phrase, KeyTips.gShift).arg(BoundKeys(entry.name, BindingShift::Keep));
    case HotSpotRole::ShiftF:
        return Phrase(phrase, KeyTips.fShift).arg(BoundKeys(entry.name, BindingShift::Keep));
    case HotSpotRole::Close:
        return Phrase(phrase, KeyTips.exit).arg(BoundKeys(entry.name, BindingShift::Keep)) +
               QLatin1Char('\n') + Phrase(phrase, KeyTips.off);
    case HotSpotRole::Key:
        break;
    }
    QStringList lines{Line(phrase, KeyTips.function, KeyTips.functionNoKey, Text(entry.legend),
                           BoundKeys(entry.name, BindingShift::Keep))};
    if (*entry.gLegend)
        lines << Line(phrase, KeyTips.gFunction, KeyTips.gFunctionNoKey, Text(entry.gLegend),
                      ShiftedKeys(entry.name, BindingShift::G, phrase));
    // An empty legend adds no line: im0 has no g function but still gets "f: x!".
    if (*entry.fLegend)
        lines << Line(phrase, KeyTips.fFunction, KeyTips.fFunctionNoKey, Text(entry.fLegend),
                      ShiftedKeys(entry.name, BindingShift::F, phrase));
    // Compares addresses, so the entry must be the table's own element; a copy would never get
    // this line.
    for (std::size_t slot = 0; slot < 6; ++slot)
        if (&TopRowKey(slot) == &entry) lines << Phrase(phrase, KeyTips.topRow);
    return lines.join(QLatin1Char('\n'));
}

QString MenuSlotToolTip(std::size_t slot, const KeyTipPhrase& phrase)
{
    return Phrase(phrase, KeyTips.menuItem)
        .arg(BoundKeys(TopRowKey(slot).name, BindingShift::Keep).section(QStringLiteral(", "), 0, 0));
}

} // namespace window

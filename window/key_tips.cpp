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
QString ShiftedKeys(const char* name, BindingShift shift)
{
    const QString direct = BoundKeys(name, shift);
    if (!direct.isEmpty()) return direct;
    const QString plain = BoundKeys(name, BindingShift::Keep).section(QStringLiteral(", "), 0, 0);
    if (plain.isEmpty()) return {};
    const QString shiftKey = BoundKeys(shift == BindingShift::G ? "imG" : "imF", BindingShift::Keep);
    return Text(KeyTips.keyThenKey).arg(shiftKey, plain);
}

QString Line(const char* withKey, const char* withoutKey, const QString& function, const QString& keys)
{
    return keys.isEmpty() ? Text(withoutKey).arg(function) : Text(withKey).arg(function, keys);
}

} // namespace

QString KeyToolTip(const HotSpotEntry& entry)
{
    switch (entry.role) {
    case HotSpotRole::About:
    case HotSpotRole::PaintedOnly:
        return {};
    case HotSpotRole::ShiftG:
        return Text(KeyTips.gShift).arg(BoundKeys(entry.name, BindingShift::Keep));
    case HotSpotRole::ShiftF:
        return Text(KeyTips.fShift).arg(BoundKeys(entry.name, BindingShift::Keep));
    case HotSpotRole::Close:
        return Text(KeyTips.exit).arg(BoundKeys(entry.name, BindingShift::Keep)) + QLatin1Char('\n') +
               Text(KeyTips.off);
    case HotSpotRole::Key:
        break;
    }
    QStringList lines{Line(KeyTips.function, KeyTips.functionNoKey, Text(entry.legend),
                           BoundKeys(entry.name, BindingShift::Keep))};
    if (*entry.gLegend)
        lines << Line(KeyTips.gFunction, KeyTips.gFunctionNoKey, Text(entry.gLegend),
                      ShiftedKeys(entry.name, BindingShift::G));
    if (*entry.fLegend)
        lines << Line(KeyTips.fFunction, KeyTips.fFunctionNoKey, Text(entry.fLegend),
                      ShiftedKeys(entry.name, BindingShift::F));
    for (std::size_t slot = 0; slot < 6; ++slot)
        if (&TopRowKey(slot) == &entry) lines << Text(KeyTips.topRow);
    return lines.join(QLatin1Char('\n'));
}

QString MenuSlotToolTip(std::size_t slot)
{
    return Text(KeyTips.menuItem)
        .arg(BoundKeys(TopRowKey(slot).name, BindingShift::Keep).section(QStringLiteral(", "), 0, 0));
}

} // namespace window

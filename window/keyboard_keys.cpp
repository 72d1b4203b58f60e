// The calculator window's keys for keyboard users: what a bound PC key presses, the tool tips that
// name those keys, and the order in which Tab walks the keys.
#include "window/dispatcher.h"
#include "window/display_label.h"
#include "window/display_panel.h"
#include "window/hot_spot.h"
#include "window/key_tips.h"
#include "window/orrery_main.h"

#include <algorithm>
#include <vector>

namespace window {

void TOrreryMain::PressBoundKey(THotSpot& key, keypad::BindingShift shift)
{
    using keypad::BindingShift;
    if (shift == BindingShift::G && !m_keypad->IsShifted()) lbFClick(HotSpot("imG"));
    if (shift == BindingShift::F && !m_keypad->IsFShifted()) lbFClick(HotSpot("imF"));
    switch (key.Entry().role) {
    case HotSpotRole::ShiftG:
    case HotSpotRole::ShiftF:
        lbFClick(&key);
        return;
    case HotSpotRole::Close:
        // The keyboard's EXIT leaves a menu and a prompt, whatever the shift: a key struck by
        // mistake never closes the calculator, its mouse click with g does.
        m_dispatch->Run([](keypad::Keypad& k) { k.ExitMenu(); });
        break;
    default:
        break;
    }
    KeyClick(key.Tag);
}

// Tab reads the calculator as a page: the soft-menu labels on the display, the f key under it, then
// the keys row by row, each from left to right. Hidden labels drop out of the walk by themselves.
void TOrreryMain::SetUpKeyboardReach()
{
    std::vector<QWidget*> order;
    for (std::size_t slot = 0; slot < m_display->MenuLabels.size(); ++slot) {
        m_display->MenuLabels[slot]->setToolTip(MenuSlotToolTip(slot));
        order.push_back(m_display->MenuLabels[slot]);
    }
    std::vector<THotSpot*> keys;
    for (THotSpot* spot : findChildren<THotSpot*>(QString(), Qt::FindDirectChildrenOnly)) {
        spot->setToolTip(KeyToolTip(spot->Entry()));
        if (spot->focusPolicy() != Qt::NoFocus) keys.push_back(spot);
    }
    // The f key has no cell of the keys' grid, and row -1 puts it before them.
    std::stable_sort(keys.begin(), keys.end(), [](const THotSpot* a, const THotSpot* b) {
        const KeyCell& x = a->Entry().cell;
        const KeyCell& y = b->Entry().cell;
        return std::pair(x.row, x.column) < std::pair(y.row, y.column);
    });
    order.insert(order.end(), keys.begin(), keys.end());
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The window itself holds the focus at the start, so that no ring shows before the first Tab.
    setFocus(Qt::OtherFocusReason);
}

} // namespace window

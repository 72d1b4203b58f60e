// The calculator's display as controls of the window: the X and Y lines and tags, the angle and
// shift annunciators, the hidden shift labels and the six soft-menu slots. It paints the keypad's
// display model and decides nothing.
#pragma once

#include "keypad/display_model.h"
#include "settings/zoom_sizes.h"

#include <QString>

#include <array>
#include <functional>
#include <string>

class QWidget;

namespace window {

class TAnnunciator;
class TDisplayLabel;
class THotSpot;

class TDisplayPanel
{
  public:
    // Creates the labels and the shift annunciator as direct children of the window. The top-row
    // keys are the hot spots of the six soft-menu slots, in slot order; they take their codes
    // from the model.
    TDisplayPanel(QWidget& window, const std::array<THotSpot*, 6>& topRowKeys);

    // Copies the model onto the controls.
    void Render(const keypad::DisplayModel& d);
    // A message on the X or Y line in the user's language: the text as it is shown for the text the
    // model holds (numbers come back unchanged). None shows the model's text.
    std::function<QString(const QString&)> MessageText;
    // Shows the two lines again after the language changed.
    void ShowLinesAgain();
    // Places and sizes every control of the display at the window's size (percent).
    void SetZoom(int zoom);

    // Controls, named as the design names them.
    TDisplayLabel* lbDisplay = nullptr;
    TDisplayLabel* lbYDisplay = nullptr;
    TDisplayLabel* lbX = nullptr;
    TDisplayLabel* lbY = nullptr;
    TDisplayLabel* lbTrig = nullptr;
    TDisplayLabel* lbF = nullptr;
    TDisplayLabel* lbG = nullptr;
    TAnnunciator* imShift = nullptr;
    TAnnunciator* imFShift = nullptr;
    const std::array<THotSpot*, 6> TopRowKeys;
    std::array<TDisplayLabel*, 6> MenuLabels{};

  private:
    void SizeTrigLabel();

    int m_zoom = settings::DesignZoom;
    QString m_xLine; // the lines as the model last gave them
    QString m_yLine;
};

} // namespace window

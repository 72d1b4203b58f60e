// A calculator window for widget tests: a recording tone sink, a settings file in a temporary
// folder, and helpers that press keys as a mouse would.
#pragma once

#include "tests/support/qt_temp_folder.h"
#include "tests/support/recording_tone.h"
#include "window/display_label.h"
#include "window/display_panel.h"
#include "window/hot_spot.h"
#include "window/orrery_main.h"
#include "window/popup_menu.h"
#include "window/settings.h"
#include "window/window_zoom.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class WindowTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    window::THotSpot* spot(const char* name) const;
    window::TDisplayLabel* label(const char* name) const;
    // A left click in the middle of a key hot spot, as a person clicks it.
    void click(const char* name, Qt::MouseButton button = Qt::LeftButton);
    void clickLabel(window::TDisplayLabel* label);
    void clicks(std::initializer_list<const char*> names);
    std::string xLine() const;
    std::string yLine() const;
    // The hot spot whose press signal a left-button press at the window pixel gives ("" for none).
    // The release goes far to the left of every key, so that nothing is dispatched and no shift or
    // close key acts.
    std::string pressedAt(QPoint at);
    // The window's picture of one control's rectangle, in device pixels.
    QImage shotOf(const QWidget* control) const;
    std::filesystem::path settingsFile() const;

    QtTempFolder m_dir;
    RecordingTone m_tone;
    std::unique_ptr<window::TOrreryMain> m_window;
};

// The same window with settings that hold the design size, so that it starts at 100 % on any
// screen: a first start on a large screen would choose a larger size.
class DesignSizeWindowTest : public WindowTest
{
  protected:
    void SetUp() override;
};

// A temporary settings file and the state that the window and the engine hold at start-up.
#pragma once

#include "engine/orrery_calc.h"
#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

class SettingsTest : public ::testing::Test
{
  protected:
    settings::SettingsReadResult Read() { return settings::ReadSettings(m_file, m_window, m_calc); }
    void Store(std::string_view bytes) { WriteBytes(m_file, bytes); }
    // A file holding the section with one more line.
    void StoreLine(std::string_view line) { Store("[OrreryMain]\r\n" + std::string(line) + "\r\n"); }

    TempFolder m_folder;
    std::filesystem::path m_file = m_folder / "orrery.ini";
    settings::WindowSettings m_window;
    engine::TOrreryCalc m_calc;
};

// The file that the default state gives, line by line.
inline const std::string DefaultStateFile =
    "[OrreryMain]\r\nLeft=517\r\nTop=169\r\nOrrery.Mode=0\r\nOrrery.TrigMode=0\r\nOrrery.FixLen=9\r\n"
    "Sound=1\r\nOrrery.LastX=0\r\nOrrery.Stack[0]=0\r\nOrrery.Stack[1]=0\r\nOrrery.Stack[2]=0\r\n"
    "Orrery.Stack[3]=0\r\nOrrery.Reg[0]=0\r\nOrrery.Reg[1]=0\r\nOrrery.Reg[2]=0\r\nOrrery.Reg[3]=0\r\n"
    "Orrery.Reg[4]=0\r\nOrrery.Reg[5]=0\r\nOrrery.Reg[6]=0\r\nOrrery.Reg[7]=0\r\nOrrery.Reg[8]=0\r\n"
    "Orrery.Reg[9]=0\r\nStayOnTop=1\r\nZoom=100\r\n";

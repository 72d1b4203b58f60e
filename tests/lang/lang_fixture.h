// Shared helpers of the language tests: language files, and a manager set up with the program's
// title and scripted dialogs.
#pragma once

#include "lang/lang_manager.h"
#include "tests/support/scripted_dialogs.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace langtest {

inline const QString Title = QStringLiteral("Sextant Emulator (https://orrery.example.org)");

// A manager with the program's title and scripted dialogs.
std::unique_ptr<lang::TLangManager> MakeManager(const std::shared_ptr<DialogScript>& script);

// Lines joined with CR LF (one after the last line too), as UTF-16LE after FF FE, or as the bytes given.
std::string Utf16LeFile(const QStringList& lines);
std::string AnsiFile(const std::vector<std::string>& lines);

// The bytes of a file, or of a string, as UTF-8 text decoded from UTF-16LE after the BOM.
std::string ReadBytes(const QString& path);
QString Utf16LeText(const std::string& bytes);

void WriteBytes(const QString& path, const std::string& bytes);

// A language file for the program: the header section, then the given lines.
std::string LanguageFile(const QString& language, const QString& commonFile, const QStringList& lines);

} // namespace langtest

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableWidget;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

namespace langtest {

// A dialog "FrmSample" with one named widget of every kind the manager maps, some inside a group box
// or an unnamed container, plus an unnamed label that never gets entries.
struct SampleForm
{
    explicit SampleForm(QWidget* owner = nullptr);
    ~SampleForm();

    QDialog* form;
    QLabel* lbName;
    QPushButton* bnOk;
    QCheckBox* cbLoud;
    QGroupBox* gbUnits;
    QRadioButton* rbMetric;
    QListWidget* lbxColours;
    QComboBox* cbxSize;
    QLineEdit* edName;
    QLineEdit* edCode;
    QTextEdit* reNotes;
    QPlainTextEdit* meLog;
    QMenuBar* mbMain;
    QMenu* mnFile;
    QAction* acOpen;
    QTabWidget* pcPages;
    QWidget* tsGeneral;
    QWidget* tsExtra;
    QTabBar* tbModes;
    QTableWidget* sgValues;
    QFrame* pnStatus;
    QToolButton* tbTool;
    QLabel* unnamed;
};

} // namespace langtest

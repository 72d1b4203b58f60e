// Shared helpers of the language tests: language files in a temporary folder, scripted dialogs and a
// manager set up with the program's title.
#pragma once

#include "lang/lang_dialogs.h"
#include "lang/lang_manager.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace langtest {

inline const QString Title = QStringLiteral("Sextant Emulator (https://orrery.example.org)");

// What the manager asked, and what the script answers.
struct DialogScript
{
    std::optional<QString> saveAnswer; // nothing: the file dialog is cancelled
    bool yesAnswer = false;
    QStringList errors;
    std::vector<lang::SaveFileRequest> saveRequests;
    QStringList questions;
};

class ScriptedDialogs final : public lang::LangDialogs
{
  public:
    explicit ScriptedDialogs(std::shared_ptr<DialogScript> script) : m_script(std::move(script)) {}
    void ShowError(const QString& message) override { m_script->errors.append(message); }
    std::optional<QString> AskSaveFileName(const lang::SaveFileRequest& request) override
    {
        m_script->saveRequests.push_back(request);
        return m_script->saveAnswer;
    }
    bool AskYesNo(const QString& question) override
    {
        m_script->questions.append(question);
        return m_script->yesAnswer;
    }

  private:
    std::shared_ptr<DialogScript> m_script;
};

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

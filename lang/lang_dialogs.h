// The dialogs the language manager shows, behind one small interface so that tests answer them.
#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace lang {

struct SaveFileRequest
{
    QString title;
    QString filter;           // "description|pattern" pairs separated by "|"
    QString defaultExtension; // with its dot
    QString proposedName;
    QString initialFolder;
};

class LangDialogs
{
  public:
    virtual ~LangDialogs() = default;
    // An error message with an OK button.
    virtual void ShowError(const QString& message) = 0;
    // A file-save dialog; the chosen path, or nothing when cancelled.
    virtual std::optional<QString> AskSaveFileName(const SaveFileRequest& request) = 0;
    // A confirmation with the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& question) = 0;
};

// Modal Qt message boxes and a Qt file dialog.
std::unique_ptr<LangDialogs> MakeQtLangDialogs();

// "desc (*.a)|*.a|desc2|*.b" as Qt's ";;"-separated name filters; the patterns of each pair, in the
// description's parentheses and after it, are offered together (on Linux "*.ori" and "*.ORI" differ).
QString QtNameFilters(const QString& filter);

} // namespace lang

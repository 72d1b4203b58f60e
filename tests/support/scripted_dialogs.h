// The language manager's dialogs answered by a script: every error, save request and question is
// recorded, the file dialog gives the scripted answer (nothing: cancelled) and a question the
// scripted yes or no. No dialog is ever shown, so no test blocks on one.
#pragma once

#include "lang/lang_dialogs.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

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

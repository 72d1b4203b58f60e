// The program's dialogs for the language manager: Qt message boxes and a file dialog.
#include "lang/lang_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

namespace lang {
namespace {

// Messages carry CR LF line breaks; Qt breaks lines at LF alone.
QString ForDisplay(QString text)
{
    // Only the pair CR LF is replaced, so an LF that already stands alone stays as it is.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

class QtLangDialogs final : public LangDialogs
{
  public:
    void ShowError(const QString& message) override
    {
        QMessageBox::critical(nullptr, QObject::tr("Error"), ForDisplay(message), QMessageBox::Ok);
    }

    std::optional<QString> AskSaveFileName(const SaveFileRequest& request) override
    {
        QFileDialog dialog(nullptr, request.title, request.initialFolder);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QtNameFilters(request.filter));
        QString suffix = request.defaultExtension;
        // The suffix goes in without its dot, ".lan" as "lan"; the dialog adds it to a typed name
        // that has no extension.
        dialog.setDefaultSuffix(suffix.startsWith(QLatin1Char('.')) ? suffix.mid(1) : suffix);
        // filePath joins folder and name, but returns an absolute proposed name unchanged, so such
        // a name overrides the initial folder.
        dialog.selectFile(QDir(request.initialFolder).filePath(request.proposedName));
        // The empty-list test also guards constFirst below, which needs at least one element.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    bool AskYesNo(const QString& question) override
    {
        // Escape counts as No, the box's only rejecting button, so dismissing the question gives
        // false.
        return QMessageBox::question(nullptr, QObject::tr("Confirm"), ForDisplay(question),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
};

} // namespace

std::unique_ptr<LangDialogs> MakeQtLangDialogs()
{
    return std::make_unique<QtLangDialogs>();
}

QString QtNameFilters(const QString& filter)
{
    // Empty parts are kept, because dropping one would shift every later description and pattern
    // out of its pair.
    const QStringList parts = filter.split(QLatin1Char('|'));
    static const QRegularExpression inParentheses(QStringLiteral("\\s*\\(([^)]*)\\)\\s*$"));
    QStringList filters;
    // A last description without a pattern is left out, and an empty filter, which splits into one
    // empty part, gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QStringList patterns;
        const QRegularExpressionMatch match = inParentheses.match(description);
        if (match.hasMatch()) {
            patterns =
                match.captured(1).split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
            // Cut off here because the merged list is put back in parentheses below: "Text
            // (*.ori)|*.ori;*.ORI" leaves "Text" and ends as "Text (*.ori *.ORI)".
            description.truncate(match.capturedStart());
        }
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!patterns.contains(pattern.trimmed())) patterns.append(pattern.trimmed());
        filters.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace lang

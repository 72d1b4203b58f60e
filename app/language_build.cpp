#include "app/language_build.h"

#include "about/frm_about.h"
#include "lang/lang_dialogs.h"
#include "lang/lang_manager.h"
#include "window/orrery_main.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace app {
namespace {

// The answers a person would give in the dialogs: the proposed name in the given folder, and yes
// to a fresh common original file, so that nothing of an earlier build lingers in it.
class TFolderAnswers final : public lang::LangDialogs
{
  public:
    explicit TFolderAnswers(QString folder) : m_folder(std::move(folder)) {}

    void ShowError(const QString& message) override
    {
        std::fprintf(stderr, "orrery: %s\n", qPrintable(message));
    }
    std::optional<QString> AskSaveFileName(const lang::SaveFileRequest& request) override
    {
        return QDir(m_folder).filePath(request.proposedName);
    }
    bool AskYesNo(const QString&) override { return true; }

  private:
    QString m_folder;
};

} // namespace

int RecordOriginalFiles(window::TOrreryMain& window, lang::TLangManager& manager, const QString& folder)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    // The common original file is named relative to the current folder.
    if (!QDir().mkpath(absolute) || !QDir::setCurrent(absolute)) {
        std::fprintf(stderr, "orrery: cannot write into the folder %s\n", qPrintable(absolute));
        return EXIT_FAILURE;
    }
    const QString appFile = QDir(absolute).filePath(QStringLiteral("orrery.ori"));
    const QString commonFile = QDir(absolute).filePath(QStringLiteral("Common.ori"));
    QFile::remove(appFile);
    manager.SetDialogs(std::make_unique<TFolderAnswers>(absolute));
    manager.SetBuildFileName(appFile);
    manager.SetBuildLanguage(true);
    // Every text the window looks up, then the About box's: its controls, as its language
    // component asks when the box is made, and the texts it builds for a showing.
    window.UseLanguages(manager, QString());
    about::TFrmAbout& box = window.AboutBox();
    box.SetTextDefaults();
    box.BuildAboutText();
    if (!QFileInfo(appFile).isFile() || !QFileInfo(commonFile).isFile()) {
        std::fprintf(stderr, "orrery: could not write %s and %s\n", qPrintable(appFile),
                     qPrintable(commonFile));
        return EXIT_FAILURE;
    }
    std::printf("orrery: wrote %s and %s\n", qPrintable(appFile), qPrintable(commonFile));
    return EXIT_SUCCESS;
}

} // namespace app

// Helpers of the language tests.
#include "lang_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace langtest {

// Builds a manager whose dialogs are replaced by scripted ones before anything can ask a question.
// The script is shared, so the test keeps its own hold on it. The title is the same one that
// LanguageFile() writes as the first section.
std::unique_ptr<lang::TLangManager> MakeManager(const std::shared_ptr<DialogScript>& script)
{
    auto manager = std::make_unique<lang::TLangManager>();
    manager->setObjectName(QStringLiteral("LanMan"));
    manager->SetApplicationTitle(Title);
    manager->SetDialogs(std::make_unique<ScriptedDialogs>(script));
    return manager;
}

// Adds CR LF to every line, the last one included, and puts the byte order mark in front.
std::string Utf16LeFile(const QStringList& lines)
{
    std::string bytes = "\xFF\xFE";
    for (const QString& line : lines) {
        const QString text = line + QStringLiteral("\r\n");
        // Goes through UTF-16 units and not whole characters, low byte first: the euro sign, 20AC,
        // gives AC 20, and an emoji gives two units, so four bytes.
        for (const QChar c : text) {
            bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
            bytes.push_back(static_cast<char>(c.unicode() >> 8));
        }
    }
    return bytes;
}

// Takes the bytes as they are and adds no byte order mark, so the caller decides on the encoding.
std::string AnsiFile(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file; a test that must
// tell them apart has to expect some content.
std::string ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// The inverse of Utf16LeFile() without splitting into lines. Without the mark it returns a telling
// text instead, so that a comparison fails with the reason in its message. A single byte left at
// the end is dropped.
QString Utf16LeText(const std::string& bytes)
{
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE")
        return QStringLiteral("<no UTF-16LE byte order mark>");
    QString text;
    // The casts to unsigned char matter where char is signed: AC would otherwise become a negative
    // number and set all the bits of the high byte.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
}

// Returns void because ASSERT_TRUE needs that. A failure leaves only this helper; the calling test
// is marked as failed but runs on. The file is closed when the function ends, so it can be read
// right afterwards.
void WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Writes a complete header and then the given lines, which have to bring their own section
// headers. The language and the common file go in exactly as passed, so a caller who wants quotes
// includes them. An empty commonFile leaves its entry out altogether.
std::string LanguageFile(const QString& language, const QString& commonFile, const QStringList& lines)
{
    QStringList all = {QLatin1Char('[') + Title + QLatin1Char(']'), QStringLiteral("Language=") + language,
                       QStringLiteral("Created=01.02.2026"), QStringLiteral("Modified=03.04.2026"),
                       QStringLiteral("Version=1.2.3")};
    if (!commonFile.isEmpty()) all.append(QStringLiteral("CommonLanguageFile=") + commonFile);
    all.append(QString());
    all.append(lines);
    return Utf16LeFile(all);
}

} // namespace langtest

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace langtest {
namespace {

// Names an object and returns it with its own type, so creating, naming and assigning fit into one
// expression. The hint becomes the tool tip of a widget but the status tip of anything else, such
// as an action; without a hint neither is set.
template <typename T> T* Named(T* object, const char* name, const char* hint = nullptr)
{
    object->setObjectName(QLatin1String(name));
    if (hint) {
        if constexpr (std::is_base_of_v<QWidget, T>)
            object->setToolTip(QString::fromUtf8(hint));
        else
            object->setStatusTip(QString::fromUtf8(hint));
    }
    return object;
}

} // namespace

// Builds one form with many kinds of controls, at different depths: rbMetric sits in a group box,
// and lbName in a container that has no name. Everything hangs below the form by Qt ownership.
SampleForm::SampleForm(QWidget* owner)
{
    form = Named(new QDialog(owner), "FrmSample", "Sample hint");
    form->setWindowTitle(QStringLiteral("Sample"));
    auto* layout = new QVBoxLayout(form);
    auto* container = new QWidget(form); // unnamed, as layout containers usually are
    layout->addWidget(container);
    auto* inner = new QVBoxLayout(container);
    lbName = Named(new QLabel(QStringLiteral("Name:"), container), "lbName", "Your name");
    bnOk = Named(new QPushButton(QStringLiteral("OK"), container), "bnOk");
    cbLoud = Named(new QCheckBox(QStringLiteral("Loud"), container), "cbLoud", "Louder clicks");
    inner->addWidget(lbName);
    inner->addWidget(bnOk);
    inner->addWidget(cbLoud);
    gbUnits = Named(new QGroupBox(QStringLiteral("Units"), form), "gbUnits");
    rbMetric = Named(new QRadioButton(QStringLiteral("Metric"), gbUnits), "rbMetric");
    lbxColours = Named(new QListWidget(form), "lbxColours");
    lbxColours->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
    // Not the first row, and the same goes for the combo box below, so a selection lost while the
    // items are replaced can be noticed.
    lbxColours->setCurrentRow(1);
    cbxSize = Named(new QComboBox(form), "cbxSize");
    cbxSize->addItems({QStringLiteral("Small"), QStringLiteral("Large")});
    cbxSize->setCurrentIndex(1);
    edName = Named(new QLineEdit(QStringLiteral("Anna"), form), "edName", "First name\nonly");
    edCode = Named(new QLineEdit(form), "edCode", "Code");
    // The mask comes first, so that the text is entered through it; each A demands a letter, which
    // "abc" fulfils.
    edCode->setInputMask(QStringLiteral("AAA"));
    edCode->setText(QStringLiteral("abc"));
    reNotes = Named(new QTextEdit(form), "reNotes");
    reNotes->setPlainText(QStringLiteral("First line\nSecond line"));
    meLog = Named(new QPlainTextEdit(QStringLiteral("log"), form), "meLog", "Log hint");
    mbMain = Named(new QMenuBar(form), "mbMain");
    mnFile = Named(mbMain->addMenu(QStringLiteral("&File")), "mnFile");
    acOpen = Named(mnFile->addAction(QStringLiteral("&Open...")), "acOpen", "Open a file");
    pcPages = Named(new QTabWidget(form), "pcPages", "Pages");
    // Created without a parent; addTab() below hands both pages over to the tab widget, which then
    // owns them.
    tsGeneral = Named(new QWidget, "tsGeneral");
    tsExtra = Named(new QWidget, "tsExtra");
    pcPages->addTab(tsGeneral, QStringLiteral("General"));
    pcPages->addTab(tsExtra, QStringLiteral("Extra"));
    // Only the second tab gets a tool tip of its own, so the form has a tab with one and a tab
    // without.
    pcPages->setTabToolTip(1, QStringLiteral("More settings"));
    tbModes = Named(new QTabBar(form), "tbModes", "Modes");
    tbModes->addTab(QStringLiteral("One"));
    sgValues = Named(new QTableWidget(2, 2, form), "sgValues", "Values");
    pnStatus = Named(new QFrame(form), "pnStatus", "Status");
    tbTool = Named(new QToolButton(form), "tbTool", "Tool hint");
    tbTool->setText(QStringLiteral("Tool"));
    // Gets no object name, so an entry that goes by control names cannot address it.
    unnamed = new QLabel(QStringLiteral("unnamed"), form);
}

// Takes all controls along, as they are direct or indirect children of the form. If there is an
// owner, the form also leaves its list of children and is not deleted again by it.
SampleForm::~SampleForm()
{
    delete form;
}

} // namespace langtest

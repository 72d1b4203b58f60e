// The About box's layout, texts and link handling.
#include "about/frm_about.h"

#include "about/about_texts.h"
#include "about/link_urls.h"
#include "about/rich_links.h"
#include "lang/lang_component.h"
#include "lang/lang_manager.h"
#include "shell/debug_trace.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace about {
namespace {

constexpr int IconSize = 32;
// A caption bar with a close button and nothing else: the window manager is told not to offer
// minimising or maximising, and the box's fixed size keeps it from being resized.
constexpr Qt::WindowFlags DialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QFont fontOf(const QStringList& families, int pixelSize)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

// A lowered line along the bottom edge of its box.
class TBottomLine final : public QWidget
{
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, height() - 2, width() - 1, height() - 2);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
};

} // namespace

void TImage::SetPicture(const QPixmap& picture)
{
    m_picture = picture;
    resize(picture.deviceIndependentSize().toSize());
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(0, 0, m_picture);
}

TAboutRichEdit::TAboutRichEdit(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    // Mouse selection only: without keyboard selection the control draws no caret.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setCursorWidth(0);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);
}

void TAboutRichEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    emit mouseReleased(event->button());
}

void TAboutRichEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    if (auto* box = qobject_cast<TFrmAbout*>(window())) box->RichEdit1Enter();
}

TFrmAbout::TFrmAbout(QWidget* owner) : QDialog(owner, DialogFrame)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setFont(fontOf({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")}, 11));
    // The client area that holds the controls below exactly.
    setFixedSize(345, 311);

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(6, 7, IconSize, IconSize);

    Bevel1 = new TBottomLine(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(5, 251, 337, 9);

    RichEdit1 = new TAboutRichEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(42, 0, 281, 257);
    RichEdit1->setFont(fontOf({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 12));
    // The text lies on the dialog's own background, and follows it when the palette changes.
    RichEdit1->viewport()->setBackgroundRole(QPalette::Window);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 262, 345, 49);

    bnClose = new QPushButton(DefaultCloseCaption(), Panel1);
    bnClose->setObjectName(QStringLiteral("bnClose"));
    bnClose->setGeometry(250, 11, 75, 25);
    bnClose->setDefault(true);

    LangComponent1 = new lang::TLangComponent(this);
    LangComponent1->setObjectName(QStringLiteral("LangComponent1"));
    LangComponent1->setUseCommonLanguageFile(true);

    connect(bnClose, &QPushButton::clicked, this, &TFrmAbout::bnCloseClick);
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, &TFrmAbout::RichEdit1SelectionChange);
    connect(RichEdit1, &TAboutRichEdit::mouseReleased, this, &TFrmAbout::RichEdit1MouseUp);
    // A change of language reaches an open box at once.
    connect(LangComponent1, &lang::TLangComponent::OnLanguageChanged, this, [this] {
        if (isVisible()) ShowTexts();
    });

    SetTextDefaults();
    SetIcon();
    hide();
}

void TFrmAbout::SetTextDefaults()
{
    m_versionFormat = DefaultVersionFormat();
    m_caption = DefaultCaption();
    m_body = DefaultBody();
}

void TFrmAbout::RestoreBuiltInTexts()
{
    bnClose->setText(DefaultCloseCaption());
    SetTextDefaults();
}

void TFrmAbout::SetIcon()
{
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) return;
    Image1->SetPicture(icon.pixmap(QSize(IconSize, IconSize), devicePixelRatioF()));
}

void TFrmAbout::BuildAboutText()
{
    ApplyDialogFrame();
    ShowTexts();
}

void TFrmAbout::ShowTexts()
{
    Translate(KeyVersion, m_versionFormat);
    Translate(KeyCaption, m_caption);
    Translate(KeyBody, m_body);
    setWindowTitle(m_caption);
    RichEdit1->setPlainText(VersionLine() + m_body);
    StyleLinks(RichEdit1);
}

int TFrmAbout::ShowModal()
{
    BuildAboutText();
    CentreOnScreen();
    return exec();
}

QString TFrmAbout::VersionLine() const
{
    return FormatVersionLine(m_versionFormat, ProductVersion());
}

void TFrmAbout::RichEdit1Enter()
{
    // Keyboard selection stays off, so the control never shows a caret; nothing else to hide.
    RichEdit1->setCursorWidth(0);
}

void TFrmAbout::RichEdit1SelectionChange()
{
    LinkAtCaret(RichEdit1, LinkUrl, LinkMail);
    shell::DebugTraceFmt(nullptr, "%s, %s", LinkUrl.toUtf8().constData(), LinkMail.toUtf8().constData());
}

void TFrmAbout::RichEdit1MouseUp(Qt::MouseButton)
{
    if (!LinkUrl.isEmpty()) {
        // A word that merely holds a web prefix is shown as a link but opens nothing.
        if (const std::optional<QUrl> url = WebUrlFor(LinkUrl)) OpenLink(*url, NoBrowserMessage());
    }
    if (!LinkMail.isEmpty()) OpenLink(MailUrlFor(LinkMail, VersionLine()), NoMailMessage());
}

void TFrmAbout::bnCloseClick()
{
    done(QDialog::Accepted);
}

void TFrmAbout::Translate(const char* key, QString& text) const
{
    if (lang::TLangManager* manager = LangComponent1->LanManager())
        manager->TranslateString(objectName(), QString::fromLatin1(key), text, true);
}

// The box is a transient of the calculator window, its owner, which window managers keep above its
// owner within the owner's layer; a calculator that stays on top is in a layer above normal
// windows, so the box stays on top with it, or it would open underneath.
void TFrmAbout::ApplyDialogFrame()
{
    Qt::WindowFlags frame = DialogFrame;
    if (OwnerStaysOnTop()) frame |= Qt::WindowStaysOnTopHint;
    // Changing the flags re-creates the native window, so only do it when they differ.
    if (windowFlags() != frame) setWindowFlags(frame);
}

// The calculator switches its stay-on-top state on its native window, whose flags then say more
// than the widget's.
bool TFrmAbout::OwnerStaysOnTop() const
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) return false;
    const QWindow* handle = owner->windowHandle();
    return (handle ? handle->flags() : owner->windowFlags()).testFlag(Qt::WindowStaysOnTopHint);
}

void TFrmAbout::CentreOnScreen()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TFrmAbout::OpenLink(const QUrl& url, const QString& failureMessage)
{
    // openUrl hands the URL to the desktop's handler as one argument; no shell ever sees it.
    if (!QDesktopServices::openUrl(url) && ErrorHook) ErrorHook(failureMessage);
}

} // namespace about

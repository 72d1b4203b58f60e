// The About box: the program's icon, name and version and the maker's notice, whose web and mail
// links open on a click.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QTextEdit>

#include <functional>

class QPushButton;

namespace lang {
class TLangComponent;
}

namespace about {

// The box's text control: read-only, no caret, and it tells when a mouse button came up, after
// the control has moved its selection for the click.
class TAboutRichEdit : public QTextEdit
{
    Q_OBJECT
  public:
    explicit TAboutRichEdit(QWidget* parent);

  signals:
    void mouseReleased(Qt::MouseButton button);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

// A picture that sizes itself to the picture it shows. Not a QLabel: the language manager treats
// labels as texts, and giving one a caption would wipe its picture.
class TImage : public QWidget
{
    Q_OBJECT
  public:
    using QWidget::QWidget;
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_picture;
};

// Created once by the calculator window, which owns it; hidden until ShowModal.
class TFrmAbout : public QDialog
{
    Q_OBJECT
  public:
    explicit TFrmAbout(QWidget* owner);

    TImage* Image1;
    TAboutRichEdit* RichEdit1;
    QWidget* Bevel1;
    QWidget* Panel1;
    QPushButton* bnClose;
    lang::TLangComponent* LangComponent1;

    // The link under the caret after the last selection change; at most one is non-empty.
    QString LinkUrl;
    QString LinkMail;

    // Receives the message when the desktop cannot open a link (the calculator window routes it
    // to its display). May be empty.
    std::function<void(const QString&)> ErrorHook;

    // Puts back the built-in texts, so a language without some entry shows the default.
    void SetTextDefaults();
    // The same for the button's caption too, before the box is translated into another language.
    void RestoreBuiltInTexts();
    // Image1 := the application's icon at 32 px; keeps the current picture when there is none.
    void SetIcon();
    // Frame, caption, text and link styling from the current texts and language.
    void BuildAboutText();
    // Builds the text once more, then shows the box modally; returns the modal result (1 for OK).
    int ShowModal();
    // "SVersion" with the product version in place of "%s".
    QString VersionLine() const;

    // Handlers, public so that the window and tests can drive them as the controls do.
    void RichEdit1Enter();
    void RichEdit1SelectionChange();
    void RichEdit1MouseUp(Qt::MouseButton button);
    void bnCloseClick();

  private:
    void Translate(const char* key, QString& text) const;
    // Caption, text and link styling, the frame left as it is.
    void ShowTexts();
    void ApplyDialogFrame();
    bool OwnerStaysOnTop() const;
    void CentreOnScreen();
    void OpenLink(const QUrl& url, const QString& failureMessage);

    QString m_versionFormat;
    QString m_caption;
    QString m_body;
};

} // namespace about

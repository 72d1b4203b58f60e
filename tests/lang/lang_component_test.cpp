// The language component: linking, the translation request, and the manager going away.
#include "lang/lang_component.h"
#include "lang/lang_event.h"
#include "lang/lang_manager.h"
#include "tests/support/qt_temp_folder.h"

#include "lang_fixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Counts the requests that reach the manager, by the texts of one form translated with a loaded file.
class LangComponentTest : public ::testing::Test
{
  protected:
    // Gives lbHello a different caption in each of two files, so the label's text later tells
    // which one translated it: "Hallo" comes from Deutsch.lan, "Gemeinsam" from Common.lan and
    // "Hello" means nobody touched it. The component is left without a manager here, so each test
    // decides when the link is made.
    void SetUp() override
    {
        langtest::WriteBytes(m_dir.filePath(QStringLiteral("Deutsch.lan")),
                             langtest::LanguageFile(
                                 QStringLiteral("Deutsch"), QStringLiteral("\"Common.lan\""),
                                 {QStringLiteral("[FrmTest]"), QStringLiteral("lbHello.Caption=\"Hallo\"")}));
        langtest::WriteBytes(m_dir.filePath(QStringLiteral("Common.lan")),
                             langtest::Utf16LeFile({QStringLiteral("[FrmTest]"),
                                                    QStringLiteral("lbHello.Caption=\"Gemeinsam\"")}));
        m_manager->SetLanguageFolder(m_dir.path());
        m_manager->SetLanguage(QStringLiteral("Deutsch"));
        // The object names have to match the section [FrmTest] and the entry lbHello.Caption in
        // the files above; with other names the label would keep "Hello".
        m_form.setObjectName(QStringLiteral("FrmTest"));
        m_label->setObjectName(QStringLiteral("lbHello"));
        QObject::connect(m_component, &lang::TLangComponent::OnLanguageChanged,
                         [this](lang::TLangComponent* sender) {
                             EXPECT_EQ(sender, m_component);
                             ++m_requests;
                         });
    }

    QtTempFolder m_dir;
    std::shared_ptr<DialogScript> m_script = std::make_shared<DialogScript>();
    // Declared before m_form and therefore destroyed after it, so the component, a child of the
    // form, goes while its manager still exists.
    std::unique_ptr<lang::TLangManager> m_manager = langtest::MakeManager(m_script);
    QDialog m_form;
    QLabel* m_label = new QLabel(QStringLiteral("Hello"), &m_form);
    // Owned by m_form through the Qt parent, like the label; the raw pointers here never delete
    // anything by themselves.
    lang::TLangComponent* m_component = new lang::TLangComponent(&m_form);
    int m_requests = 0;
};

TEST_F(LangComponentTest, IsAnInvisibleTileOfItsForm)
{
    EXPECT_EQ(m_component->Form(), &m_form);
    EXPECT_EQ(m_component->size(), QSize(28, 28));
    // A child of a hidden form is invisible anyway, so the form must be shown for the next check
    // to mean something.
    m_form.show();
    EXPECT_FALSE(m_component->isVisible());
    EXPECT_FALSE(m_component->UseCommonLanguageFile());
    EXPECT_EQ(m_component->LanManager(), nullptr);
}

// The checks before processEvents() show that linking itself translates nothing: the label still
// reads "Hello" and no request is counted. Only the event loop delivers the posted request, which
// changes the text and raises the count from 0 to 1.
TEST_F(LangComponentTest, LinkingPostsTheRequestForLater)
{
    m_component->setLanManager(m_manager.get());
    EXPECT_EQ(m_manager->LinkedComponents().size(), 1);
    EXPECT_EQ(m_manager->LinkedComponents().first(), m_component);
    EXPECT_EQ(m_label->text(), QStringLiteral("Hello"));
    EXPECT_EQ(m_requests, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_label->text(), QStringLiteral("Hallo"));
    EXPECT_EQ(m_requests, 1);
}

TEST_F(LangComponentTest, UsesTheCommonFileWhenAsked)
{
    // Set before the link, so it is in force when the posted request arrives; without it the label
    // would become "Hallo".
    m_component->setUseCommonLanguageFile(true);
    m_component->setLanManager(m_manager.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_label->text(), QStringLiteral("Gemeinsam"));
}

TEST_F(LangComponentTest, RequestIsAlwaysForcedAndAlwaysReported)
{
    m_component->setLanManager(m_manager.get());
    QCoreApplication::processEvents();
    // Spoils the translated text while the language stays the same, so only a request that
    // translates regardless can bring "Hallo" back.
    m_label->setText(QStringLiteral("changed"));
    QEvent request(lang::LM_TRANSLATE);
    // sendEvent() delivers before it returns and does not take ownership, so the event can live on
    // the stack and no event loop is needed. Together with the request posted by linking this
    // makes two.
    QCoreApplication::sendEvent(m_component, &request);
    EXPECT_EQ(m_label->text(), QStringLiteral("Hallo"));
    EXPECT_EQ(m_requests, 2);
}

TEST_F(LangComponentTest, ReportsRequestsAlsoWhenTheManagerHasNoFile)
{
    // Has neither folder nor language, so there is nothing to translate with; the signal must come
    // all the same, while the label stays as it was.
    lang::TLangManager empty;
    m_component->setLanManager(&empty);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_requests, 1);
    EXPECT_EQ(m_label->text(), QStringLiteral("Hello"));
}

TEST_F(LangComponentTest, ComponentOutsideAFormNeverAsks)
{
    // The container sits inside a dialog, yet Form() is expected to be null: the component's
    // direct parent has to be the form, and no search goes further up.
    QWidget container(&m_form); // a child widget, not a form
    auto* component = new lang::TLangComponent(&container);
    int requests = 0;
    QObject::connect(component, &lang::TLangComponent::OnLanguageChanged, [&] { ++requests; });
    component->setLanManager(m_manager.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(component->Form(), nullptr);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(m_label->text(), QStringLiteral("Hello"));
}

// The request is delivered, but without a manager it must end there, without even the signal.
TEST_F(LangComponentTest, ComponentWithoutAManagerIgnoresTheRequest)
{
    QEvent request(lang::LM_TRANSLATE);
    QCoreApplication::sendEvent(m_component, &request);
    EXPECT_EQ(m_requests, 0);
}

// Passing null does not unlink: the earlier manager stays set and keeps its entry. A link ends
// when another manager is set or when either side is destroyed, as the tests below show.
TEST_F(LangComponentTest, NoManagerKeepsTheLink)
{
    m_component->setLanManager(m_manager.get());
    m_component->setLanManager(nullptr);
    EXPECT_EQ(m_component->LanManager(), m_manager.get());
    EXPECT_EQ(m_manager->LinkedComponents().size(), 1);
}

TEST_F(LangComponentTest, RelinkingKeepsOneEntryInOneManager)
{
    lang::TLangManager other;
    m_component->setLanManager(m_manager.get());
    m_component->setLanManager(m_manager.get());
    EXPECT_EQ(m_manager->LinkedComponents().size(), 1);
    m_component->setLanManager(&other);
    EXPECT_TRUE(m_manager->LinkedComponents().isEmpty());
    EXPECT_EQ(other.LinkedComponents().size(), 1);
    // Delivers what the links posted while both managers are still alive.
    QCoreApplication::processEvents();
}

TEST_F(LangComponentTest, DestroyedComponentLeavesTheManagersList)
{
    auto* second = new lang::TLangComponent(&m_form);
    m_component->setLanManager(m_manager.get());
    second->setLanManager(m_manager.get());
    // Deleting a child also takes it off its parent's list, so m_form will not delete it a second
    // time.
    delete m_component;
    m_component = nullptr;
    // Has to stop the test on failure, because first() must not be called on an empty list.
    ASSERT_EQ(m_manager->LinkedComponents().size(), 1);
    EXPECT_EQ(m_manager->LinkedComponents().first(), second);
    QCoreApplication::processEvents(); // the deleted component's posted request goes nowhere
}

TEST_F(LangComponentTest, DestroyedManagerLeavesTheComponentUnlinked)
{
    {
        // Dies at the closing brace with the request from the link still in the queue; running the
        // event loop afterwards must neither reach the dead manager nor raise the signal.
        lang::TLangManager shortLived;
        m_component->setLanManager(&shortLived);
    }
    EXPECT_EQ(m_component->LanManager(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_requests, 0);
}

TEST_F(LangComponentTest, ChangingTheLanguageSendsTheRequestAtOnce)
{
    langtest::WriteBytes(
        m_dir.filePath(QStringLiteral("Francais.lan")),
        langtest::LanguageFile(QStringLiteral("\"Français\""), QStringLiteral("\"Common.lan\""),
                               {QStringLiteral("[FrmTest]"), QStringLiteral("lbHello.Caption=\"Bonjour\"")}));
    m_manager->SetLanguageFolder(m_dir.path());
    m_component->setLanManager(m_manager.get());
    QCoreApplication::processEvents();
    // Chosen by the text of the Language entry, without its quotes, and not by the file name
    // Francais.lan. No processEvents() follows, so the new caption proves direct delivery; the
    // count of 2 is one request from linking and one from this call.
    m_manager->SetLanguage(QStringLiteral("Français"));
    EXPECT_EQ(m_label->text(), QStringLiteral("Bonjour"));
    EXPECT_EQ(m_requests, 2);
}

} // namespace

// Applying stored texts to one component, by the row of the read table its class falls under.
#include "lang/class_tables.h"
#include "lang/component_path.h"
#include "lang/component_texts.h"
#include "lang/lang_manager.h"
#include "lang/lang_values.h"
#include "lang/qt_class_map.h"
#include "lang/std_text.h"

#include <QAction>
#include <QTabWidget>
#include <QVariant>

#include <algorithm>

namespace lang {
namespace {

// The read steps of one component: entries under its path in one section of one file.
class ComponentReader
{
  public:
    ComponentReader(const LangFile& file, const QString& section, const QString& path)
        : m_file(file), m_section(StdText(section)), m_path(StdText(path))
    {
    }

    // Caption and hint treat an empty entry differently. An empty or missing .Caption keeps the
    // current caption, while an existing but empty .Hint clears the hint, because Has and not the
    // value decides. The kept text also goes through Dequote and the line-break step, so a caption
    // that already stands in quotes loses them. A stored "Save/r/nas" becomes Save and as on two
    // lines.
    void CaptionHint(QObject* obj, bool withCaption = true) const
    {
        QString caption = withCaption ? CaptionOf(obj) : QString();
        const std::string stored = Raw(".Caption");
        std::string text = stored.empty() ? StdText(caption) : stored;
        caption = Text(Dequote(text), true);
        std::string hint = Has(".Hint") ? Raw(".Hint") : StdText(HintOf(obj));
        SetHint(obj, Text(Dequote(hint), true));
        if (withCaption) SetCaption(obj, caption);
    }

    // An empty entry counts as missing and keeps current, which is dequoted as well. Line-break
    // tokens are not expanded here, so /r/n stays as four characters, unlike in CaptionHint.
    QString Property(const char* suffix, const QString& current) const
    {
        const std::string stored = Raw(suffix);
        return Text(Dequote(stored.empty() ? StdText(current) : stored), false);
    }

    // Narrow lists are replaced by the stored items, up to the first missing or empty one.
    QStringList List(const QStringList& current) const
    {
        // Without this test a component that has no stored list would lose its items, since the
        // loop below starts from an empty list. With three current items and only List[0] and
        // List[1] stored, the result has two items.
        if (Raw(ListName(0)).empty()) return current;
        QStringList items;
        for (int i = 0;; ++i) {
            const std::string value = Dequote(Raw(ListName(i)));
            if (value.empty()) return items;
            items.append(QString::fromStdString(value));
        }
    }

    // Wide lists keep their items beyond the last stored one.
    QStringList WideList(const QStringList& current) const
    {
        if (Raw(ListName(0)).empty()) return current;
        // Starts from the current items, so three items with only List[0] and List[1] stored still
        // give three, the last one unchanged. Stored entries past the end are appended.
        QStringList items = current;
        for (int i = 0;; ++i) {
            const std::string value = Dequote(Raw(ListName(i)));
            if (value.empty()) return items;
            if (i < items.size())
                items[i] = QString::fromStdString(value);
            else
                items.append(QString::fromStdString(value));
        }
    }

    // Entries are matched to the actions by position, so the order of items must be the order in
    // which the file numbers them.
    void MainMenu(const QList<QAction*>& items) const
    {
        for (int i = 0;; ++i) {
            const std::string name = m_path + ".Menu[" + std::to_string(i) + "]";
            // The presence of the entry ends the loop here, not its value: an empty entry blanks
            // its menu's text and reading goes on. A gap in the numbers stops it, so with Menu[0]
            // and Menu[2] stored only the first is applied.
            if (!m_file.hasEntry(m_section, name)) return;
            const std::string text = DequoteMainMenu(m_file.readEntry(m_section, name, {}));
            // Entries beyond the last menu are read but have no effect.
            if (i < items.size()) items[i]->setText(QString::fromStdString(text));
        }
    }

  private:
    std::string ListName(int i) const { return ".List[" + std::to_string(i) + "]"; }
    bool Has(const std::string& suffix) const { return m_file.hasEntry(m_section, m_path + suffix); }
    std::string Raw(const std::string& suffix) const
    {
        return m_file.readEntry(m_section, m_path + suffix, {});
    }

    // Qt breaks lines at LF alone, so the line-break token becomes "\n" in a widget.
    static QString Text(const std::string& text, bool lineBreaks)
    {
        return QString::fromStdString(lineBreaks ? ExpandLineBreaks(text, "\n") : text);
    }

    // Held by reference, so the file must outlive the reader. ReadComponent keeps to this by
    // making a reader for a single ApplyRow call.
    const LangFile& m_file;
    std::string m_section;
    std::string m_path;
};

int StateOf(const QObject* obj)
{
    // An object without a State property gives an invalid QVariant, which reads as 0, the first
    // item.
    return obj->property("State").toInt();
}

void SetCaptionForState(QObject* obj, const QStringList& items, int state)
{
    // A state outside the list, such as -1 or any state with an empty list, leaves the caption as
    // it is.
    if (state >= 0 && state < items.size()) SetCaption(obj, items[state]);
}

// Numeric edits keep their value while unit and label change.
void ReadNumEdit(const ComponentReader& reader, QObject* obj, bool unit)
{
    // Taken before the texts are set, so that the write at the end undoes whatever those setters
    // do to the number.
    const QVariant value = obj->property("Value");
    if (unit) SetTextProperty(obj, "UnitStr", reader.Property(".Unit", TextProperty(obj, "UnitStr")));
    SetTextProperty(obj, "LabelStr", reader.Property(".Label", TextProperty(obj, "LabelStr")));
    // On an object without a Value property the write would create a dynamic one, hence the test.
    if (value.isValid()) obj->setProperty("Value", value);
}

void ReadListKeepIndex(QObject* obj, const QStringList& items)
{
    // The selection is kept as a position, not as a text, so stored items must follow the order of
    // the program's own.
    const int index = SelectedIndexOf(obj);
    SetItems(obj, items);
    SetSelectedIndex(obj, index);
}

// One flat switch over the table's steps.
void ApplyRow(ReadStep step, const ComponentReader& reader, QObject* obj)
{
    switch (step) {
    case ReadStep::CaptionHint:
        return reader.CaptionHint(obj);
    case ReadStep::HintOnly:
        return reader.CaptionHint(obj, false);
    case ReadStep::ListKeepIndex:
        return ReadListKeepIndex(obj, reader.List(ItemsOf(obj)));
    case ReadStep::WideListKeepIndex:
        return ReadListKeepIndex(obj, reader.WideList(ItemsOf(obj)));
    case ReadStep::Lines:
        return SetItems(obj, reader.List(ItemsOf(obj)));
    case ReadStep::HintPropertyWideLines:
        // Read through Property, so an empty .Hint entry keeps the current hint and line-break
        // tokens stay unexpanded, unlike in the CaptionHint step.
        SetHint(obj, reader.Property(".Hint", HintOf(obj)));
        return SetItems(obj, reader.WideList(ItemsOf(obj)));
    case ReadStep::HintAndTextProperty:
        SetHint(obj, reader.Property(".Hint", HintOf(obj)));
        return SetTextProperty(obj, "Text", reader.Property(".Text", TextProperty(obj, "Text")));
    case ReadStep::MainMenu:
        return reader.MainMenu(MainMenuItems(obj));
    case ReadStep::TabSheet:
        reader.CaptionHint(obj);
        if (QTabWidget* tabs = PageControlOf(obj)) tabs->update();
        return;
    case ReadStep::PanelButton: {
        // The state is read before the items are replaced and written back last, so it survives
        // whatever SetItems does to it.
        const int state = StateOf(obj);
        const QStringList items = reader.WideList(ItemsOf(obj));
        SetItems(obj, items);
        // A button without items takes its plain caption and hint. With items, the caption is the
        // item of the current state (state 1 of Off and On gives On) and the .Hint entry is not
        // read.
        if (items.isEmpty())
            reader.CaptionHint(obj);
        else
            SetCaptionForState(obj, items, state);
        obj->setProperty("State", state);
        return;
    }
    case ReadStep::WideStateButton: {
        const int state = StateOf(obj);
        const QStringList items = reader.WideList(ItemsOf(obj));
        SetItems(obj, items);
        // A state past the end shows the last item: state 3 with two items gives index 1. An empty
        // list gives -1, which SetCaptionForState ignores. Only the caption uses the limited
        // index; the property gets the full state back.
        SetCaptionForState(obj, items, std::min(state, int(items.size()) - 1));
        obj->setProperty("State", state);
        return;
    }
    case ReadStep::StateButton: {
        const int state = StateOf(obj);
        const QStringList items = reader.List(ItemsOf(obj));
        SetItems(obj, items);
        // No limit is applied here, so a state past the end of the stored list leaves the caption
        // unchanged.
        SetCaptionForState(obj, items, state);
        obj->setProperty("State", state);
        return;
    }
    case ReadStep::NumEditIfWithUnit:
        return ReadNumEdit(reader, obj, obj->property("WithUnit").toBool());
    case ReadStep::NumEdit:
        return ReadNumEdit(reader, obj, true);
    }
}

} // namespace

void TLangManager::ReadComponent(const QString& formName, const QString& sectionName, QObject* component,
                                 bool useCommon)
{
    Q_UNUSED(formName); // a form's path is its own name, which ComponentPath gives
    const LangFile* file = FileFor(useCommon);
    // Entries are found by component name, so a nameless component is passed over.
    if (!file || !component || component->objectName().isEmpty()) return;
    const ReadRow* row = FindReadRow(StdText(ClassNameOf(component)));
    if (!row) return;
    // The row only chooses the step; section and path choose the entries. The temporary reader
    // lives until ApplyRow returns.
    ApplyRow(row->step, ComponentReader(*file, sectionName, ComponentPath(component, sectionName)),
             component);
}

} // namespace lang

// Trace helpers: the orrery.trace category, the time stamp, locale-free text, the edit control.
#include "shell/debug_trace.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTime>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <vector>

namespace {

// Holds copies, since the context and text handed to a Qt message handler need only last for the
// call.
struct Message
{
    QtMsgType type;
    QString category;
    QString text;
};

// Shared by the handler and the tests; it has to be a global because Qt takes a plain function
// pointer that can carry no state.
std::vector<Message> captured;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    captured.push_back({type, QString::fromUtf8(context.category), text});
}

class DebugTraceTest : public ::testing::Test
{
  protected:
    // The old messages go first and the handler is in place before debug output is switched on, so
    // a test finds only its own lines.
    void SetUp() override
    {
        captured.clear();
        m_previous = qInstallMessageHandler(capture);
        QLoggingCategory::setFilterRules("orrery.trace.debug=true");
    }
    // Runs after a failed ASSERT too, so neither the handler nor a locale set by a test leaks into
    // the next one.
    void TearDown() override
    {
        QLoggingCategory::setFilterRules("");
        qInstallMessageHandler(m_previous);
        std::setlocale(LC_ALL, "C");
    }
    QtMessageHandler m_previous = nullptr;
};

// "hh:mm:ss:msec \t" with blanks, not zeros, in front.
const QRegularExpression Stamp(R"(^([ \d]\d):([ \d]\d):([ \d]\d):([ \d]{3}\d) \t)");

// Turns a matched stamp back into milliseconds since midnight, to compare with QTime. For " 9:
// 5:30:   7" that is (9 * 60 + 5) * 60 + 30 = 32730 seconds, times 1000 plus 7 = 32730007.
int msecOfDay(const QRegularExpressionMatch& m)
{
    return ((m.captured(1).trimmed().toInt() * 60 + m.captured(2).trimmed().toInt()) * 60 +
            m.captured(3).trimmed().toInt()) *
               1000 +
           m.captured(4).trimmed().toInt();
}

} // namespace

// Uses no fixture, because SetUp would switch the category on; the handler is therefore installed
// and put back by hand.
TEST(DebugTraceDefault, IsOffUnlessSwitchedOn)
{
    // ctest runs this suite with QT_LOGGING_RULES unset.
    EXPECT_FALSE(lcTrace().isDebugEnabled());
    EXPECT_STREQ(lcTrace().categoryName(), "orrery.trace");
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    shell::DebugTrace("nothing to see");
    shell::DebugTraceFmt(nullptr, "nor %d", 2);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(captured.empty());
}

TEST_F(DebugTraceTest, DebugTraceSendsTheLineAsItIs)
{
    shell::DebugTrace("1, 2, 0, 0 - 107");
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].type, QtDebugMsg);
    EXPECT_EQ(captured[0].category, "orrery.trace");
    EXPECT_EQ(captured[0].text, "1, 2, 0, 0 - 107");
}

TEST_F(DebugTraceTest, FmtStampsTheLocalTimeAndFormatsInTheCLocale)
{
    // Null when the machine lacks this locale. The test then still checks the stamp and the text,
    // but the decimal point proves less.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // The two readings enclose the call, so the stamp must lie between them, both ends included.
    const int before = QTime::currentTime().msecsSinceStartOfDay();
    shell::DebugTraceFmt(nullptr, "caret %d of %s: %.3f", 7, "Text", 1234.5);
    const int after = QTime::currentTime().msecsSinceStartOfDay();

    ASSERT_EQ(captured.size(), 1u);
    const QString& line = captured[0].text;
    const auto m = Stamp.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    EXPECT_EQ(m.capturedLength(0), 15); // 2+1+2+1+2+1+4, a blank and a tab
    if (after >= before) {              // not across midnight
        EXPECT_GE(msecOfDay(m), before);
        EXPECT_LE(msecOfDay(m), after);
    }
    EXPECT_EQ(line.mid(m.capturedLength(0)), "caret 7 of Text: 1234.500");
    if (german) {
        EXPECT_STREQ(probe, "1,5"); // the process locale really was German meanwhile
    }
}

TEST_F(DebugTraceTest, FmtAppendsEachLineToTheEditControl)
{
    QTextEdit edit;
    edit.setPlainText("start");
    shell::DebugTraceFmt(&edit, "first %d", 1);
    // The line break at the end must not become an empty line: three lines are expected, not four.
    shell::DebugTraceFmt(&edit, "second\n");
    const QStringList lines = edit.toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3) << edit.toPlainText().toStdString();
    EXPECT_EQ(lines[0], "start");
    EXPECT_TRUE(Stamp.match(lines[1]).hasMatch());
    EXPECT_TRUE(lines[1].endsWith(" \tfirst 1"));
    EXPECT_TRUE(lines[2].endsWith(" \tsecond"));
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_TRUE(captured[1].text.endsWith(" \tsecond")); // no empty line in the trace output
}

// Appending "outer" fires textChanged, whose handler traces into the same edit. Each stamp ends in
// a blank and a tab, so a count of one shows that the nested line was kept out of the edit.
TEST_F(DebugTraceTest, TracingFromTheEditsOwnChangeHandlerDoesNotRecurse)
{
    QTextEdit edit;
    QObject::connect(&edit, &QTextEdit::textChanged, [&] { shell::DebugTraceFmt(&edit, "changed"); });
    shell::DebugTraceFmt(&edit, "outer");
    EXPECT_EQ(edit.toPlainText().count(" \t"), 1) << edit.toPlainText().toStdString();
    EXPECT_TRUE(edit.toPlainText().contains("outer"));
    ASSERT_GE(captured.size(), 2u); // the nested line still reaches the trace output
    // The nested line comes last, so the outer one was sent to the trace before it was appended to
    // the edit.
    EXPECT_TRUE(captured.back().text.endsWith("changed"));
}

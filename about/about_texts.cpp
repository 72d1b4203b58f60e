// Built-in texts of the About box and the version line.
#include "about/about_texts.h"

#ifndef ORRERY_VERSION
#error "ORRERY_VERSION must be set by the build"
#endif

namespace about {

QString DefaultVersionFormat()
{
    return QStringLiteral("Orrery Version %s");
}

QString DefaultCaption()
{
    return QStringLiteral("https://orrery.example.org Orrery");
}

QString DefaultBody()
{
    return QStringLiteral("\r\n\r\n"
                          "Copyright \u00a9 2026 The Orrery developers\r\n"
                          "https://orrery.example.org\r\n"
                          "All rights reserved.\r\n"
                          "\r\n"
                          "e-mail: orrery@example.org\r\n");
}

QString DefaultCloseCaption()
{
    return QStringLiteral("OK");
}

QString NoBrowserMessage()
{
    return QStringLiteral("No web browser installed, cannot open the link");
}

QString NoMailMessage()
{
    return QStringLiteral("No mail program installed, cannot send the message");
}

QString ProductVersion()
{
    return QStringLiteral(ORRERY_VERSION);
}

// Walks the format once, left to right, looking one character ahead. The version is appended to
// the result and not scanned again, so a percent sign inside it stays as it is. With version
// "2.1", "100%% %s %s" gives "100% 2.1 %s".
QString FormatVersionLine(const QString& format, const QString& version)
{
    QString line;
    bool versionPlaced = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A null character stands in behind the last one, so a format ending in a lone "%" matches
        // neither pair and keeps it.
        const QChar next = i + 1 < format.size() ? format.at(i + 1) : QChar();
        // Both characters of the pair are consumed, so "%%s" gives a literal "%s" and leaves the
        // version for a later one.
        if (format.at(i) == QLatin1Char('%') && next == QLatin1Char('%')) {
            line += QLatin1Char('%');
            ++i;
        } else if (format.at(i) == QLatin1Char('%') && next == QLatin1Char('s') && !versionPlaced) {
            line += version;
            versionPlaced = true;
            ++i;
        } else {
            line += format.at(i);
        }
    }
    return line;
}

} // namespace about

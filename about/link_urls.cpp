// Building the URLs that the About box hands to the desktop.
#include "about/link_urls.h"

namespace about {

std::optional<QUrl> WebUrlFor(const QString& word)
{
    QString text = word;
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUrl MailUrlFor(const QString& address, const QString& subject)
{
    // The "@" is exempt so that the address stays readable, while "&" in a subject becomes %26 and
    // cannot start another field.
    const QByteArray encoded =
        "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject=" + QUrl::toPercentEncoding(subject);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace about

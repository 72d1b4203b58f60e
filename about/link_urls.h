// Turning a word of the About text into the URL that a click on it opens.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace about {

// The http or https URL that a web-link word stands for: the word itself, or "http://" in front
// of a word that starts with "www.". Nothing for any other word, even one that holds "http:/"
// (another scheme in front, no host, not a valid URL): the texts come from language files, and
// only a plain web address is to reach the browser.
std::optional<QUrl> WebUrlFor(const QString& word);

// "mailto:" with the address and the subject, each percent-encoded (a blank as %20, "+" as %2B),
// so no part of either can add recipients or header fields.
QUrl MailUrlFor(const QString& address, const QString& subject);

} // namespace about

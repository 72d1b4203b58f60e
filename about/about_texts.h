// The About box's texts: their translation keys, their built-in English defaults, and the
// version line made from them.
#pragma once

#include <QString>

namespace about {

// Keys in the About form's section of the common language file.
inline constexpr char KeyVersion[] = "SVersion";
inline constexpr char KeyCaption[] = "SCaptionAbout";
inline constexpr char KeyBody[] = "SAboutNotice";

QString DefaultVersionFormat(); // "Orrery Version %s"
QString DefaultCaption();       // the web address, a blank, "Orrery"
// Two line breaks, then the notice, every line ended by CR LF: the form a language file's
// "/r/n" tokens turn into, so build mode records it back as the same tokens.
QString DefaultBody();

// The caption of the box's button.
QString DefaultCloseCaption(); // "OK"

// Messages for the calculator's display when the desktop cannot open a link.
QString NoBrowserMessage();
QString NoMailMessage();

// The version this program was built as (the project's version).
QString ProductVersion();

// The version format with "%s" replaced by version. The format may come from a language file,
// so it is never handed to printf: "%%" gives "%", the first "%s" the version, and everything
// else, further "%s" included, stays as written.
QString FormatVersionLine(const QString& format, const QString& version);

} // namespace about

// Turns a language file kept as UTF-8 text into the form the language folder's scan reads:
// UTF-16 little-endian after the byte order mark FF FE, every line ended by CR LF.
#include <QFile>
#include <QStringDecoder>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: orrery_language_pack SOURCE.utf8 TARGET\n");
        return EXIT_FAILURE;
    }
    QFile source(QFile::decodeName(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "orrery_language_pack: cannot read %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(source.readAll());
    if (utf8.hasError()) {
        std::fprintf(stderr, "orrery_language_pack: %s is not UTF-8 text\n", argv[1]);
        return EXIT_FAILURE;
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    QString packed;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        packed += line + QStringLiteral("\r\n");
    }
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : packed) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    QFile target(QFile::decodeName(argv[2]));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(bytes) != bytes.size() ||
        !target.flush()) {
        std::fprintf(stderr, "orrery_language_pack: cannot write %s\n", argv[2]);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

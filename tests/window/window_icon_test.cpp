// The window icon: raw pictures found by name, read per size, and the same pixels as the PNGs of
// the installed icon theme, which the build renders from the same vector source.
#include "app/window_icon.h"
#include "tests/support/qt_temp_folder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// side x side pixels of one colour, as 32-bit words 0xAARRGGBB of straight alpha in this machine's
// byte order.
QByteArray Raw(int side, QColor colour)
{
    const QRgb pixel = colour.rgba();
    QByteArray bytes;
    for (int i = 0; i < side * side; ++i)
        bytes.append(reinterpret_cast<const char*>(&pixel), sizeof pixel);
    return bytes;
}

TEST(WindowIcon, TakesEverySizeThatItsFileNamePromisesAndReadsItsPixels)
{
    QtTempFolder dir;
    WriteFile(dir.filePath("2.argb"), Raw(2, QColor(200, 40, 10)));
    WriteFile(dir.filePath("4.argb"), Raw(4, QColor(0, 0, 255, 128)));
    WriteFile(dir.filePath("8.argb"), Raw(3, Qt::red)); // shorter than its name promises
    WriteFile(dir.filePath("notes.txt"), "not a picture");
    WriteFile(dir.filePath("x.argb"), Raw(2, Qt::red));

    const QIcon icon = app::ResourceIcon(dir.path());
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(2, 2), QSize(4, 4), QSize(8, 8)}));

    const QImage small = icon.pixmap(QSize(2, 2)).toImage();
    ASSERT_EQ(small.size(), QSize(2, 2));
    EXPECT_EQ(small.pixelColor(1, 1), QColor(200, 40, 10));
    const QImage half = icon.pixmap(QSize(4, 4)).toImage();
    ASSERT_EQ(half.size(), QSize(4, 4));
    EXPECT_EQ(half.pixelColor(0, 3).alpha(), 128);
    EXPECT_EQ(half.pixelColor(0, 3).blue(), 255);
    EXPECT_TRUE(icon.pixmap(QSize(8, 8)).isNull()); // the short file gives no picture at all
}

TEST(WindowIcon, IsNullForAFolderWithoutPictures)
{
    QtTempFolder dir;
    WriteFile(dir.filePath("16.png"), "not raw pixels");
    EXPECT_TRUE(app::ResourceIcon(dir.path()).isNull());
    EXPECT_TRUE(app::ResourceIcon(dir.filePath("missing")).isNull());
}

TEST(WindowIcon, GivesNoPictureForAFileLongerOrShorterThanItsNamePromises)
{
    QtTempFolder dir;
    WriteFile(dir.filePath("2.argb"), Raw(2, Qt::red) + "x");
    WriteFile(dir.filePath("3.argb"), Raw(3, Qt::red).chopped(1));
    WriteFile(dir.filePath("4.argb"), QByteArray());
    const QIcon icon = app::ResourceIcon(dir.path());
    for (const int side : {2, 3, 4})
        EXPECT_TRUE(icon.pixmap(QSize(side, side)).isNull()) << side;
}

// The disabled and selected looks come from the style, from the same picture.
TEST(WindowIcon, GivesTheDisabledAndSelectedLooksAtTheSizeAskedFor)
{
    QtTempFolder dir;
    WriteFile(dir.filePath("4.argb"), Raw(4, QColor(30, 160, 90)));
    const QIcon icon = app::ResourceIcon(dir.path());
    const QImage normal = icon.pixmap(QSize(4, 4)).toImage();
    ASSERT_EQ(normal.pixelColor(2, 2), QColor(30, 160, 90));
    for (const QIcon::Mode mode : {QIcon::Disabled, QIcon::Selected}) {
        const QImage look = icon.pixmap(QSize(4, 4), mode).toImage();
        ASSERT_EQ(look.size(), QSize(4, 4)) << mode;
        EXPECT_NE(look.convertToFormat(QImage::Format_ARGB32), normal) << mode;
    }
}

class BuiltIconTest : public ::testing::TestWithParam<int>
{
};

TEST_P(BuiltIconTest, ShowsThePixelsOfTheInstalledThemeIcon)
{
    const int side = GetParam();
    const QIcon icon = app::ResourceIcon(QStringLiteral(ORRERY_WINDOW_ICON_DIR));
    ASSERT_TRUE(icon.availableSizes().contains(QSize(side, side)));
    const QImage window = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage theme =
        QImage(QStringLiteral(ORRERY_THEME_ICON_DIR "/%1x%1/apps/org.example.Orrery.png").arg(side))
            .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(theme.isNull());
    ASSERT_EQ(window.size(), theme.size());
    int differing = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const QRgb a = window.pixel(x, y), b = theme.pixel(x, y);
            // Premultiplied storage rounds the colour of half-transparent edge pixels a little.
            const int slack = qAlpha(b) == 255 ? 0 : 255 / std::max(1, qAlpha(b)) + 1;
            if (qAlpha(a) != qAlpha(b) || std::abs(qRed(a) - qRed(b)) > slack ||
                std::abs(qGreen(a) - qGreen(b)) > slack || std::abs(qBlue(a) - qBlue(b)) > slack)
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

// Qt's X11 platform sends each picture as straight 0xAARRGGBB words: one handed over in that
// format is sent as it is, with no conversion at start, and its pixels are those of the theme.
TEST_P(BuiltIconTest, IsHandedOverInTheFormatTheWindowSystemTakes)
{
    const int side = GetParam();
    const QIcon icon = app::ResourceIcon(QStringLiteral(ORRERY_WINDOW_ICON_DIR));
    const QImage window = icon.pixmap(QSize(side, side)).toImage();
    EXPECT_EQ(window.format(), QImage::Format_ARGB32);
    const QImage theme =
        QImage(QStringLiteral(ORRERY_THEME_ICON_DIR "/%1x%1/apps/org.example.Orrery.png").arg(side));
    ASSERT_EQ(theme.format(), QImage::Format_ARGB32);
    EXPECT_TRUE(window == theme);
}

INSTANTIATE_TEST_SUITE_P(WindowIcon, BuiltIconTest, ::testing::Values(16, 48, 256),
                         [](const auto& info) { return std::to_string(info.param) + "Pixels"; });

} // namespace

/*
 * Checks custom background pictures at two levels: the plain image functions get small synthetic
 * pictures, and the page's model works on real files in a temporary folder. In the model tests a
 * picture is written outside that folder, imported by a coroutine and given a blur level; once the
 * debounce has run out, the path of a blurred variant becomes the preview. Saving puts the path,
 * level and primary colour into the theme section, which the tests read back with stored. A blur
 * starts only when a test advances the fake clock or saves, and it ends on a worker, so its result
 * has to be waited for.
 */
#include "SettingsPagesFixture.h"

#include "core/settings/CustomBackground.h"
#include "ui/settings/BackgroundImageFiles.h"
#include "ui/settings/BackgroundPalette.h"
#include "ui/settings/CustomBackgroundModel.h"

#include "EventLoop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Each colour belongs to exactly one swatch, so a case demands that swatch and also the absence of
// the other five.
TEST(BackgroundPalette, SwatchesOfKnownColours)
{
    struct Case {
        const char* name;
        QColor colour;
        const char* swatch;
    };
    const Case cases[] = {{"dark muted", QColor(0x30, 0x38, 0x40), "darkMuted"},
                          {"muted", QColor(0x60, 0x70, 0x88), "muted"},
                          {"light muted", QColor(0xB0, 0xB8, 0xC8), "lightMuted"},
                          {"dark vibrant", QColor(0x80, 0x10, 0x10), "darkVibrant"},
                          {"vibrant", QColor(0x20, 0x60, 0xE0), "vibrant"},
                          {"light vibrant", QColor(0x80, 0xC0, 0xFF), "lightVibrant"}};
    for (const Case& c : cases) {
        const BackgroundPalette palette = extractPalette(filled(QSize(40, 30), c.colour));
        const std::map<std::string, std::optional<QRgb>> swatches{
            {"darkMuted", palette.darkMuted}, {"muted", palette.muted},           {"lightMuted", palette.lightMuted},
            {"darkVibrant", palette.darkVibrant}, {"vibrant", palette.vibrant}, {"lightVibrant", palette.lightVibrant}};
        for (const auto& [name, swatch] : swatches)
            EXPECT_EQ(swatch.has_value(), name == c.swatch) << c.name << " " << name;
        ASSERT_TRUE(palette.seedColor().has_value()) << c.name;
        // Only red is compared, and within 8: for the dark muted colour, red 0x30 is 48, so a seed
        // from 40 to 56 passes.
        EXPECT_NEAR(qRed(*palette.seedColor()), c.colour.red(), 8) << c.name;
    }
    // Black and white say nothing: no swatch, no seed.
    EXPECT_FALSE(extractPalette(filled(QSize(10, 10), Qt::black)).seedColor().has_value());
    EXPECT_FALSE(extractPalette(filled(QSize(10, 10), Qt::white)).seedColor().has_value());
    // A null image has no pixels at all and must give an empty seed just as black and white do.
    EXPECT_FALSE(extractPalette(QImage()).seedColor().has_value());
}

TEST(BackgroundPalette, SeedPrefersMutedOverVibrant)
{
    // Ten of the hundred rows turn dark muted, so the vibrant blue still covers 90 percent of the
    // picture. The seed has to follow the order of preference, not the larger area.
    QImage image = filled(QSize(100, 100), QColor(0x20, 0x60, 0xE0));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x)
            image.setPixelColor(x, y, QColor(0x30, 0x38, 0x40));
    const BackgroundPalette palette = extractPalette(image);
    ASSERT_TRUE(palette.vibrant && palette.darkMuted);
    EXPECT_EQ(palette.seedColor(), palette.darkMuted);
}

TEST(BackgroundImageFiles, VariantNamesAndBlur)
{
    struct Case {
        const char* path;
        double level;
        const char* variant;
    };
    // The level is cut, not rounded: 37.6 gives 37 and 0.9 gives 0. One ending .jpg is taken off
    // before the level is added, so a.jpg.jpg keeps its first one, while another ending such as
    // .png stays in the name.
    for (const Case& c : {Case{"/bg/origin_bg_5.jpg", 37.6, "/bg/origin_bg_5_37.jpg"},
                          Case{"/bg/picture.png", 12.0, "/bg/picture.png_12.jpg"},
                          Case{"/bg/a.jpg.jpg", 0.9, "/bg/a.jpg_0.jpg"}})
        EXPECT_EQ(blurredVariantPath(QString::fromLatin1(c.path), c.level), QString::fromLatin1(c.variant)) << c.path;

    // A hard edge becomes a ramp; a flat colour stays flat.
    QImage edge = filled(QSize(60, 10), Qt::black);
    for (int y = 0; y < 10; ++y)
        for (int x = 30; x < 60; ++x)
            edge.setPixelColor(x, y, Qt::white);
    const QImage blurred = gaussianBlurred(edge, 4.0);
    // Columns 2 and 57 lie far from the edge at column 30 but close to the picture's borders.
    // Exact 0 and 255 show that nothing from beyond a border is mixed in. Column 27 was black, so
    // a value above 10 there proves that the white spread.
    EXPECT_EQ(qRed(blurred.pixel(2, 5)), 0);
    EXPECT_EQ(qRed(blurred.pixel(57, 5)), 255);
    EXPECT_NEAR(qRed(blurred.pixel(30, 5)), 128, 30);
    EXPECT_GT(qRed(blurred.pixel(27, 5)), 10);
    EXPECT_EQ(gaussianBlurred(filled(QSize(20, 20), QColor(10, 200, 30)), 5).pixelColor(10, 10), QColor(10, 200, 30));
}

TEST(BackgroundImageFiles, BlurWritesASmallJpegBesideThePicture)
{
    TempAppDirs dirs;
    const QString path = QDir(dirs.root()).filePath(QStringLiteral("origin_bg_1.jpg"));
    ASSERT_TRUE(filled(QSize(1200, 600), QColor(0x60, 0x70, 0x88)).save(path, "JPEG"));
    const QString blurred = blurBackgroundImageNow(path, 50);
    EXPECT_EQ(blurred, QDir(dirs.root()).filePath(QStringLiteral("origin_bg_1_50.jpg")));
    const QImage written(blurred);
    // The variant is scaled down with its 2:1 shape kept, from 1200 by 600 to 500 by 250. The size
    // is read from the written file, not from an image in memory.
    EXPECT_EQ(written.size(), QSize(500, 250));
    EXPECT_EQ(blurBackgroundImageNow(QDir(dirs.root()).filePath(QStringLiteral("none.jpg")), 50), QString());
}

TEST(BackgroundImageFiles, ImportTakesPicturesOnly)
{
    TempAppDirs dirs;
    const QString folder = QDir(dirs.root()).filePath(QStringLiteral("bg"));
    const QString png = QDir(dirs.root()).filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(filled(QSize(30, 20), Qt::red).save(png, "PNG"));
    const QString imported = importBackgroundImageNow(png, folder, 1234);
    // The third argument becomes the number in the name, and the copy is called .jpg although the
    // source is a PNG.
    EXPECT_EQ(imported, QDir(folder).filePath(QStringLiteral("temp_1234.jpg")));
    EXPECT_EQ(QImage(imported).size(), QSize(30, 20));

    // The name promises a JPEG but the bytes are text, so the import has to judge by the content.
    // It must also leave no file under the name it would have used.
    const QString text = QDir(dirs.root()).filePath(QStringLiteral("notes.jpg"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_EQ(importBackgroundImageNow(text, folder, 1235), QString());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("temp_1235.jpg"))));
}

// The background page's model over the real settings file, its folder a
// temporary one, time on the fake clock.
class CustomBackgroundTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the lines below use its dirs and services. No QML engine
        // creates this model, so the test keeps the engine's order itself: set the properties,
        // then call componentComplete.
        SettingsPagesFixture::SetUp();
        folder = QDir(dirs.root()).filePath(QStringLiteral("bg"));
        QDir().mkpath(folder);
        model.setFolder(folder);
        model.setServices(&*services);
        model.componentComplete();
    }
    // Writes PNG data whatever ending the name has. The file lands beside the model's folder, not
    // in it, so files() does not count it. A helper that returns a value cannot use ASSERT_TRUE,
    // hence the EXPECT.
    QString picture(const char* name, QColor colour)
    {
        const QString path = QDir(dirs.root()).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(filled(QSize(640, 480), colour).save(path, "PNG"));
        return path;
    }
    void import(const QString& path)
    {
        awaitTask(model.importing(QUrl::fromLocalFile(path)));
        ASSERT_TRUE(model.hasPicture());
    }
    // Lets the debounce run out and the blur on the worker finish.
    void settleBlur()
    {
        clock->advance(std::chrono::milliseconds(CustomBackgroundModel::kDebounceMilliseconds));
        // Preview and picture are the same path until a variant is ready. If a variant is already
        // shown, the two differ at once and this waits for nothing, so the helper suits the first
        // blur after an import.
        waitUntil([&] { return model.preview() != model.picture(); });
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QString folder;
    CustomBackgroundModel model;
};

TEST_F(CustomBackgroundTest, MovesWithinTheDebounceBlurOnceAtTheLastLevel)
{
    import(picture("a.png", QColor(0x60, 0x70, 0x88)));
    EXPECT_EQ(model.level(), 0);
    EXPECT_EQ(model.preview(), model.picture());
    // Each pause of 200 ms has to be shorter than the debounce, otherwise level 10 or 20 would get
    // a variant of its own and the file count below would be more than two.
    for (const double level : {10.0, 20.0, 30.0}) {
        model.setLevel(level);
        clock->advance(200ms);
        drainEvents();
    }
    EXPECT_EQ(model.preview(), model.picture());
    settleBlur();
    EXPECT_EQ(model.preview(), blurredVariantPath(model.picture(), 30));
    // Only the last level was blurred: the import and one variant.
    EXPECT_EQ(files().size(), 2) << files().join(' ').toStdString();
    EXPECT_EQ(model.levelText(), "Blur Level: 30");
}

TEST_F(CustomBackgroundTest, SaveAtAFractionalLevelNamesFilesAndStoresTheBackground)
{
    import(picture("a.png", QColor(0x60, 0x70, 0x88)));
    model.setLevel(37.6);
    settleBlur();
    clock->advance(1s);
    // The saved names carry this millisecond, so it is read right before saving and the fake clock
    // must not be advanced in between.
    const qint64 m = Clock::instance().now().toMSecsSinceEpoch();
    awaitTask(model.saving());
    const ThemeSettings saved = stored<ThemeSettings>();
    EXPECT_EQ(saved.customBackground, QDir(folder).filePath(QStringLiteral("origin_bg_%1.jpg").arg(m)));
    EXPECT_EQ(saved.customBackgroundBlur, 37.6);
    // The setting keeps the full 37.6 while the file name holds 37, so the path has to be derived
    // from the level in the same way when the background is read back.
    EXPECT_EQ(model.preview(), QDir(folder).filePath(QStringLiteral("origin_bg_%1_37.jpg").arg(m)));
    EXPECT_TRUE(QFileInfo::exists(model.preview()));
    ASSERT_TRUE(saved.primaryColor.has_value());
    // The application background is the saved blurred file.
    EXPECT_EQ(customBackgroundImage(saved).filePath, model.preview());
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), "Save Success");
}

TEST_F(CustomBackgroundTest, SaveDuringTheDebounceBlursTheCurrentLevelFirst)
{
    import(picture("a.png", QColor(0x60, 0x70, 0x88)));
    model.setLevel(20);
    settleBlur();
    // The preview still belongs to level 20 and the clock is not moved, so the save itself has to
    // make the variant for 45. Otherwise the stored level would name a file that does not exist.
    model.setLevel(45);
    awaitTask(model.saving());
    const ThemeSettings saved = stored<ThemeSettings>();
    EXPECT_EQ(saved.customBackgroundBlur, 45.0);
    EXPECT_TRUE(model.preview().endsWith(QStringLiteral("_45.jpg"))) << model.preview().toStdString();
    EXPECT_EQ(customBackgroundImage(saved).filePath, model.preview());
    // The debounce has nothing left to do.
    clock->advance(1s);
    drainEvents();
    EXPECT_TRUE(model.preview().endsWith(QStringLiteral("_45.jpg")));
}

TEST_F(CustomBackgroundTest, ABlurEndingAfterResetIsDropped)
{
    import(picture("a.png", QColor(0x60, 0x70, 0x88)));
    model.setLevel(40);
    // The blur is started here and the reset follows with no events handled in between, so the
    // result can reach the model only after the reset.
    clock->advance(std::chrono::milliseconds(CustomBackgroundModel::kDebounceMilliseconds));
    model.reset();
    // The variant's file shows that the worker got as far as writing it. Only then does draining
    // the events prove that the late result leaves the preview empty.
    waitUntil([&] { return files().filter(QStringLiteral("_40")).size() == 1; });
    drainEvents();
    EXPECT_EQ(model.preview(), QString());
    EXPECT_FALSE(model.hasPicture());
}

TEST_F(CustomBackgroundTest, ResetClearsAPickedColourAndTheBackground)
{
    settings.theme.get().primaryColor = 0xFFE91E63;
    settings.theme.get().customBackground = QStringLiteral("/gone.jpg");
    settings.theme.get().customBackgroundBlur = 12.0;
    // Stored before the reset, so the empty values read back below can only come from the reset,
    // which writes them without a separate save.
    saveSection(settings.theme);
    model.reset();
    const ThemeSettings saved = stored<ThemeSettings>();
    EXPECT_FALSE(saved.primaryColor.has_value());
    EXPECT_FALSE(saved.customBackground.has_value());
    EXPECT_EQ(saved.customBackgroundBlur, 0.0);
}

TEST_F(CustomBackgroundTest, AFileThatIsNoPictureFailsToImport)
{
    const QString text = QDir(dirs.root()).filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words");
    file.close();
    awaitTask(model.importing(QUrl::fromLocalFile(text)));
    EXPECT_FALSE(model.hasPicture());
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), "Import Failed");
    // A failed import ends with a toast and must not leave a partial copy behind.
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(CustomBackgroundTest, APictureOutsideTheFolderIsCopiedInNeverMoved)
{
    const QString outside = picture("mine.jpg", QColor(0x60, 0x70, 0x88));
    settings.theme.get().customBackground = outside;
    // Called a second time so that the model takes up the background just put into the record, as
    // if the page were opened with it.
    model.componentComplete();
    awaitTask(model.saving());
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(stored<ThemeSettings>().customBackground->startsWith(folder));
}

} // namespace
} // namespace vantelo::test

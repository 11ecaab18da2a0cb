// Which systems count as able to show Chinese: a process sees only the fonts of one folder, and
// the answer must follow the fonts' coverage, whatever their family names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "font_probe.h"

namespace {

struct FontCase {
    const char* name;
    const char* file;  // as Debian installs it
    bool covers_chinese;
    const char* rules = "";  // fontconfig rules besides the font
};

// A rule that puts a face before every name asked for, as a desktop's or a user's rules may.
constexpr const char* dejavu_for_every_name =
    "<match target=\"pattern\"><edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
    "<string>DejaVu Sans</string></edit></match>";

// The probe's answer with only `font_file` installed, under `rules`.
QString probe_with(const QString& font_file, const QString& rules) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("fonts");
    QFile::link(font_file, dir.filePath("fonts/" + QFileInfo(font_file).fileName()));
    const QString conf = dir.filePath("fonts.conf");
    if (!tavro::testing::write_fonts_conf(
            conf, QStringLiteral("<dir>%1</dir><cachedir>%2</cachedir>%3")
                      .arg(dir.filePath("fonts"), dir.filePath("cache"), rules)))
        return "no config";
    return tavro::testing::run_with_fonts(QStringLiteral(TAVRO_CHINESE_FONT_PROBE), conf);
}

TEST(ChineseFont, FoundByWhatAFontCoversNotByItsName) {
    const FontCase cases[] = {
        {"ar_pl_uming", "/usr/share/fonts/truetype/arphic/uming.ttc", true},
        {"noto_cjk", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", true},
        {"dejavu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false},
        // fontconfig answers "宋体" with DejaVu Sans, which has no Chinese.
        {"dejavu_for_every_name", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false,
         dejavu_for_every_name},
    };
    int probed = 0;
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFile::exists(c.file)) continue;  // that font package is not installed here
        ++probed;
        EXPECT_EQ(probe_with(c.file, c.rules).toStdString(), c.covers_chinese ? "1" : "0");
    }
    if (probed == 0) GTEST_SKIP() << "none of the fonts is installed";
}

}  // namespace

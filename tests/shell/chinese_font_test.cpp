// Which systems count as able to show Chinese: a process sees only the fonts of one folder, and
// the answer must follow the fonts' coverage, whatever their family names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct FontCase {
    const char* name;
    const char* file;  // as Debian installs it
    bool covers_chinese;
};

// The probe's answer with only `font_file` installed.
QString probe_with(const QString& font_file) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("fonts");
    QFile::link(font_file, dir.filePath("fonts/" + QFileInfo(font_file).fileName()));
    const QString conf = dir.filePath("fonts.conf");
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly)) return "no config";
    f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                           "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                .arg(dir.filePath("fonts"), dir.filePath("cache"))
                .toUtf8());
    f.close();
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", conf);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(TAVRO_CHINESE_FONT_PROBE), {});
    if (!probe.waitForFinished(60000)) return "no answer";
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}

TEST(ChineseFont, FoundByWhatAFontCoversNotByItsName) {
    const FontCase cases[] = {
        {"ar_pl_uming", "/usr/share/fonts/truetype/arphic/uming.ttc", true},
        {"noto_cjk", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", true},
        {"dejavu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false},
    };
    int probed = 0;
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFile::exists(c.file)) continue;  // that font package is not installed here
        ++probed;
        EXPECT_EQ(probe_with(c.file), c.covers_chinese ? "1" : "0");
    }
    if (probed == 0) GTEST_SKIP() << "none of the fonts is installed";
}

}  // namespace

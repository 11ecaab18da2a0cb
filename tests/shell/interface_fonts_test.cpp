// The faces the windows are drawn in are the program's choice, the same on a fresh machine and
// on one with more font packages or a desktop's own font rules.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "font_probe.h"

namespace {

using tavro::testing::own_fonts_conf;
using tavro::testing::run_with_fonts;
using tavro::testing::write_fonts_conf;

// Faces and metrics under the machine's own fonts, and again with a rule in front of them that
// puts two other installed faces before whatever face is asked for (as a user's or a package's
// rules do: fonts-noto-mono makes Noto Sans Mono the monospace face, fonts-noto-core Noto Serif
// the face for SimSun): a serif face, and the Traditional Chinese cut of the Song face.
TEST(InterfaceFonts, StayTheSameWhateverFacesTheSystemPrefers) {
    QTemporaryDir dir;
    const QString preferring = dir.filePath("fonts.conf");
    ASSERT_TRUE(write_fonts_conf(
        preferring, QStringLiteral("<include ignore_missing=\"no\">%1</include>"
                                   "<match target=\"pattern\"><edit name=\"family\" "
                                   "mode=\"prepend\" binding=\"strong\"><string>DejaVu "
                                   "Serif</string><string>AR PL UMing TW</string></edit></match>")
                        .arg(own_fonts_conf())));
    const QString probe = QStringLiteral(TAVRO_INTERFACE_FONTS_PROBE);
    const QStringList own = run_with_fonts(probe, own_fonts_conf()).split('\n');
    const QStringList other = run_with_fonts(probe, preferring).split('\n');
    ASSERT_EQ(own.size(), 6) << own.join('\n').toStdString();
    ASSERT_EQ(other.size(), own.size()) << other.join('\n').toStdString();
    for (int i = 0; i < own.size(); ++i) EXPECT_EQ(other[i].toStdString(), own[i].toStdString());
}

}  // namespace

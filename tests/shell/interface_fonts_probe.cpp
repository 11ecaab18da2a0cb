// Prints the faces the windows are drawn in, one line per font the program asks for: the main
// and compact font of each language and the motor list's, with the face, its size and line
// height in pixels, and the face that draws Chinese characters in it. Run by the font test under
// fonts of its choosing (FONTCONFIG_FILE), since a process reads its fonts only once.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <cstdio>

#include "drawn_face.h"
#include "info/ui/motorcodes_window.h"
#include "shell/language_walker.h"

namespace {

void print(const QString& what, const QFont& font) {
    const QFontInfo face(font);
    const QString chinese = tavro::testing::drawn_face(QString::fromUtf8("通信设置"), font);
    std::printf("%s: %s %dpx, line %dpx, Chinese in %s\n", qPrintable(what),
                qPrintable(face.family()), face.pixelSize(), QFontMetrics(font).height(),
                qPrintable(chinese));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tavro::use_interface_fonts();
    // Without a motor list file: only its font counts here.
    tavro::MotorcodesWindow motors(QStringLiteral("/nonexistent"));
    for (std::uint8_t lang : {0, 1}) {
        const QString name = lang == 0 ? "Chinese" : "English";
        const tavro::LanguageFonts fonts = tavro::language_fonts(lang);
        print(name + " main", fonts.main);
        print(name + " compact", fonts.compact);
        motors.setFont(fonts.main);
        motors.change_my_language();
        print(name + " motor list", motors.RichTextBox1->font());
    }
    return 0;
}

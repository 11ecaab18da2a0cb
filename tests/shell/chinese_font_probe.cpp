// Prints 1 when the start-up would find a font for the Chinese texts, else 0. Run by the font
// test with the fonts it chooses (FONTCONFIG_FILE), since a process reads its fonts only once.
#include <QGuiApplication>
#include <cstdio>

#include "shell/language_walker.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::puts(tavro::chinese_font_present() ? "1" : "0");
    return 0;
}

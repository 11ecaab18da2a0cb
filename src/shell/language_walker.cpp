#include "shell/language_walker.h"

#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <exception>

#include "platform/lang_tag.h"
#include "platform/lang_tag_ui.h"
#include "shell/all_forms.h"

namespace tavro {
namespace {

// Runs one step of one window; a failure is noted and the walk goes on.
template <typename Step>
void run_step(QStringList& failed, const FormRef& f, const char* step, Step&& s) {
    try {
        s();
    } catch (const std::exception&) {
        failed << f.name + ": " + QLatin1String(step);
    } catch (...) {
        failed << f.name + ": " + QLatin1String(step);
    }
}

void set_caption(const FormRef& f, const QString& caption) {
    f.window->setWindowTitle(caption);
    if (f.sub) f.sub->setWindowTitle(caption);
}

void run_captions(QStringList& failed, const FormRef& f, std::uint8_t lang) {
    run_step(failed, f, "captions", [&] {
        if (const auto c = window_caption(f.contract->lang_tag(), lang)) set_caption(f, *c);
        apply_lang_tags(f.window, lang);
    });
}

void run_fonts(QStringList& failed, const FormRef& f, const LanguageFonts& fonts) {
    run_step(failed, f, "fonts", [&] {
        f.window->setFont(f.row->font == FontClass::compact ? fonts.compact : fonts.main);
        // A heading has a class font of the desktop's, which a window's font does not always
        // reach (a window made after a switch kept it): the headings take their grid's face.
        for (QHeaderView* heading : f.window->findChildren<QHeaderView*>())
            heading->setFont(heading->parentWidget()->font());
    });
}

void run_own_step(QStringList& failed, const FormRef& f) {
    run_step(failed, f, "own step", [&] {
        f.contract->change_my_language();
        // The frame shows what the window's caption became.
        if (f.sub) f.sub->setWindowTitle(f.window->windowTitle());
    });
}

}  // namespace

namespace {

const QString song_family() {
    return QString::fromUtf8("宋体");
}

// Where Debian's fonts-wine puts Wine's Tahoma, which fontconfig does not index.
const char* const tahoma_files[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                    "/usr/share/wine/fonts/tahomabd.ttf"};

// By the face's own name: hasFamily() takes fontconfig's word, and fontconfig's rules (a
// package's, a desktop's, a user's) may answer with another face that stands in for the name.
bool installed(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The installed faces of `faces`, in their order: a face that is missing would stand in the list
// for whatever face fontconfig prefers in its place.
QStringList installed(std::initializer_list<const char*> faces) {
    QStringList present;
    for (const char* face : faces)
        if (installed(QLatin1String(face))) present << QLatin1String(face);
    return present;
}

}  // namespace

void use_interface_fonts() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!installed("Tahoma"))
        for (const char* file : tahoma_files)
            if (QFile::exists(QLatin1String(file)))
                QFontDatabase::addApplicationFont(QLatin1String(file));
    // Asked for in this order when the face itself is missing.
    const QStringList song = installed(
        {"SimSun", "AR PL UMing CN", "Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei"});
    QFont::insertSubstitutions(song_family(), song);
    // Chinese characters among Latin ones (a name, a file's text) are drawn in the Song face of
    // the Chinese windows, not in the first CJK face fontconfig finds (Noto's Japanese cut).
    QFont::insertSubstitutions("Tahoma",
                               installed({"DejaVu Sans", "Liberation Sans", "Noto Sans"}) + song);
    // The motor list asks for the desktop's fixed-pitch face. Where that is fontconfig's
    // "monospace" it stays DejaVu Sans Mono, installed with the program, whatever monospace face
    // another package brings (Noto Sans Mono's lines are a sixth taller: fewer motors in view).
    QFont::insertSubstitutions("monospace", installed({"DejaVu Sans Mono"}) + song);
}

bool chinese_font_present() {
    // By coverage, not by name: a face that is not among the substitutes still renders the
    // Chinese texts through the font fallback.
    return installed(song_family()) ||
           !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
}

LanguageFonts language_fonts(std::uint8_t lang) {
    if (lang == 0) {
        const QString song = song_family();
        return {QFont(song, 11), QFont(song, 9)};
    }
    QFont compact("Tahoma");
    compact.setPointSizeF(8.5);
    return {QFont("Tahoma", 9), compact};
}

QStringList change_all_language(const AllForms& forms, std::uint8_t lang) {
    QStringList failed;
    forms.for_each_made([&](const FormRef& f) { run_captions(failed, f, lang); });
    const LanguageFonts fonts = language_fonts(lang);
    forms.for_each_made([&](const FormRef& f) { run_fonts(failed, f, fonts); });
    forms.for_each_made([&](const FormRef& f) { run_own_step(failed, f); });
    return failed;
}

QStringList change_window_language(const FormRef& f, std::uint8_t lang) {
    QStringList failed;
    run_captions(failed, f, lang);
    run_fonts(failed, f, language_fonts(lang));
    run_own_step(failed, f);
    return failed;
}

}  // namespace tavro

// The language switch: the choice written to sys.ini when it changes, menu captions and tool tips
// from the built-in tables, Qt's own translations of its standard buttons and dialogs, then the
// language walk over every window (language_walker.h).
#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTranslator>
#include <vector>

#include "platform/ini_file.h"
#include "platform/language.h"
#include "platform/program_folder.h"
#include "shell/language_walker.h"
#include "shell/mdi_form1.h"
#include "shell/menu_table.h"
#include "shell/window_placement.h"

namespace tavro {
namespace {

// Qt's Chinese for its message boxes and file dialogs (OK, Cancel, Yes, No, ...), loaded once
// and installed only while the interface is Chinese. Without the file they stay English.
void use_qt_translations(std::uint8_t lang) {
    static QTranslator* chinese = nullptr;
    static bool loaded = false;
    if (!chinese) {
        chinese = new QTranslator(qApp);
        loaded = chinese->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    if (!loaded) return;
    if (lang == 0)
        QCoreApplication::installTranslator(chinese);
    else
        QCoreApplication::removeTranslator(chinese);
}

}  // namespace

void MDIForm1::switch_to_chinese() {
    switch_language(0);
}
void MDIForm1::switch_to_english() {
    switch_language(1);
}

void MDIForm1::switch_language(std::uint8_t lang) {
    if (cur_lang != lang)
        write_private_profile_string("sys", "lang", lang == 0 ? "0" : "1",
                                     sys_folder() + "/sys.ini");
    cur_lang = lang;
    use_qt_translations(lang);
    // A window the new texts make larger (or the workspace smaller) stays whole where it was; a
    // top-level one stays whole on its screen.
    std::vector<QMdiSubWindow*> whole;
    std::vector<QWidget*> whole_on_screen;
    const QRect workspace(QPoint(0, 0), mdi->viewport()->size());
    all_forms.for_each_made([&](const FormRef& f) {
        if (f.sub && f.sub->isVisible() && !f.sub->isMinimized() && !f.sub->isMaximized() &&
            workspace.contains(f.sub->geometry()))
            whole.push_back(f.sub);
        if (!f.sub && f.window->isVisible() && !f.window->isMinimized() &&
            !f.window->isMaximized() &&
            f.window->screen()->availableGeometry().contains(f.window->frameGeometry()))
            whole_on_screen.push_back(f.window);
    });
    apply_menu_captions();
    // The menu bar's new captions may change its height: the workspace takes its new size now,
    // before the windows fit themselves into it.
    if (layout()) layout()->activate();
    change_all_language();
    for (QMdiSubWindow* s : whole) s->move(moved_inside(s->geometry(), mdi->viewport()->size()));
    for (QWidget* t : whole_on_screen)
        t->move(moved_onto(t->frameGeometry(), t->screen()->availableGeometry()));
}

void MDIForm1::apply_menu_captions() {
    const bool partner = Tavro_Brenla_Other_mode == 1;
    for (const MenuEntry& e : menu_entries())
        if (QAction* a = menu(QString::fromUtf8(e.name)))
            a->setText(QString::fromUtf8(menu_caption(e, cur_lang, partner)));
    for (const ToolButtonEntry& t : toolbar_entries()) {
        QAction* a = tool(QString::fromUtf8(t.key));
        if (!a || QLatin1String(t.key) == QLatin1String("icoarrange")) continue;
        a->setToolTip(QString::fromUtf8(cur_lang == 0             ? t.zh
                                        : partner && t.en_partner ? t.en_partner
                                                                  : t.en));
    }
}

void MDIForm1::change_all_language() {
    // The pages' name columns follow the language whether their windows are made or not: the
    // page models are the program's, the windows only show them.
    for (const auto& page : program_->pages.pages.pages()) page->apply_language(cur_lang);
    tavro::change_all_language(all_forms, cur_lang);
}

}  // namespace tavro

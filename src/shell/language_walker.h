#pragma once
// The language walk (change_all_language): the one place that runs the steps of a language
// switch over every window of the workspace, in this order, each in the language `lang`:
//
//   1. Captions: every window's caption by the window rule of its LangTag, then the captions of
//      its tagged controls (platform/lang_tag_ui.h: labels, frames, check boxes, option buttons,
//      the selected tab, one- and two-state buttons), those inside frames and tabs included.
//   2. Fonts: the main or compact font of the window's row in the workspace table, to the window
//      and its controls ("宋体" 11 pt / 9 pt in Chinese, "Tahoma" 9 pt / 8.5 pt in English).
//   3. The window's own language step, WorkspaceWindow::change_my_language(), in all_forms
//      order: whatever the Tags cannot say. This is where a window puts its lists, headings, grid
//      name columns and column widths, its texts built from tables, the partner edition's
//      reserved rows, and the sizes and places that depend on the new font (it runs after step
//      2 for that reason). A window that sets a font of its own on a control does it here.
//
// Contract for the author of a window: give each control whose caption follows the language its
// Tag with set_tag(); put everything else in change_my_language(), reading cur_lang. The window
// needs no entry here and the walker has no branch for any window.
//
// The steps are independent: a step that fails for one window (it throws) is passed over and the
// walk goes on with the next step and the next window; nothing is reported to the user.
// User-interface thread only.
#include <QFont>
#include <QStringList>
#include <cstdint>

namespace tavro {

class AllForms;
struct FormRef;

struct LanguageFonts {
    QFont main;
    QFont compact;
};
LanguageFonts language_fonts(std::uint8_t lang);

// Makes "Tahoma" and "宋体" resolve to the faces nearest to the ones the layouts were drawn
// with: Tahoma itself where the system has it or carries Wine's metric-compatible copy, AR PL
// UMing (a Song face with the same one-em line) for "宋体"; else the wider faces of the system.
// Chinese characters in Tahoma take the Song face too, and the generic "monospace" (the motor
// list's) is DejaVu Sans Mono. Faces are found by their own names, whatever other faces the
// system's fontconfig rules prefer. Idempotent; a missing face falls back, it never fails.
void use_interface_fonts();
// A face that renders the Chinese texts is installed: "宋体" itself or any face covering
// Simplified Chinese.
bool chinese_font_present();

// Walks every window of `forms` made so far; gives "window: step" for each step that failed.
QStringList change_all_language(const AllForms& forms, std::uint8_t lang);
// The same three steps for one window, made after the last walk.
QStringList change_window_language(const FormRef& f, std::uint8_t lang);

}  // namespace tavro

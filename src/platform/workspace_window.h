#pragma once
// The window contract: what the main window and the program need of every window of the
// workspace, whatever its subsystem. Each window class implements it once; the workspace table
// creates it, and the language and edition passes are plain loops over it.
//
// User-interface thread only. The window is owned by its frame in the main window (or is a
// top-level window owned by the program); the contract object lives as long as its widget.
#include <QSize>
#include <QString>
#include <cstdint>

class QWidget;

namespace tavro {

class PolledWindow;

// A step that a menu entry takes on its window before showing it.
enum class PreStep : std::uint8_t {
    none,
    browse,     // the dictionary browser in browse mode (show_reason 0)
    tab_write,  // the settings transfer window on its tab 0, write to the drive
    tab_read,   // the same window on its tab 1, read from the drive
};

class WorkspaceWindow {
  public:
    virtual ~WorkspaceWindow() = default;

    // The window's own widget (inside its frame).
    virtual QWidget* widget() = 0;

    // Its position in all_forms, told once, when the window is made.
    virtual std::uint8_t meindex() const = 0;
    virtual void set_meindex(std::uint8_t i) = 0;
    // Read-once values are read again on the next pass.
    virtual bool must_fresh() const = 0;
    virtual void set_must_fresh(bool on) = 0;

    // The window's own language step, in cur_lang. The language walk (shell/language_walker.h)
    // has already set the window's caption from its LangTag, the captions of every control that
    // carries a Tag (platform/lang_tag_ui.h: give a control its Tag with set_tag(), two-state
    // buttons "打开/OPEN|关闭/CLOSE") and the window's font. Here goes the rest: lists, headings,
    // grid name columns and widths, texts from tables, the partner edition's reserved rows, and
    // sizes and places that depend on the new font. Throwing ends only this step.
    virtual void change_my_language() = 0;
    // The LangTag ("中文/English", optionally followed by "\" and more); the partner edition
    // gives some windows another one, which shows from the next language step.
    virtual QString lang_tag() const = 0;
    virtual void set_lang_tag(const QString& tag) = 0;
    // Edition step: the window's own changes in the partner edition (layout, texts).
    virtual void apply_edition(bool /*partner*/) {}
    // No Chinese font on a system that is not Chinese: the window's two-state buttons keep their
    // English captions and are left alone by the language step from now on.
    virtual void keep_english_captions() {}

    // Another child window became the active one.
    virtual void Form_Deactivate() {}
    // The first time it is shown, whichever way (a menu entry, a project file, the link, the
    // object picker), the window may size itself for a workspace of size `main`; by default it
    // keeps its own size.
    virtual void size_for_first_show(QSize /*main*/) {}

    // What a menu entry prepares before the window is shown; windows without such a step ignore it.
    virtual void pre_step(PreStep /*step*/) {}

    // Polled windows: the page or PolledPage contract that page polling reads; null otherwise.
    virtual PolledWindow* polled() { return nullptr; }
};

}  // namespace tavro

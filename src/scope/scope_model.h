#pragma once
// The Scope window's model: everything the window only places and forwards. It owns the capture
// state, the set-up (channels, trigger, boxes), the capture exchange (the scheduler's scope
// activity), the display (scales, traces, labels) and the cursors; and here live the .scope file
// export and import, Import mode, the clipboard text and the scope's language step.
//
// The program's scope module makes one, hands `activity()` to BackgroundCycle::set_scope and
// forwards LinkHost::capture_running / stop_capture_ui to it.
//
// For the window, which places widgets and forwards events:
//   setup.channels[0..4]  object/unit lists, enable/hide/auto boxes, scale/offset/value texts;
//                         events: enable_box_pressed (mouse press), object_chosen, list_focused,
//                         comparison_chosen, mask_box_changed, edge_clicked, key_press(box, key)
//   setup                 period_text, trigger_offset_text, sample_count_text,
//                         trigger_level_text, mask_text, period_caption, edge,
//                         comparison_items/index, mask_in_use/enabled
//   acquisition           start_or_stop, reread, start_caption(), single, capture.progress,
//                         port_closed and box_has_focus hooks
//   display               trace_points, time_texts, top_texts, bottom_texts, zoom_text,
//                         label_channel, trace colours; events: hide_changed, auto_changed,
//                         unit_chosen, scale_arrow, offset_arrow, offset_key_press, small_scale
//   cursors               cursor_button, pan_button, channel_chosen, mouse_down/move/up (twips of
//                         the plot), line(), zoom_rect(), is_highlighted, x1_text .. dy_text
//   here                  export_to, import_from, back_to_normal, mode_caption, here_link_shown,
//                         clipboard_text, change_scope_language
// Each part has a `changed` hook for repainting.
// UI-free; user-interface thread.
#include <QString>
#include <functional>

#include "link/ref_values.h"
#include "scope/scope_acquisition.h"
#include "scope/scope_capture_state.h"
#include "scope/scope_cursors.h"
#include "scope/scope_display.h"
#include "scope/scope_file.h"
#include "scope/scope_setup.h"

namespace tavro {

class Dictionary;
class DriveLink;
struct LinkState;

inline const QString bad_scope_file_en =
    QStringLiteral("Not a valid scope file, nothing was changed: ");
inline const QString bad_scope_file_cn = QString::fromUtf8("示波器文件无效，未做任何改动: ");
inline const QString export_failed_en = QStringLiteral("The scope file could not be written: ");
inline const QString export_failed_cn = QString::fromUtf8("示波器文件无法写入: ");
inline const QString no_xls_en =
    QStringLiteral("Scope files are not saved as spreadsheets (.xls).");
inline const QString no_xls_cn = QString::fromUtf8("示波器文件不能保存为表格文件(.xls)。");
inline const QString capture_busy_en = QStringLiteral("A capture is running: stop it first.");
inline const QString capture_busy_cn = QString::fromUtf8("正在采集，请先停止。");

class ScopeModel {
  public:
    ScopeModel(DriveLink& link, LinkState& state, const Dictionary& dict);

    ScopeCaptureState capture;
    ScopeSetup setup;
    ScopeAcquisition acquisition;
    ScopeDisplay display;
    ScopeCursors cursors;

    Activity* activity() { return &acquisition; }
    // Loading of the window.
    void load() { setup.load(); }

    // Export to a path the save dialog gave; an empty path (cancelled) does nothing.
    // Failures say so. True when written.
    bool export_to(QString path);
    // Import of a path the open dialog gave; the file is checked whole first, a bad
    // file gives a message and changes nothing. True when imported.
    bool import_from(const QString& path);
    bool import_bytes(const QByteArray& bytes);
    // The link "Here": back to Normal mode.
    void back_to_normal() { set_scope_mode(false); }
    void set_scope_mode(bool import);
    bool import_mode() const { return capture.scope_mode != 0; }
    QString mode_caption;  // mode caption
    bool here_link_shown = false;
    // Copy: rows of four tab-separated raw values joined by CR.
    QString clipboard_text() const;
    // change_scope_language and the object lists' texts after cur_lang changed.
    void change_scope_language();

    // Something shown changed.
    std::function<void()> changed;

  private:
    ScopeFile file_of_window() const;
    void notify();

    LinkState& st_;
    const Dictionary& dict_;
    RefValues file_refs_;  // an imported file's reference values, for the scope alone
};

}  // namespace tavro

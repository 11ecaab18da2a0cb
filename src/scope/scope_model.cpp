/*
 * Ties the scope parts together and handles .scope files and Import mode. The constructor points
 * the display at the link's reference values and makes each finished capture run
 * display.Movingdata. Export builds a ScopeFile from the boxes, channels and samples. Import
 * checks the parsed file against the dictionary and the capture buffer before writing the setup,
 * the file's reference values and the samples, then switches to Import mode and replays
 * Movingdata. set_scope_mode decides whose reference values the display uses.
 */
#include "scope/scope_model.h"

#include "dictionary/dictionary.h"
#include "link/link_state.h"
#include "platform/text_helpers.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "platform/program_file.h"
#include "platform/save_file.h"
#include "scope/scope_notice.h"
#include "scope/scope_scaling.h"

namespace tavro {
namespace {
QString normal_caption() {
    return lang_text(QString::fromUtf8("示波器模式:正常"), "Scope Mode:Normal");
}
QString import_caption() {
    return lang_text(QString::fromUtf8("示波器模式:导入。切换到正常模式按 "),
                     "Scope Mode:Import.Switch to Normal mode press ");
}
int sample_rows(const QString& count_text) {
    // The count box rounded and held to 1..scope_max_samples: 0 gives one row.
    const double n = round_half_even(val(count_text.toStdString()));
    return static_cast<int>(std::clamp(n, 1.0, double(scope_max_samples)));
}
}  // namespace

// capture is declared before setup, acquisition, display and cursors, so it exists when they take
// references to it.
ScopeModel::ScopeModel(DriveLink& link, LinkState& state, const Dictionary& dict)
    : setup(link, state, capture, dict),
      acquisition(link, state, capture, setup),
      display(setup, capture),
      cursors(display, capture),
      st_(state),
      dict_(dict) {
    mode_caption = normal_caption();
    display.refs = &st_.ref_values;
    // Every finished capture goes straight into the display.
    acquisition.on_capture = [this] { display.Movingdata(); };
}

void ScopeModel::notify() {
    if (changed) changed();
}

ScopeFile ScopeModel::file_of_window() const {
    ScopeFile f;
    f.period_text = setup.period_text;
    f.count_text = setup.sample_count_text;
    // Taken from whatever refs points at, so in Import mode the file's own values are written
    // back.
    for (int i = 0; i < 5; ++i)
        f.refs[static_cast<std::size_t>(i)] = display.refs->value[static_cast<std::size_t>(i)];
    for (int ch = 0; ch < scope_channel_count; ++ch) {
        const ScopeChannel& c = setup.channels[static_cast<std::size_t>(ch)];
        ScopeFileChannel& fc = f.channels[static_cast<std::size_t>(ch)];
        // A channel counts as on only with an object shown; its unit key is written either way.
        fc.on = c.enabled && c.shown_entry();
        fc.name = fc.on ? strip_blanks(c.shown_entry()->en_name) : scope_file_null;
        fc.key = c.unit_key;
    }
    // Never past the samples held, whatever the count box says.
    const int rows =
        static_cast<int>(std::clamp(round_half_even(val(setup.sample_count_text.toStdString())),
                                    0.0, double(scope_max_samples)));
    // Rows follow the count box held to 0..scope_max_samples, so the file never reads past the
    // sample buffers.
    for (int n = 0; n < rows; ++n) {
        std::array<std::int32_t, 4> s{};
        for (int ch = 0; ch < 4; ++ch)
            s[static_cast<std::size_t>(ch)] =
                setup.channels[static_cast<std::size_t>(ch)].samples[static_cast<std::size_t>(n)];
        f.samples.push_back(s);
    }
    return f;
}

bool ScopeModel::export_to(QString path) {
    // NUL, CR and LF in the path become spaces before any use.
    for (QChar bad : {QChar(0), QChar(13), QChar(10)}) path.replace(bad, ' ');
    if (path.trimmed().isEmpty()) return false;
    // Refused when the last four characters contain xls in any case, such as .xls, .XLS or xlsx.
    if (path.right(4).contains("xls", Qt::CaseInsensitive)) {
        scope_notice(no_xls_cn, no_xls_en);
        return false;
    }
    const SaveResult saved = save_file(path, scope_file_text(file_of_window()));
    if (!saved) {
        scope_notice(export_failed_cn, export_failed_en, file_not_saved(path, saved));
        return false;
    }
    return true;
}

bool ScopeModel::import_from(const QString& path) {
    if (path.isEmpty()) return false;
    // Only a regular file of a size a capture can have is read: a FIFO, a device or a huge file
    // is refused without blocking.
    constexpr qint64 longest = 4 * 1024 * 1024;
    // The size limit is passed to read_program_file, which gives no data for anything it refuses.
    const ProgramFile f = read_program_file(path, longest);
    if (!f.ok()) {
        scope_notice(bad_scope_file_cn, bad_scope_file_en, path);
        return false;
    }
    return import_bytes(f.data);
}

bool ScopeModel::import_bytes(const QByteArray& bytes) {
    // Importing would overwrite the samples, so it is refused while a capture runs or the link's
    // scope phase is not idle.
    if (acquisition.capture_running() || st_.scope_phase != ScopePhase::idle) {
        scope_notice(capture_busy_cn, capture_busy_en);
        return false;
    }
    QString why;
    const std::optional<ScopeFile> f = parse_scope_file(bytes, &why);
    // The channels' objects and the size of the capture are checked before anything changes.
    int bytes_per_sample = 0;
    if (f) {
        // The loop stops at the first channel that fails, keeping that channel's reason.
        for (int ch = 0; ch < 4 && why.isEmpty(); ++ch) {
            const ScopeFileChannel& c = f->channels[static_cast<std::size_t>(ch)];
            if (!c.on) continue;
            const OdEntry e = dict_.get_od_entry(c.key);
            // A returned entry with another key means the key is unknown, which is treated like a
            // non-capture type (size 0).
            const int size = e.key == c.key ? scope_value_size(e.type_name) : 0;
            if (size == 0) why = QStringLiteral("line %1: no object of a capture type").arg(3 + ch);
            bytes_per_sample += size;
        }
        const double count = round_half_even(val(f->count_text.toStdString()));
        // Example: four channels of 4 bytes make 16 bytes per sample, and 16 times the count must
        // stay within scope_buffer_bytes.
        if (why.isEmpty() && bytes_per_sample * count > scope_buffer_bytes)
            why = QStringLiteral("line 1: more than 8192 bytes of samples");
    }
    // A parse failure and a failed check both end here, before any state has been written.
    if (!f || !why.isEmpty()) {
        scope_notice(bad_scope_file_cn, bad_scope_file_en, why);
        return false;
    }

    setup.period_text = f->period_text;
    setup.sample_count_text = f->count_text;
    setup.period_caption = period_label(val(f->period_text.toStdString()));
    // The file's reference values serve this scope alone; the drive's stay as they are.
    for (int i = 0; i < 5; ++i)
        file_refs_.store(all_ref_tokens[static_cast<std::size_t>(i)],
                         f->refs[static_cast<std::size_t>(i)]);
    // The display uses the file's values until set_scope_mode(false) points it back at the link
    // state's.
    display.refs = &file_refs_;
    for (int ch = 0; ch < 4; ++ch) {
        const ScopeFileChannel& c = f->channels[static_cast<std::size_t>(ch)];
        ScopeChannel& sc = setup.channels[static_cast<std::size_t>(ch)];
        if (!c.on) {
            sc.enabled = false;
            // A channel that is off gets readback 0 and is disabled.
            capture.scope_map_readback[static_cast<std::size_t>(ch)] = 0;
            continue;
        }
        capture.scope_map_readback[static_cast<std::size_t>(ch)] = c.key;
        const int p = setup.entry_index_or_add(c.key, ch);
        sc.enabled = true;
        setup.select_object(ch, p + 1);
    }
    // Only rows present in the file are written; later rows keep their earlier values.
    for (std::size_t n = 0; n < f->samples.size(); ++n)
        for (int ch = 0; ch < 4; ++ch)
            setup.channels[static_cast<std::size_t>(ch)].samples[n] =
                f->samples[n][static_cast<std::size_t>(ch)];
    set_scope_mode(true);
    capture.bytes_per_sample = bytes_per_sample;
    capture.sample_count =
        static_cast<std::int32_t>(round_half_even(val(f->count_text.toStdString())));
    // Movingdata needs a byte count, so scope_raw_count[1] is set to bytes per sample times count.
    // With either of them zero the setup is imported but nothing is drawn.
    if (capture.bytes_per_sample != 0 && capture.sample_count != 0) {
        capture.scope_raw_count[1] = capture.bytes_per_sample * capture.sample_count;
        display.Movingdata();
    }
    notify();
    return true;
}

void ScopeModel::set_scope_mode(bool import) {
    if (import) {
        capture.scope_mode = 1;
        mode_caption = import_caption();
        here_link_shown = true;
    } else {
        // The drive's reference values and settings are read afresh.
        st_.restart_background();
        capture.scope_mode = 0;
        display.refs = &st_.ref_values;
        here_link_shown = false;
        mode_caption = normal_caption();
        // clear_plot_labels drops the import's labels and hides its traces until the next capture.
        display.clear_plot_labels();
    }
    notify();
}

QString ScopeModel::clipboard_text() const {
    QStringList rows;
    const int n = sample_rows(setup.sample_count_text);
    for (int r = 0; r < n; ++r) {
        QStringList row;
        for (int ch = 0; ch < 4; ++ch)
            row << QString::number(
                setup.channels[static_cast<std::size_t>(ch)].samples[static_cast<std::size_t>(r)]);
        rows << row.join('\t');
    }
    // Rows are joined by CR with none after the last.
    return rows.join('\r');
}

void ScopeModel::change_scope_language() {
    // Only a caption containing uS describes a window; it is rebuilt in the new language, and any
    // other caption becomes the idle one.
    if (display.zoom_text.contains("uS")) {
        const SampleRange r = display.visible();
        display.zoom_text =
            zoom_caption(display.zoom_depth, r.first, r.last, display.period_ticks());
    } else {
        display.zoom_text = zoom_caption_idle();
    }
    mode_caption = here_link_shown ? import_caption() : normal_caption();
    setup.rename_items();
    notify();
}

}  // namespace tavro

/*
 * Holds the tuner window's state without widgets: the Unlock-then-Start gate, the sweep status,
 * the held sweep data with their analysed curves, and .bode Save and Load. start_sweep gathers
 * what is busy from the port and the shared LinkState, then arms the SweepActivity, whose end
 * comes back through sweep_finished or sweep_refused. Every analysis runs on a copy of the curves,
 * so a failure keeps the previous data and plot. State changes emit changed for the window to
 * redraw.
 */
#include "tuner/tuner_model.h"

#include "link/link_state.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "platform/program_file.h"
#include "platform/save_file.h"
#include "tuner/bode_file.h"

namespace tavro {
namespace {

// Far above any sweep file (a few hundred short lines); anything larger is no sweep file.
constexpr qint64 largest_bode_bytes = 2 * 1024 * 1024;

// The warning shown on ticking Unlock, in the language lang_text picks.
QString unlock_text() {
    return lang_text(
        QString::fromUtf8("警告:即将解锁[启动]按钮。\r\n"
                          "点击[启动]按钮,电机将不受外部信号控制自动运行一定时间与距离,"
                          "请确保机械与人身安全。\r\n"
                          "点击[确认]进行解锁。"),
        QString::fromUtf8("Warning:to unlock [Start] button.\r\n"
                          "Press the [Start] button,motor will run for a while and "
                          "some distance,please make sure that machine and personal "
                          "safety。\r\n"
                          "press [OK] to unlock。"));
}

const char* const bode_file_wrong = "the bode file is wrong!";

// Shows a sweep object key as its upper bits and low byte in hex, joined by a colon: key 0x608102
// passes 0x6081 and 0x02 to hex_text.
QString object_text(std::int32_t key) {
    return QString::fromStdString(hex_text(static_cast<std::uint32_t>(key) >> 8, 4) + ":" +
                                  hex_text(static_cast<std::uint32_t>(key) & 0xFF, 2));
}

}  // namespace

// The callbacks route the activity's end of a sweep into this model; capture_running defaults to
// reading the shared scope phase and may be replaced.
TunerModel::TunerModel(DriveLink& link, LinkState& state) : st_(state), activity_(link, state) {
    capture_running = [this] { return st_.scope_phase != ScopePhase::idle; };
    activity_.on_finished = [this](const SweepData& d) { sweep_finished(d); };
    activity_.on_refused = [this](std::int32_t key) { sweep_refused(key); };
}

// unlocked_ follows the tick while the dialog is open; Cancel or unticking clears both flags, and
// changed lets the window untick the box again.
void TunerModel::unlock_toggled(bool ticked) {
    unlocked_ = ticked;
    if (ticked && msg_box(unlock_text(), notice_title(), MsgButtons::OkCancel) == MsgResult::Ok) {
        start_enabled_ = true;
    } else {
        unlocked_ = false;
        start_enabled_ = false;
    }
    emit changed();
}

void TunerModel::start_sweep(const SweepTexts& texts) {
    if (!start_enabled_) return;
    SweepBusy busy;
    // An unset port_is_open counts as a closed port, while an unset capture_running counts as no
    // capture.
    busy.port_closed = !port_is_open || !port_is_open();
    busy.bulk_transfer = st_.bulk_mode != bulk_none;
    busy.capture = capture_running && capture_running();
    busy.download = st_.download_active != DownloadState::idle;
    const SweepStart start = check_sweep_start(texts, busy);
    // Without settings, the result's text and title are shown and the model stays as it was.
    if (!start.settings) {
        msg_box(start.text, start.title);
        return;
    }
    status_ = SweepStatus::acquiring;
    activity_.arm(*start.settings);
    // Start and Unlock are cleared so every sweep needs a new confirmed Unlock.
    start_enabled_ = false;
    unlocked_ = false;
    emit changed();
}

void TunerModel::sweep_finished(const SweepData& d) {
    status_ = SweepStatus::finished;
    // Only a successful analysis of the copy replaces data_ and curves_, so a failed one keeps the
    // last good plot.
    TunerCurves c = curves_;
    if (FirstAnalyse(d, c)) {
        data_ = d;
        curves_ = c;
        analysed_ = true;
        emit analysed();
    } else {
        msg_box(lang_text(QString::fromUtf8("扫频数据无法分析。"),
                          "The sweep data could not be analysed."),
                notice_title());
    }
    emit changed();
}

void TunerModel::sweep_refused(std::int32_t key) {
    // changed comes before the modal message so the window shows Finished while it is open.
    status_ = SweepStatus::finished;
    emit changed();
    msg_box(lang_text(QString::fromUtf8("驱动器拒绝了扫频对象 %1，扫频已结束。"),
                      "The drive refused the sweep object %1; the sweep has ended.")
                .arg(object_text(key)),
            notice_title());
}

void TunerModel::port_closed() {
    // The port's close has already ended the sweep; a lost link with the port left open has not.
    st_.tuner_active = SweepState::idle;
    st_.tuner_step = TunerStep::warm_up;
    if (status_ == SweepStatus::acquiring) status_ = SweepStatus::finished;
    unlocked_ = false;
    start_enabled_ = false;
    emit changed();
}

bool TunerModel::save_bode(const QString& path) {
    if (path.isEmpty() || activity_.running()) return false;
    // Writes whatever data_ holds: the last analysed sweep or load, or default data before either.
    const SaveResult saved = save_file(path, write_bode(data_));
    if (!saved) {
        msg_box(lang_text(QString::fromUtf8("bode文件保存失败: %1"),
                          "The bode file could not be saved: %1")
                    .arg(file_not_saved(path, saved)),
                notice_title());
        return false;
    }
    return true;
}

bool TunerModel::load_bode(const QString& path) {
    if (path.isEmpty() || activity_.running()) return false;
    std::optional<SweepData> d;
    const ProgramFile file = read_program_file(path, largest_bode_bytes);
    if (file.ok()) d = read_bode(file.data);
    TunerCurves c = curves_;
    if (!d || !FirstAnalyse(*d, c)) {
        msg_box(bode_file_wrong, "Notice");
        return false;
    }
    data_ = *d;
    curves_ = c;
    analysed_ = true;
    // settings_loaded comes first so the setting boxes already show the loaded values when plot
    // and buttons refresh.
    emit settings_loaded();
    emit analysed();
    emit changed();
    return true;
}

QString TunerModel::status_text() const {
    switch (status_) {
        case SweepStatus::not_started:
            return lang_text(QString::fromUtf8("未启动"), "Not start");
        case SweepStatus::acquiring:
            return lang_text(QString::fromUtf8("采集中"), "Acquiring");
        case SweepStatus::finished:
            break;
    }
    return lang_text(QString::fromUtf8("结束"), "Finished");
}

QString TunerModel::load_factor_text() const {
    return analysed_ ? QString::fromStdString(decimal_text(curves_.load_factor)) : QString();
}

SweepTexts TunerModel::settings_texts() const {
    return {QString::number(data_.mag_current), QString::number(data_.start_f),
            QString::number(data_.end_f), QString::number(data_.step_f)};
}

}  // namespace tavro

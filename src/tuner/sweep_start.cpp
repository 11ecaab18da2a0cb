/*
 * Decides whether Start may begin a sweep. Refusals come back as a text and a title, checked in
 * this order: closed port, other transfers, the four ranges, then the stop-after-first-step rule.
 * Only a full pass yields settings. The values are rounded half to even after the checks, and the
 * point count is taken from the rounded values.
 */
#include "tuner/sweep_start.h"

#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "tuner/sweep_data.h"

namespace tavro {
namespace {

// The range messages are titled in English in both languages.
const char* const notice_en = "Notice";

// Both bounds are inclusive, as the loop below compares with < and >.
struct RangeCheck {
    double low;
    double high;
    const char* message;
};

// Current, start, step and stop, in the order they are checked; the messages are English in both
// languages.
constexpr RangeCheck current_range{32, 800, "the mag current must be in the range of 32 to 800"};
constexpr RangeCheck start_range{4, 900, "the start frequency must be in the range of 4 to 900"};
constexpr RangeCheck step_range{3, 200, "the step frequency must be in the range of 3 to 200"};
constexpr RangeCheck stop_range{4, 1000, "the stop frequency must be in the range of 4 to 1000"};
const char* const stop_below_first_step =
    "the stop frequency must be bigger than start frequency+step frequency";

double text_value(const QString& text) {
    return val(text.toStdString());
}

// A refusal carries no settings.
SweepStart refuse(const QString& text, const QString& title) {
    return {std::nullopt, text, title};
}

}  // namespace

// With the defaults 4, 60 and 3: 56 / 3 + 1 is about 19.67, giving 20. With 4, 10 and 4: 1.5 + 1 =
// 2.5, which rounds to 2.
int sweep_point_count(double start_f, double end_f, double step_f) {
    if (step_f == 0) return 0;
    return static_cast<int>(round_half_even((end_f - start_f) / step_f + 1));
}

SweepStart check_sweep_start(const SweepTexts& texts, const SweepBusy& busy) {
    const QString notice = notice_title();
    // The port is checked first, so with a closed port the busy flags are not looked at.
    if (busy.port_closed)
        return refuse(lang_text(QString::fromUtf8("请先打开通信连接!"),
                                "Please Set the Communication first!"),
                      notice);
    if (busy.bulk_transfer || busy.capture || busy.download)
        return refuse(
            lang_text(QString::fromUtf8("数据批量操作正在执行时不能启动扫频功能。如示波器、"
                                        "批量读写功能或下载功能"),
                      "The frequency scanning can't be initialized when other data exchange "
                      "function working.e.g.,Scope,batch read or write,download"),
            notice);

    const double current = text_value(texts.current);
    const double start = text_value(texts.start_hz);
    const double stop = text_value(texts.stop_hz);
    const double step = text_value(texts.step_hz);
    const std::pair<double, const RangeCheck*> checks[] = {
        {current, &current_range}, {start, &start_range}, {step, &step_range}, {stop, &stop_range}};
    // Only the first failure is reported, in the array's order; 32 and 800, for example, both pass
    // the current check.
    for (const auto& [v, range] : checks)
        if (v < range->low || v > range->high) return refuse(range->message, notice_en);
    // For example, start 4 and step 3 refuse a stop of 6, while a stop of 7 is accepted and gives
    // 2 points.
    if (stop < start + step) return refuse(stop_below_first_step, notice_en);

    // In range, so every rounded value fits 16 bits.
    SweepSettings s;
    s.start_f = static_cast<std::int16_t>(round_half_even(start));
    s.step_f = static_cast<std::int16_t>(round_half_even(step));
    s.end_f = static_cast<std::int16_t>(round_half_even(stop));
    s.mag_current = static_cast<std::int16_t>(round_half_even(current));
    // The count comes from the rounded values, so it matches the whole numbers the drive gets:
    // start 4.4, stop 60 and step 3 become 4, 60 and 3, giving 20 points.
    s.tuner_points = static_cast<std::int16_t>(sweep_point_count(s.start_f, s.end_f, s.step_f));
    // On success the text and title are empty.
    return {s, {}, {}};
}

}  // namespace tavro

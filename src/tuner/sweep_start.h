#pragma once
// The decisions of the tuner's Start button, without widgets: the port and busy refusals, the range
// checks on the four setting texts, and the settings a sweep is armed with. Pure functions; the
// current language (cur_lang) picks the texts of the first two refusals.
#include <QString>
#include <cstdint>
#include <optional>

namespace tavro {

// The four setting boxes as typed: excitation current, start, stop and step frequency.
struct SweepTexts {
    QString current;
    QString start_hz;
    QString stop_hz;
    QString step_hz;
};

// The boxes' texts when the window is created: 20 points from 4 Hz.
inline SweepTexts sweep_default_texts() {
    return {QStringLiteral("60"), QStringLiteral("4"), QStringLiteral("60"), QStringLiteral("3")};
}

// What else is going on when Start is pressed.
struct SweepBusy {
    bool port_closed = false;
    bool bulk_transfer = false;  // bulk_mode not 0
    bool capture = false;        // an oscilloscope capture armed or uploading
    bool download = false;       // download_active not idle
};

// The settings a sweep is armed with.
struct SweepSettings {
    std::int16_t start_f = 0;
    std::int16_t end_f = 0;
    std::int16_t step_f = 0;
    std::int16_t mag_current = 0;
    std::int16_t tuner_points = 0;
};

struct SweepStart {
    std::optional<SweepSettings> settings;  // set when the sweep may start
    QString text;                           // the refusal otherwise
    QString title;
};

SweepStart check_sweep_start(const SweepTexts& texts, const SweepBusy& busy);

}  // namespace tavro

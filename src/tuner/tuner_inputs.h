#pragma once
// The tuner window's inputs and texts without widgets: which keys its text boxes keep, the
// filter-type list entries, the tab captions and the sweep status in the current language.
// Pure; user-interface thread.
#include <QChar>
#include <QString>
#include <QStringList>

namespace tavro {

enum class TunerKeyKind {
    whole_number,    // the sweep settings: digits, Backspace and code 127
    signed_decimal,  // gains and filter settings: digits, Backspace, "-", one "."
};

// The key (its character code; 8 Backspace) typed into a box of `kind` whose whole present text
// is `text`: kept (true) or dropped.
bool tuner_key_accepted(TunerKeyKind kind, QChar key, const QString& text);

// fill_filter_type_list: the five entries of every filter-type list in the current language; the
// last tab's list has moving_average_entry() as its sixth.
QStringList filter_type_entries();
QString moving_average_entry();
// The caption of filter tab `tab` (1 to 6).
QString filter_tab_caption(int tab);

}  // namespace tavro

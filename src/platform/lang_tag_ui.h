#pragma once
// The LangTag rules over a window's controls. A control whose caption follows the language
// carries its Tag as the QObject property "Tag" (set_tag); the language walk calls
// apply_lang_tags on every window, so a window author only sets the Tags:
//   QLabel, QGroupBox (frame), QCheckBox, QRadioButton   the control rule
//   QTabWidget                                           the caption of the selected tab
//   QPushButton                                          the two-state rule ("a/A|b/B") or the
//                                                        control rule
// Other kinds are left alone. Controls inside frames and tabs are visited too. User-interface
// thread only.
#include <QString>
#include <cstdint>

class QWidget;

namespace tavro {

inline constexpr char lang_tag_property[] = "Tag";

// Gives `control` its Tag.
void set_tag(QWidget* control, const QString& tag);
QString tag_of(const QWidget* control);

// Captions of every tagged control below `window` (not the window's own caption) in `lang`.
void apply_lang_tags(QWidget* window, std::uint8_t lang);

}  // namespace tavro

#pragma once
// The interface language: 0 Chinese, 1 English. Read everywhere a message or caption is chosen;
// written by the start-up and the language switch.
#include <QString>
#include <cstdint>

namespace tavro {

inline std::uint8_t cur_lang = 1;

// The text of the current language.
inline QString lang_text(const QString& chinese, const QString& english) {
    return cur_lang == 0 ? chinese : english;
}

}  // namespace tavro

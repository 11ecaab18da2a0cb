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

// The half of a LangTag ("中文/English", optionally followed by "\" and more) for cur_lang; a
// tag without "/" is the same in both languages.
inline QString lang_tag_text(const QString& tag) {
    const QString lang_tag = tag.section(u'\\', 0, 0);
    if (!lang_tag.contains(u'/')) return lang_tag;
    return cur_lang == 0 ? lang_tag.section(u'/', 0, 0) : lang_tag.section(u'/', 1);
}

}  // namespace tavro

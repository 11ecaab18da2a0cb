#pragma once
// LangTag rules: how a caption follows the interface language from the Tag its window or control
// carries. A Tag is "中文/English"; a two-state button's Tag is "state 1|state 2", each state a
// Tag of its own ("打开/OPEN|关闭/CLOSE"). Every rule answers "leave the caption as it is" with
// nullopt. Pure functions; any thread.
#include <QString>
#include <cstdint>
#include <optional>

namespace tavro {

// Window rule: only the part of the Tag before the first "\" counts; the caption changes only
// when that part holds a "/" (part 0 Chinese, part 1 English, further parts ignored).
std::optional<QString> window_caption(const QString& tag, std::uint8_t lang);

// Control rule: Chinese takes part 0 (the whole Tag when it holds no "/"), English part 1 and
// nothing when there is none. An empty Tag changes nothing.
std::optional<QString> control_caption(const QString& tag, std::uint8_t lang);

// Two-state button: the state whose text contains the present caption (the first state first;
// an empty caption takes the first state) goes through the control rule, so the button keeps
// its state and changes only its language. A caption contained in neither state, or a Tag with
// two or more "|", changes nothing. A Tag without "|" is a plain control Tag.
std::optional<QString> button_caption(const QString& tag, const QString& present,
                                      std::uint8_t lang);

// The window has no plain page grid ("\" in its Tag): the name-column and page-fit steps skip it.
bool tag_marks_own_grid(const QString& tag);

}  // namespace tavro

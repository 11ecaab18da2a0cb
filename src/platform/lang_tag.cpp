/*
 * Applies the caption rules to Tag strings. Each rule splits the Tag with QString section or
 * split, picks a part by language, and returns nullopt when the caption should stay as it is.
 */
#include "platform/lang_tag.h"

#include <QStringList>

namespace tavro {

std::optional<QString> window_caption(const QString& tag, std::uint8_t lang) {
    const QString part = tag.section(QLatin1Char('\\'), 0, 0);
    if (!part.contains(QLatin1Char('/'))) return std::nullopt;
    // The contains check guarantees at least two parts, so index 1 always exists. Any lang other
    // than 0 takes the English part.
    return part.split(QLatin1Char('/')).value(lang == 0 ? 0 : 1);
}

std::optional<QString> control_caption(const QString& tag, std::uint8_t lang) {
    if (tag.isEmpty()) return std::nullopt;
    const QStringList parts = tag.split(QLatin1Char('/'));
    if (lang == 0) return parts.front();
    if (parts.size() < 2) return std::nullopt;
    return parts[1];
}

std::optional<QString> button_caption(const QString& tag, const QString& present,
                                      std::uint8_t lang) {
    const QStringList states = tag.split(QLatin1Char('|'));
    if (states.size() == 1) return control_caption(tag, lang);
    if (states.size() > 2) return std::nullopt;
    // An empty present caption is contained in every state, so the first state wins. For example,
    // present "CLOSE" in "打开/OPEN|关闭/CLOSE" with lang 0 picks the second state and gives "关闭".
    for (const QString& state : states)
        if (state.contains(present)) return control_caption(state, lang);
    return std::nullopt;
}

bool tag_marks_own_grid(const QString& tag) {
    return tag.contains(QLatin1Char('\\'));
}

}  // namespace tavro

/*
 * Holds the tuner window's key filter and the texts of its filter type list, moving-average entry
 * and tab captions; a cur_lang of 0 selects the Chinese lists.
 */
#include "tuner/tuner_inputs.h"

#include "platform/language.h"

namespace tavro {
namespace {

constexpr char16_t backspace = 8;
constexpr char16_t delete_code = 127;

}  // namespace

// Digits and backspace always pass. whole_number boxes also take delete, but no sign or point.
// Other kinds take '-' at any position and any number of times, and '.' only while the text has
// none; they do not take delete.
bool tuner_key_accepted(TunerKeyKind kind, QChar key, const QString& text) {
    const char16_t c = key.unicode();
    if ((c >= u'0' && c <= u'9') || c == backspace) return true;
    if (kind == TunerKeyKind::whole_number) return c == delete_code;
    if (c == u'-') return true;
    return c == u'.' && !text.contains(QLatin1Char('.'));
}

QStringList filter_type_entries() {
    if (cur_lang == 0)
        return {QString::fromUtf8("一阶低通滤波器"), QString::fromUtf8("二阶低通滤波器"),
                QString::fromUtf8("陷波滤波器"), QString::fromUtf8("一阶超前滞后滤波器"),
                QString::fromUtf8("二阶超前滞后滤波器")};
    // The same five entries in the same order, so an index names the same filter type in both
    // languages.
    return {QStringLiteral("1st order LPF"), QStringLiteral("2nd order LPF"),
            QStringLiteral("Notch Filter"), QStringLiteral("1st order leadlag filter"),
            QStringLiteral("2nd order leadlag filter")};
}

QString moving_average_entry() {
    return lang_text(QString::fromUtf8("滑动平均滤波"), QStringLiteral("MAF"));
}

// No space is added: tab 3 gives "Filter3".
QString filter_tab_caption(int tab) {
    return lang_text(QString::fromUtf8("滤波器"), QStringLiteral("Filter")) + QString::number(tab);
}

}  // namespace tavro

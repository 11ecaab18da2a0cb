#pragma once
// The oscilloscope's messages: one text per language, titled "Notice" / "提示" by cur_lang.
#include <QString>

#include "platform/language.h"
#include "platform/message_sink.h"

namespace tavro {

inline void scope_notice(const QString& cn, const QString& en, const QString& tail = {}) {
    msg_box(lang_text(cn, en) + tail,
            lang_text(QString::fromUtf8("提示"), QStringLiteral("Notice")));
}

}  // namespace tavro

#pragma once
// Every message box of the program goes through one sink: a Qt message box in the program, a
// recorder in tests. Titles are the program's own ("Notice", "提示", " Notice", "Download Notice").
#include <QString>
#include <functional>
#include <vector>

#include "platform/language.h"

namespace tavro {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual MsgResult show(const QString& text, const QString& title, MsgButtons buttons) = 0;
};

// The process-wide sink; until one is installed, messages go to standard error and get the
// first button's answer. set_message_sink(nullptr) restores that.
MessageSink& message_sink();
void set_message_sink(MessageSink* sink);

// The usual title of a message box in the current language: "提示" or "Notice".
inline QString notice_title() {
    return lang_text(QString::fromUtf8("提示"), QStringLiteral("Notice"));
}
// The same title after a blank: the port check and the setup windows use this one.
inline QString spaced_notice_title() {
    return lang_text(QString::fromUtf8(" 提示"), QStringLiteral(" Notice"));
}

inline MsgResult msg_box(const QString& text, const QString& title,
                         MsgButtons buttons = MsgButtons::Ok) {
    return message_sink().show(text, title, buttons);
}

struct RecordedMessage {
    QString text;
    QString title;
    MsgButtons buttons;
};

// Test sink: keeps every message and answers with `answer`. `while_shown` runs while the box
// would be open (a modal box lets the timers and the link go on meanwhile).
class RecordingMessageSink : public MessageSink {
  public:
    MsgResult show(const QString& text, const QString& title, MsgButtons buttons) override {
        messages.push_back({text, title, buttons});
        if (while_shown) while_shown(messages.back());
        return answer;
    }
    std::vector<RecordedMessage> messages;
    MsgResult answer = MsgResult::Ok;
    std::function<void(const RecordedMessage&)> while_shown;
};

class ScopedMessageSink {
  public:
    explicit ScopedMessageSink(MessageSink& s) { set_message_sink(&s); }
    ~ScopedMessageSink() { set_message_sink(nullptr); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;
};

}  // namespace tavro

/*
 * Holds the process-wide sink pointer, which starts at and falls back to a sink that prints each
 * message to standard error.
 */
#include "platform/message_sink.h"

#include <cstdio>

namespace tavro {
namespace {

class StderrSink : public MessageSink {
  public:
    MsgResult show(const QString& text, const QString& title, MsgButtons buttons) override {
        std::fprintf(stderr, "[%s] %s\n", title.toUtf8().constData(), text.toUtf8().constData());
        // Answers as if the first button were pressed: Ok for Ok and OkCancel boxes, Yes for YesNo
        // and YesNoCancel boxes.
        return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgResult::Ok
                                                                            : MsgResult::Yes;
    }
};

StderrSink stderr_sink;
MessageSink* current = &stderr_sink;

}  // namespace

MessageSink& message_sink() {
    return *current;
}
void set_message_sink(MessageSink* sink) {
    current = sink ? sink : &stderr_sink;
}

}  // namespace tavro

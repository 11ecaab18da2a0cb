#pragma once
// Shows the program's messages in Qt message boxes.
#include "platform/message_sink.h"

namespace tavro {

class QtMessageBoxSink : public MessageSink {
  public:
    MsgResult show(const QString& text, const QString& title, MsgButtons buttons) override;
};

}  // namespace tavro

#pragma once
// The tuner's model on a link without a port, its messages recorded, English unless a test
// switches.
#include <gtest/gtest.h>

#include "link/drive_link.h"
#include "link/link_state.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "tuner/tuner_model.h"

namespace tavro::testing {

struct TunerModelTest : ::testing::Test {
    DriveLink link;
    RefValues refs;
    LinkState st{refs};
    TunerModel model{link, st};
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};

    TunerModelTest() { cur_lang = 1; }
    ~TunerModelTest() override { cur_lang = 1; }
};

}  // namespace tavro::testing

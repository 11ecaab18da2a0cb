// Start's refusals and range checks, and the Unlock confirmation, through the tuner's model.
#include "tuner/sweep_start.h"

#include <gtest/gtest.h>

#include "tuner_model_fixture.h"

using namespace tavro;

namespace {

// The default texts; the first range case shows them arming with current 60, start 4 Hz, stop 60
// Hz, step 3 Hz and 20 points.
const SweepTexts defaults = sweep_default_texts();

// One row of the table: the four texts given to check_sweep_start, the refusal expected, and the
// settings an armed sweep must yield. Refusal rows leave the numbers at zero, and those numbers
// are never compared.
struct RangeCase {
    SweepTexts texts;
    const char* refusal;  // empty: armed
    int current = 0, start = 0, stop = 0, step = 0, points = 0;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing row by its four
// texts instead of raw bytes; the refusal and the expected numbers are not printed.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.texts.current.toStdString() << "/" << c.texts.start_hz.toStdString() << "/"
        << c.texts.stop_hz.toStdString() << "/" << c.texts.step_hz.toStdString();
}

class StartRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(StartRanges, RefuseOrArm) {
    const RangeCase& c = GetParam();
    const SweepStart s = check_sweep_start(c.texts, {});
    // An empty refusal string, whose first character is the terminator, marks a row that must arm.
    if (*c.refusal) {
        EXPECT_FALSE(s.settings);
        EXPECT_EQ(s.text, QString(c.refusal));
        EXPECT_EQ(s.title, "Notice");
        return;
    }
    // ASSERT rather than EXPECT, so the settings are not dereferenced when absent; the streamed
    // text shows the unexpected refusal.
    ASSERT_TRUE(s.settings) << s.text.toStdString();
    EXPECT_EQ(s.settings->mag_current, c.current);
    EXPECT_EQ(s.settings->start_f, c.start);
    EXPECT_EQ(s.settings->end_f, c.stop);
    EXPECT_EQ(s.settings->step_f, c.step);
    EXPECT_EQ(s.settings->tuner_points, c.points);
}

// Shared by the rows where stop is below start plus step.
const char* const stop_message =
    "the stop frequency must be bigger than start frequency+step frequency";

INSTANTIATE_TEST_SUITE_P(
    Tuner, StartRanges,
    ::testing::Values(
        // 56 / 3 + 1 = 19.67 gives 20 points, the last at 61 Hz.
        RangeCase{defaults, "", 60, 4, 60, 3, 20},
        RangeCase{{"31.6", "4", "60", "3"}, "the mag current must be in the range of 32 to 800"},
        RangeCase{{"32.4", "4", "60", "3"}, "", 32, 4, 60, 3, 20},
        RangeCase{{"800.5", "4", "60", "3"}, "the mag current must be in the range of 32 to 800"},
        RangeCase{{"abc", "4", "60", "3"}, "the mag current must be in the range of 32 to 800"},
        RangeCase{{"60", "4.5", "60", "3"}, "", 60, 4, 60, 3, 20},
        RangeCase{{"60", "5.5", "60", "3"}, "", 60, 6, 60, 3, 19},
        RangeCase{{"60", "3.9", "60", "3"}, "the start frequency must be in the range of 4 to 900"},
        RangeCase{{"60", "4", "60", "2.9"}, "the step frequency must be in the range of 3 to 200"},
        RangeCase{{"60", "4", "60", "201"}, "the step frequency must be in the range of 3 to 200"},
        RangeCase{{"60", "4", "1000.1", "3"},
                  "the stop frequency must be in the range of 4 to 1000"},
        // Stop exactly start + step passes with two points; half a hertz below is refused.
        RangeCase{{"60", "10", "15", "5"}, "", 60, 10, 15, 5, 2},
        RangeCase{{"60", "10", "14.5", "5"}, stop_message},
        // The widest sweep stays within the arrays.
        RangeCase{{"800", "4", "1000", "3"}, "", 800, 4, 1000, 3, 333},
        // The leading number counts: "40Hz" is 40.
        RangeCase{{"60", "40Hz", "100", "10"}, "", 60, 40, 100, 10, 7}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Adds a port switch to the model fixture: setting closed makes port_is_open answer false.
struct Fixture : tavro::testing::TunerModelTest {
    bool closed = false;

    Fixture() {
        model.port_is_open = [this] { return !closed; };
    }
    // Accepts the confirmation and clears the recorded prompt, so later checks count only the
    // messages of the action under test. A failed ASSERT here leaves only this helper, not the
    // calling test.
    void unlock() {
        sink.answer = MsgResult::Ok;
        model.unlock_toggled(true);
        ASSERT_TRUE(model.start_enabled());
        sink.messages.clear();
    }
};

TEST_F(Fixture, UnlockAsksAndOnlyOkEnablesStart) {
    // Cancelling the prompt must leave the lock in place and Start disabled.
    sink.answer = MsgResult::Cancel;
    model.unlock_toggled(true);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(sink.messages[0].title, "Notice");
    EXPECT_EQ(
        sink.messages[0].text,
        QString::fromUtf8("Warning:to unlock [Start] button.\r\nPress the [Start] "
                          "button,motor will run for a while and some distance,please make "
                          "sure that machine and personal safety。\r\npress [OK] to unlock。"));
    EXPECT_FALSE(model.unlocked());
    EXPECT_FALSE(model.start_enabled());

    // Language 0 is Chinese here, so the second prompt must be in Chinese, and OK unlocks. The
    // fixture resets the language to 1 when it is destroyed.
    cur_lang = 0;
    sink.answer = MsgResult::Ok;
    model.unlock_toggled(true);
    EXPECT_EQ(sink.messages[1].title, QString::fromUtf8("提示"));
    EXPECT_TRUE(
        sink.messages[1].text.startsWith(QString::fromUtf8("警告:即将解锁[启动]按钮。\r\n")));
    EXPECT_TRUE(model.unlocked());
    EXPECT_TRUE(model.start_enabled());

    model.unlock_toggled(false);  // unticking asks nothing and disables Start
    EXPECT_EQ(sink.messages.size(), 2u);
    EXPECT_FALSE(model.start_enabled());
}

TEST_F(Fixture, StartRefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> set;
        const char* text;
    };
    const char* const busy_text =
        "The frequency scanning can't be initialized when other data exchange function "
        "working.e.g.,Scope,batch read or write,download";
    // Each case sets one cause of refusal after unlocking. The range case sets nothing and instead
    // passes a step of 1 Hz, below the 3 Hz minimum.
    const Case cases[] = {
        {"port closed", [](Fixture& f) { f.closed = true; }, "Please Set the Communication first!"},
        {"bulk", [](Fixture& f) { f.st.bulk_mode = bulk_table_read; }, busy_text},
        {"capture", [](Fixture& f) { f.st.scope_phase = ScopePhase::armed; }, busy_text},
        {"download", [](Fixture& f) { f.st.download_active = DownloadState::running; }, busy_text},
        {"range", [](Fixture&) {}, "the step frequency must be in the range of 3 to 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets every cause before each case, so one case's condition does not carry into the
        // next.
        closed = false;
        st.bulk_mode = bulk_none;
        st.scope_phase = ScopePhase::idle;
        st.download_active = DownloadState::idle;
        unlock();
        c.set(*this);
        model.start_sweep(std::string(c.name) == "range" ? SweepTexts{"60", "4", "60", "1"}
                                                         : defaults);
        // Exactly one message must appear. Afterwards the sweep is idle, the unlock is kept and
        // Start stays enabled, so a refused start can be retried without a new confirmation.
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, c.text);
        EXPECT_EQ(sink.messages[0].title, "Notice");
        EXPECT_EQ(st.tuner_active, SweepState::idle);
        EXPECT_TRUE(model.unlocked());
        EXPECT_TRUE(model.start_enabled());
        EXPECT_EQ(model.status(), SweepStatus::not_started);
    }
    // The range messages stay English in Chinese; the others follow the language.
    cur_lang = 0;
    closed = true;
    sink.messages.clear();
    model.start_sweep(defaults);
    EXPECT_EQ(sink.messages.at(0).text, QString::fromUtf8("请先打开通信连接!"));
    EXPECT_EQ(sink.messages.at(0).title, QString::fromUtf8("提示"));
    closed = false;
    model.start_sweep({"10", "4", "60", "3"});
    // at() throws if the message is missing, which GoogleTest reports as a failure instead of
    // reading past the end.
    EXPECT_EQ(sink.messages.at(1).text, "the mag current must be in the range of 32 to 800");
    EXPECT_EQ(sink.messages.at(1).title, "Notice");
}

TEST_F(Fixture, StartArmsOnceAndNeedsANewUnlock) {
    unlock();
    // An accepted start shows no message and sets the sweep running from warm-up with 20 points.
    // It also consumes the unlock and disables Start and load/save.
    model.start_sweep(defaults);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(st.tuner_active, SweepState::running);
    EXPECT_EQ(st.tuner_step, TunerStep::warm_up);
    EXPECT_EQ(model.activity().data().tuner_points, 20);
    EXPECT_EQ(model.status_text(), "Acquiring");
    EXPECT_FALSE(model.unlocked());
    EXPECT_FALSE(model.start_enabled());
    EXPECT_FALSE(model.load_save_enabled());
    model.start_sweep(defaults);  // a disabled Start does nothing
    EXPECT_TRUE(sink.messages.empty());

    // Port close ends it without analysis.
    st.tuner_active = SweepState::idle;
    // With the sweep marked idle at its warm-up step, a port close marks it Finished and
    // re-enables load/save; plant_ready stays 0, so no plant data is prepared.
    st.tuner_step = TunerStep::warm_up;
    model.port_closed();
    EXPECT_EQ(model.status_text(), "Finished");
    EXPECT_TRUE(model.load_save_enabled());
    // The status text is translated when read, so the same state reads differently after a
    // language switch.
    cur_lang = 0;
    EXPECT_EQ(model.status_text(), QString::fromUtf8("结束"));
    EXPECT_EQ(model.curves().plant_ready, 0);
}

}  // namespace

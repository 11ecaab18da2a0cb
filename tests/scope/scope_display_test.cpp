// Decoding, scaling, the plot's labels, cursors, zoom and pan, scope files, Import mode and the
// clipboard text.
#include <QTemporaryDir>

#include "bad_files.h"
#include "platform/number_rules.h"
#include "scope/scope_scaling.h"
#include "scope_fixture.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

ScopeChannel typed_channel(const char* type) {
    ScopeChannel c;
    c.entries[0].key = 0x606300;
    c.entries[0].type_name = type;
    c.entry_count = 1;
    c.list_index = 1;
    c.enabled = true;
    return c;
}

TEST(ScopeUnpack, ValuesAreReadByTheirChannelsTypesInTurn) {
    struct Case {
        const char* type;
        std::vector<std::uint8_t> bytes;
        std::int32_t value;
    };
    for (const Case& c : {Case{"uint32", {0xFF, 0xFF, 0xFF, 0xFF}, -1},
                          Case{"int32", {0x00, 0x00, 0x00, 0x80}, -2147483647 - 1},
                          Case{"int16", {0x00, 0x80}, -32768}, Case{"uint16", {0xFF, 0xFF}, 65535},
                          Case{"int8", {0x80}, -128}, Case{"uint8", {0x80}, 128}}) {
        std::array<ScopeChannel, 5> ch;
        ch[1] = typed_channel(c.type);
        const auto n = unpack_capture(c.bytes.data(), static_cast<int>(c.bytes.size()), ch, true);
        EXPECT_EQ(n[1], 1) << c.type;
        EXPECT_EQ(ch[1].samples[0], c.value) << c.type;
    }
    // int16 on CH1 and uint8 on CH3, CH2 and CH4 off: 3 bytes a sample.
    std::array<ScopeChannel, 5> ch;
    ch[0] = typed_channel("int16");
    ch[2] = typed_channel("uint8 ");
    std::vector<std::uint8_t> raw(1500);
    for (int i = 0; i < 500; ++i) {
        raw[3 * i] = static_cast<std::uint8_t>(i);
        raw[3 * i + 1] = 0xFF;
        raw[3 * i + 2] = static_cast<std::uint8_t>(200 + i % 50);
    }
    const auto n = unpack_capture(raw.data(), 1500, ch, true);
    EXPECT_EQ(n, (std::array<int, 4>{500, 0, 500, 0}));
    EXPECT_EQ(ch[0].samples[7], -256 + 7);
    EXPECT_EQ(ch[2].samples[499], 249);
    // Import mode counts without storing.
    ch[0].samples[7] = 5;
    unpack_capture(raw.data(), 1500, ch, false);
    EXPECT_EQ(ch[0].samples[7], 5);
}

TEST(ScopeScaling, AutoScaleIsOneDigitAtLeastASixthOfTheSpan) {
    struct Case {
        double span;
        const char* text;
        double value;
    };
    for (const Case& c : {Case{64, "2.0E+01", 20}, Case{150, "3.0E+01", 30}, Case{31, "1.0E1", 10},
                          Case{0, "2.0E-01", 0.2}, Case{6, "1.0E+00", 1}, Case{59, "1.0E+01", 10},
                          Case{55, "1.0E1", 10}, Case{0.012, "2.0E-03", 0.002}}) {
        const AutoScale a = auto_scale(c.span);
        EXPECT_EQ(a.text, c.text) << c.span;
        EXPECT_DOUBLE_EQ(a.value, c.value) << c.span;
    }
}

TEST(ScopeScaling, ScaleStepsNeverReachZeroOrBelow) {
    struct Case {
        const char* from;
        bool up, small;
        const char* to;  // "" = refused, the box keeps its text
    };
    for (const Case& c :
         {Case{"1.0E00", true, false, "2.0E+00"}, Case{"9.0E+00", true, false, "1.0E+01"},
          Case{"1.0E+00", false, false, "9.0E-01"}, Case{"5.0E-03", false, false, "4.0E-03"},
          Case{"1.0E+00", true, true, "1.1E+00"}, Case{"1.9E+00", true, true, "2.0E+00"},
          Case{"9.9E-01", true, true, "1.0E+00"}, Case{"1.0E+00", false, true, "0.9E+00"},
          Case{"0.9E+00", false, false, "8.0E-01"}, Case{"0.1E+00", false, false, "9.0E-02"},
          Case{"0.1E+00", false, true, ""}, Case{"", true, false, ""},
          Case{"12", true, false, ""}}) {
        const auto got = scale_step(c.from, c.up, c.small);
        EXPECT_EQ(got.value_or(""), c.to)
            << c.from << (c.up ? " up" : " down") << (c.small ? " small" : "");
        if (got) {
            EXPECT_GT(val(got->toStdString()), 0) << c.from;
        }
    }
}

TEST(ScopeScaling, NumbersCarryTheDigitsOfTheirScale) {
    // Down to a hundredth of the decade of the scale's leading digit: 5.0E+01 per division
    // shows tenths, 1.0E+00 hundredths, 5.0E-02 ten-thousandths. Trimmed texts drop trailing
    // zeros (value labels), offsets keep one decimal, read-outs keep them all.
    struct Case {
        double value, scale;
        ScaleDigits style;
        const char* text;
    };
    const auto trim = ScaleDigits::trimmed, one = ScaleDigits::at_least_one,
               fixed = ScaleDigits::fixed;
    for (const Case& c : {Case{0.3701513671875, 5e-2, trim, "0.3702"},
                          Case{-0.3701513671875, 5e-2, one, "-0.3702"},
                          Case{0.3701513671875, 5e-2, fixed, "0.3702"},
                          Case{249.5, 50, trim, "249.5"},
                          Case{249.54, 50, trim, "249.5"},
                          Case{250, 50, trim, "250"},
                          Case{250, 50, one, "250.0"},
                          Case{224.5, 50, fixed, "224.5"},
                          Case{75.5, 50, fixed, "75.5"},
                          Case{1234567.891, 2e5, trim, "1234568"},
                          Case{1234567.891, 2e5, one, "1234567.9"},
                          Case{1234567.891, 2e5, fixed, "1234568"},
                          Case{0.1, 1, fixed, "0.10"},
                          Case{-0.000004, 1, trim, "0"},
                          Case{-0.000004, 1, fixed, "0.00"},
                          Case{0.0242919921875, 1e-2, one, "0.0243"},
                          Case{3.0000000000000004, 1, trim, "3"},
                          Case{0.000123456, 2e-6, trim, "0.00012346"},
                          // A scale that is no positive number counts as one.
                          Case{0.3701513671875, 0, trim, "0.37"},
                          Case{0.3701513671875, -5, fixed, "0.37"}}) {
        EXPECT_EQ(scale_number_text(c.value, c.scale, c.style), c.text)
            << c.value << " at " << c.scale;
    }
}

TEST(ScopeScaling, TimeGridCaptionAndTheFourTimeLabelsInOneUnit) {
    cur_lang = 1;
    EXPECT_EQ(zoom_caption(0, 0, 1000, 1), "Zoom Depth:0;Time Grid:6250uS");
    struct Case {
        int last;
        double ticks;
        std::array<const char*, 4> labels;
        const char* unit;
    };
    for (const Case& c : {Case{1000, 1, {"12.5", "25", "37.5", "50"}, "(ms)"},
                          Case{999, 1, {"12487.5", "24975", "37462.5", "49950"}, "(us)"},
                          Case{1000, 16, {"200", "400", "600", "800"}, "(ms)"},
                          Case{1000, 80, {"1", "2", "3", "4"}, "(s)"}}) {
        const TimeLabels t = time_labels(0, c.last, c.ticks);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t.text[static_cast<std::size_t>(i)], c.labels[static_cast<std::size_t>(i)])
                << c.last << " " << c.ticks;
        EXPECT_EQ(t.unit, c.unit);
    }
}

// A scope with a capture imported from a file: CH1 an 8-bit object in [DEC], samples i % 200.
struct ScopeView : ScopeFixture {
    QByteArray file(int count, const QString& ch1 = QString("SmallObject,%1").arg(u8_key),
                    int lines = -1) {
        QByteArray t = QString("1,%1\r\n10000,100,7,2,3\r\n").arg(count).toUtf8();
        t += ch1.toUtf8() + "\r\nNULL,0\r\nNULL,0\r\nNULL,0\r\n";
        for (int i = 0; i < (lines < 0 ? count : lines); ++i)
            t += QString("%1,%2,0,-%3\r\n").arg(i % 200).arg(i).arg(i).toUtf8();
        return t;
    }
    void SetUp() override {
        ScopeFixture::SetUp();
        ASSERT_TRUE(scope.import_bytes(file(1000)));
        ASSERT_TRUE(sink.messages.empty());
    }
    ScopeCursors& cur() { return scope.cursors; }
    ScopeDisplay& disp() { return scope.display; }
};

TEST_F(ScopeView, ImportShowsTheFileScaledWithLabels) {
    EXPECT_TRUE(scope.import_mode());
    EXPECT_EQ(scope.mode_caption, "Scope Mode:Import.Switch to Normal mode press ");
    EXPECT_TRUE(scope.here_link_shown);
    EXPECT_TRUE(ch(0).enabled);
    EXPECT_EQ(ch(0).shown_entry()->key, u8_key);
    EXPECT_FALSE(ch(1).enabled);
    EXPECT_EQ(ch(1).samples[999], 999);
    EXPECT_EQ(disp().zoom_ranges[0], (SampleRange{0, 999}));
    EXPECT_EQ(disp().zoom_text, "Zoom Depth:0;Time Grid:6243.75uS");
    // Span 199: a sixth is 33.2, one digit 3E+01 is too small, so 5.0E+01; centred on 99.5.
    EXPECT_EQ(ch(0).scale_text, "5.0E+01");
    EXPECT_EQ(ch(0).offset_text, "-99.5");
    EXPECT_EQ(disp().top_texts[0], "249.5");
    EXPECT_EQ(disp().bottom_texts[0], "-50.5");
    // The trace: sample 0 at the left edge, value 0 two divisions below the centre line.
    const auto pts = disp().trace_points(0);
    ASSERT_EQ(pts.size(), 1000u);
    EXPECT_DOUBLE_EQ(pts[0].x(), 0);
    EXPECT_DOUBLE_EQ(pts[0].y(), round_half_even(plot_height / 2) + 99.5 * (plot_height / 10) / 50);
    EXPECT_DOUBLE_EQ(pts[999].x(), plot_width);
    EXPECT_TRUE(disp().trace_points(1).empty());
}

TEST_F(ScopeView, LabelsAndOffsetOfAFractionalUnitShowTheDigitsOfTheScale) {
    // Samples 0..199 in A at 1/4096: span 0.048583984375, a sixth 0.0081 -> 1.0E-2 per division,
    // centre 0.0242919921875. At 0.01 a division the texts go to ten-thousandths.
    ASSERT_TRUE(scope.import_bytes(file(1000, QString("AmpObject,%1").arg(fraction_key))));
    ASSERT_EQ(ch(0).unit(), "A");
    EXPECT_EQ(ch(0).scale_text, "1.0E-2");
    EXPECT_EQ(ch(0).offset_text, "-0.0243");
    EXPECT_EQ(disp().top_texts[0], "0.0543");      // 3 x 0.01 + 0.0243
    EXPECT_EQ(disp().bottom_texts[0], "-0.0057");  // -3 x 0.01 + 0.0243
    // The trace stays centred on the exact middle; only the texts are rounded.
    EXPECT_DOUBLE_EQ(disp().trace_centre[0], 199.0 / 4096 / 2);
    // An offset arrow moves by half a division and shows the same digits.
    ch(0).auto_scale = false;
    disp().offset_arrow(0, true);
    EXPECT_EQ(ch(0).offset_text, "-0.0193");
    disp().offset_arrow(0, false);
    EXPECT_EQ(ch(0).offset_text, "-0.0243");
}

TEST_F(ScopeView, TracesFollowTheUnitFormulaLinearOrNot) {
    // A square law is converted sample by sample; a scaling gives the same values as the formula.
    for (std::int32_t key : {square_key, u8_key}) {
        scope.setup.select_object(0, scope.setup.entry_index_or_add(key, 0) + 1);
        disp().redraw();
        const auto& v = disp().real_values[0];
        ASSERT_EQ(v.size(), 1000u);
        for (int i : {0, 1, 57, 133, 199, 250, 999}) {
            const double raw = i % 200;
            EXPECT_DOUBLE_EQ(v[static_cast<std::size_t>(i)], key == square_key ? raw * raw : raw)
                << i;
        }
    }
}

TEST_F(ScopeView, TheTraceDrawnKeepsEveryColumnsFirstLowestHighestAndLastSample) {
    // Single-sample spikes up and down in the sawtooth, each in the middle of a column at the
    // narrow widths, where nothing but the column's extremes can keep them.
    ch(0).samples[503] = 255;
    ch(0).samples[707] = -100;
    disp().redraw();
    struct Case {
        double width;
        SampleRange window;
    };
    for (const Case c : {Case{plot_width, {0, 999}}, Case{933, {0, 999}}, Case{100, {0, 999}},
                         Case{7, {0, 999}}, Case{1, {0, 999}}, Case{50, {480, 760}}}) {
        disp().zoom_ranges[1] = c.window;
        disp().zoom_depth = c.window.first == 0 ? 0 : 1;
        disp().redraw();
        const std::vector<QPointF> every = disp().trace_points(0, c.width, plot_height);
        std::vector<QPointF> drawn{QPointF(-1, -1)};  // what a reused buffer held before
        disp().trace_columns(0, c.width, plot_height, drawn);
        ASSERT_GE(every.size(), 2u);
        // Column by column: the points drawn are some of the column's samples in their order,
        // beginning with its first and ending with its last, its lowest and highest among them.
        std::size_t at = 0;
        for (std::size_t i = 0; i < every.size();) {
            std::size_t j = i;
            double low = every[i].y(), high = every[i].y();
            while (j < every.size() && std::floor(every[j].x()) == std::floor(every[i].x())) {
                low = std::min(low, every[j].y());
                high = std::max(high, every[j].y());
                ++j;
            }
            std::vector<QPointF> kept;
            for (; at < drawn.size() && std::floor(drawn[at].x()) == std::floor(every[i].x()); ++at)
                kept.push_back(drawn[at]);
            ASSERT_FALSE(kept.empty()) << c.width << " column " << std::floor(every[i].x());
            EXPECT_EQ(kept.front(), every[i]) << c.width;
            EXPECT_EQ(kept.back(), every[j - 1]) << c.width;
            EXPECT_LE(kept.size(), 4u) << c.width;
            std::size_t from = i;
            for (const QPointF& k : kept) {
                while (from < j && every[from] != k) ++from;
                ASSERT_LT(from, j) << c.width << ": a point out of order or not a sample";
                ++from;
            }
            const auto has_y = [&](double y) {
                return std::any_of(kept.begin(), kept.end(), [&](QPointF p) { return p.y() == y; });
            };
            EXPECT_TRUE(has_y(low)) << c.width << " column " << std::floor(every[i].x());
            EXPECT_TRUE(has_y(high)) << c.width << " column " << std::floor(every[i].x());
            i = j;
        }
        EXPECT_EQ(at, drawn.size()) << c.width;
        // Wider than the samples: every sample is its own column and is drawn.
        if (c.width == plot_width) {
            EXPECT_EQ(drawn, every);
        }
    }
    // The spikes are the extremes of the whole trace: both are drawn at every width.
    disp().zoom_depth = 0;
    disp().redraw();
    std::vector<QPointF> drawn;
    disp().trace_columns(0, 1, plot_height, drawn);
    const auto [low, high] = std::minmax_element(
        drawn.begin(), drawn.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    EXPECT_EQ(*low, disp().trace_points(0, 1, plot_height)[503]);
    EXPECT_EQ(*high, disp().trace_points(0, 1, plot_height)[707]);
    // A channel that is off draws nothing, whatever the buffer held.
    disp().trace_columns(1, 933, plot_height, drawn);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(ScopeView, TheSampleUnderAPositionFollowsTheX1AndX2Rules) {
    struct Case {
        SampleRange window;
        double x;
        int x1, x2;
    };
    for (const Case& c :
         {Case{{0, 999}, 7000, 499, 500}, Case{{0, 999}, 0, 0, 0},
          Case{{0, 999}, plot_width, 999, 999}, Case{{0, 999}, 20000, 999, 999},
          Case{{100, 200}, plot_width / 2, 150, 150}, Case{{100, 200}, 100, 100, 101}}) {
        disp().zoom_ranges[1] = c.window;
        disp().zoom_depth = 1;
        EXPECT_EQ(cur().sample_under(c.x, false), c.x1) << c.x;
        EXPECT_EQ(cur().sample_under(c.x, true), c.x2) << c.x;
    }
}

TEST_F(ScopeView, CursorReadOutsAndTheirDifferences) {
    cur().channel_chosen(0);
    cur().cursor_button(Cursor::X1);  // at W/4: sample 249, 15562.5 us, value 49
    cur().cursor_button(Cursor::X2);  // at 3W/4: sample 749, 46812.5 us, value 149
    EXPECT_EQ(cur().x1_text, "15562.5");
    EXPECT_EQ(cur().y1_text, "49");
    EXPECT_EQ(cur().x2_text, "46812.5");
    EXPECT_EQ(cur().y2_text, "149");
    EXPECT_EQ(cur().dx_text, "31250");
    // Levels and their differences in the digits of the channel's scale, 5.0E+01: tenths.
    EXPECT_EQ(cur().dy_text, "-100.0");
    EXPECT_EQ(cur().y_unit_text, "DEC");
    // Y1 at a quarter of the height: 2.5 divisions of 50 above the centre 99.5.
    cur().cursor_button(Cursor::Y1);
    EXPECT_EQ(cur().y1_text, "224.5");
    EXPECT_EQ(cur().dy_text, "75.5");
    // Switching X1 off keeps its last time.
    cur().cursor_button(Cursor::X1);
    EXPECT_EQ(cur().x1_text, "15562.5");
    // Dragging X2: hover arms it, the drag moves it and rewrites its time.
    const double x2 = cur().position(Cursor::X2);
    cur().mouse_move(false, x2 + 30, 100);
    EXPECT_TRUE(cur().is_highlighted(Cursor::X2));
    cur().mouse_move(true, x2 + 1000, 100);
    EXPECT_DOUBLE_EQ(cur().position(Cursor::X2), x2 + 1000);
    EXPECT_EQ(cur().x2_text, QString::fromStdString(decimal_text(cur().pointer_sample() * 62.5)));
    // The value under the pointer goes to the channel's value label.
    EXPECT_EQ(ch(0).value_text, QString::number(cur().pointer_sample() % 200));
    // With the channel list at "Null" (the trigger source shows "Null"): every read-out empties.
    cur().channel_chosen(cursor_null_channel);
    EXPECT_TRUE(cur().x1_text.isEmpty() && cur().x2_text.isEmpty() && cur().dx_text.isEmpty());
}

TEST_F(ScopeView, ZoomInAndOutRestoresTheExactWindowsUpToDepthTen) {
    auto rect = [&](double x0, double x1) {
        cur().mouse_down(MouseButton::right, x0, 100);
        cur().mouse_move(false, x1, 200);
        cur().mouse_up(MouseButton::right, x1, 200);
    };
    rect(plot_width / 4, 3 * plot_width / 4);
    EXPECT_EQ(disp().zoom_depth, 1);
    EXPECT_EQ(disp().visible(), (SampleRange{250, 749}));
    EXPECT_EQ(disp().zoom_text, "Zoom Depth:1;Time Grid:3118.75uS");
    rect(0, plot_width / 2);
    EXPECT_EQ(disp().visible(), (SampleRange{250, 500}));
    rect(5000, 4000);  // dragged back
    EXPECT_EQ(disp().visible(), (SampleRange{250, 749}));
    rect(5000, 4995);  // 10 twips or less: nothing
    EXPECT_EQ(disp().zoom_depth, 1);
    rect(5000, 4000);
    EXPECT_EQ(disp().visible(), (SampleRange{0, 999}));

    rect(0, 5);  // both ends name sample 0: refused
    EXPECT_EQ(disp().zoom_depth, 0);
    rect(plot_width / 4, 50000);  // released beyond the plot: cut at its edge
    EXPECT_EQ(disp().visible(), (SampleRange{250, 999}));
    rect(5000, 4000);

    // The release lands on twip 6998 (6997.5 rounded to even): each level keeps 0.50004 of the
    // last.
    const int halves[] = {500, 250, 125, 63, 32, 16, 8, 4, 2, 1};
    for (int d = 0; d < 10; ++d) {
        rect(0, plot_width / 2);
        EXPECT_EQ(disp().visible(), (SampleRange{0, halves[d]})) << d;
    }
    rect(0, plot_width / 2);
    EXPECT_EQ(disp().zoom_depth, 10);
    for (int d = 9; d >= 1; --d) {
        rect(5000, 4000);
        EXPECT_EQ(disp().visible(), (SampleRange{0, halves[d - 1]})) << d;
    }
}

TEST_F(ScopeView, PanMovesOnlyTheWindowInForceAndStopsAtBothEnds) {
    cur().mouse_down(MouseButton::right, plot_width / 4, 10);
    cur().mouse_up(MouseButton::right, 3 * plot_width / 4, 10);
    ASSERT_EQ(disp().visible(), (SampleRange{250, 749}));
    cur().pan_button();
    cur().mouse_down(MouseButton::left, 5000, 100);
    cur().mouse_move(true, 5300, 100);  // 300 twips right: 3 samples towards the start
    EXPECT_EQ(disp().visible(), (SampleRange{247, 746}));
    cur().mouse_move(true, -100000, 100);
    EXPECT_EQ(disp().visible(), (SampleRange{500, 999}));
    cur().mouse_move(true, 100000, 100);
    EXPECT_EQ(disp().visible(), (SampleRange{0, 499}));
    // A right press ends the drag together with pan mode.
    cur().mouse_down(MouseButton::right, 5000, 100);
    EXPECT_FALSE(cur().pan_mode());
    EXPECT_FALSE(cur().pan_dragging());
    cur().mouse_up(MouseButton::right, 5000, 100);
    cur().mouse_move(true, 0, 100);
    EXPECT_EQ(disp().visible(), (SampleRange{0, 499}));
    cur().mouse_down(MouseButton::right, 5000, 10);
    cur().mouse_up(MouseButton::right, 4000, 10);
    EXPECT_EQ(disp().visible(), (SampleRange{0, 999}));
}

TEST_F(ScopeView, ClipboardTextIsTabSeparatedRowsJoinedByCarriageReturns) {
    scope.setup.sample_count_text = "2";
    EXPECT_EQ(scope.clipboard_text(), "0\t0\t0\t0\r1\t1\t0\t-1");
    scope.setup.sample_count_text = "0";
    EXPECT_EQ(scope.clipboard_text(), "0\t0\t0\t0");
    scope.setup.sample_count_text = "100000";  // never past the samples held
    EXPECT_EQ(scope.clipboard_text().count('\r'), scope_max_samples - 1);
}

TEST_F(ScopeView, ImportKeepsTheFilesReferenceValuesForTheScopeAlone) {
    EXPECT_EQ(disp().refs->get(RefToken::ref_30400710), 7);
    EXPECT_EQ(refs.get(RefToken::ref_30400710), 0);  // what pages convert with
    EXPECT_TRUE(port.tx.isEmpty());                  // and nothing was written
    refs.store(RefToken::ref_30400710, 55);
    st.poll_state = poll_monitor;
    st.hand_to_pages(st.poll_page);
    scope.back_to_normal();
    EXPECT_FALSE(scope.import_mode());
    EXPECT_EQ(scope.mode_caption, "Scope Mode:Normal");
    EXPECT_FALSE(scope.here_link_shown);
    EXPECT_EQ(disp().zoom_text, "Zoom Depth:0");
    EXPECT_FALSE(disp().traces_shown);
    EXPECT_EQ(disp().refs, &refs);
    // The identity list reads every reference value again.
    EXPECT_EQ(st.poll_state, poll_identity);
    EXPECT_EQ(st.send_half_owner(), SendHalf::background_cycle);
    EXPECT_FALSE(refs.is_known(RefToken::ref_30400710));
    EXPECT_FALSE(st.fw_crc_known);
    EXPECT_EQ(refs.get(RefToken::ref_30400710), 55);
}

TEST_F(ScopeView, ABadFileChangesNothingAndSaysWhy) {
    const QString text1 = scope.setup.period_text, text3 = scope.setup.sample_count_text;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray three_fields = file(3);
    three_fields.replace(0, 3, "1,3,7");
    QByteArray four_refs = file(3);
    four_refs.replace("10000,100,7,2,3", "10000,100,7,2");
    QByteArray short_row = file(3);
    short_row.replace("2,2,0,-2", "2,2,0");
    QByteArray word = file(3);
    word.replace("2,2,0,-2", "2,x,0,-2");
    QByteArray too_wide = file(3);
    too_wide.replace("1,3\r\n", "1,9000\r\n");
    const std::vector<Case> cases = {
        {"first line of three fields", three_fields},
        {"four reference values", four_refs},
        {"channel lines missing", "1,3\r\n1,2,3,4,5\r\nNULL,0\r\n"},
        {"a row of three values", short_row},
        {"a value that is no number", word},
        {"8193 sample lines", file(8193)},
        {"more than 8192 bytes of samples", too_wide},
        {"an object the dictionary lacks", file(3, "Nothing,123456")},
        {"a text object", file(3, QString("TextObject,%1").arg(text_key))},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        ch(0).samples[5] = 4242;
        sink.messages.clear();
        EXPECT_FALSE(scope.import_bytes(c.bytes)) << c.name;
        ASSERT_EQ(sink.messages.size(), 1u) << c.name;
        EXPECT_TRUE(sink.messages[0].text.startsWith(bad_scope_file_en)) << c.name;
        EXPECT_EQ(ch(0).samples[5], 4242) << c.name;
        EXPECT_EQ(scope.setup.period_text, text1) << c.name;
        EXPECT_EQ(scope.setup.sample_count_text, text3) << c.name;
        EXPECT_EQ(disp().refs->get(RefToken::ref_30400710), 7) << c.name;
    }
}

TEST_F(ScopeView, WhatIsNoRegularFileIsRefusedWithoutBlocking) {
    QTemporaryDir dir;
    for (BadFile kind : all_bad_files) {
        const QString path = dir.filePath(bad_file_name(kind));
        ASSERT_TRUE(make_bad_file(path, kind, qint64{1} << 33)) << bad_file_name(kind);
        sink.messages.clear();
        EXPECT_FALSE(scope.import_from(path)) << bad_file_name(kind);
        EXPECT_EQ(sink.messages.size(), 1u) << bad_file_name(kind);
        EXPECT_TRUE(scope.import_mode());
        EXPECT_EQ(ch(1).samples[999], 999);
    }
    sink.messages.clear();
    EXPECT_FALSE(scope.import_from(""));  // a cancelled dialog says nothing
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ScopeFixture, ExportWritesTheExpectedTextAndImportReadsItBack) {
    refs.store(RefToken::ref_64100320, 10000);
    refs.store(RefToken::ref_65100310, 100);
    refs.store(RefToken::ref_60F61310, 2);
    refs.store(RefToken::ref_60F61110, -3);
    scope.setup.select_object(0, 4);  // 0x6063:00
    ch(0).enabled = true;
    scope.setup.select_object(2, 5);  // 0x606B:00
    ch(2).enabled = true;
    scope.setup.sample_count_text = "3";
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c)
            ch(c).samples[static_cast<std::size_t>(i)] = (c + 1) * 10 + i - (c == 3 ? 100 : 0);
    QTemporaryDir dir;
    const QString path = dir.filePath("capture.scope");
    ASSERT_TRUE(scope.export_to(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              "1,3\r\n10000,100,0,2,-3\r\n"
              "PositionActualInternalValue,6316800\r\nNULL,6354444\r\n"
              "VelocityDemandValue,6318848\r\nNULL,6316800\r\n"
              "10,20,30,-60\r\n11,21,31,-59\r\n12,22,32,-58\r\n");
    f.close();

    // Into a scope that shows other things: the same channels, samples, period and count.
    ScopeModel other(link, st, scope_dictionary());
    other.load();
    ASSERT_TRUE(other.import_from(path));
    EXPECT_TRUE(other.setup.channels[0].enabled && other.setup.channels[2].enabled);
    EXPECT_FALSE(other.setup.channels[1].enabled || other.setup.channels[3].enabled);
    EXPECT_EQ(other.setup.channels[0].shown_entry()->key, 0x606300);
    EXPECT_EQ(other.setup.channels[2].shown_entry()->key, 0x606B00);
    EXPECT_EQ(other.setup.period_text, "1");
    EXPECT_EQ(other.setup.sample_count_text, "3");
    EXPECT_EQ(other.capture.bytes_per_sample, 8);
    EXPECT_EQ(other.setup.channels[3].samples[2], -58);
    EXPECT_EQ(other.display.zoom_ranges[0], (SampleRange{0, 2}));

    // Names that would make a spreadsheet, and a cancelled dialog, write nothing.
    sink.messages.clear();
    EXPECT_FALSE(scope.export_to(dir.filePath("capture.xls")));
    EXPECT_FALSE(QFile::exists(dir.filePath("capture.xls")));
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_FALSE(scope.export_to(""));
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_FALSE(scope.export_to(dir.filePath("no/such/folder/x.scope")));
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_TRUE(sink.messages[1].text.startsWith(export_failed_en));
    EXPECT_TRUE(port.tx.isEmpty());
}

}  // namespace

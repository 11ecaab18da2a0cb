// The engine plug-in shape, exercised by a small engine of this test through the pty: a write
// that enters a text dialogue, raw bytes in text mode, an upload the engine provides, and ticks.
#include <QByteArray>
#include <string>

#include "sim/sdo_answers.h"
#include "sim_fixture.h"

namespace tavro::sim::testing {
namespace {

// Only a two-byte write of 0x1234 to this key switches the drive into the engine's text dialogue;
// any other value gets an abort.
constexpr std::int32_t entry_key = 0x2FFF00;
constexpr std::int32_t capture_key = 0x230010;

// For keys it does not handle, each hook returns nullopt so the drive's store answers; for keys it
// does handle, its reply takes the store's place.
class DialogueEngine : public DriveEngine {
  public:
    std::optional<EngineReply> on_write(DriveContext& ctx, std::int32_t key, std::uint32_t value,
                                        int size) override {
        if (key != entry_key || size != 2) return std::nullopt;
        // A wrong value aborts with abort_general, and the store is left alone:
        // AnEngineAnswerReplacesTheStore expects 80 FF 2F 00 00 00 00 08 and a stored value of 0.
        if (value != 0x1234) return EngineReply::answer(abort_answer(key, abort_general));
        // After this call, incoming bytes reach on_raw_bytes instead of being parsed as frames.
        // The answer frame below still comes back, as the first test shows.
        ctx.enter_text_mode(this);
        return EngineReply::answer(sdo_answer(sdo_write_done, key, value));
    }
    std::optional<EngineReply> on_read(DriveContext&, std::int32_t key) override {
        if (key != capture_key) return std::nullopt;
        return EngineReply::upload_of("0123456789ABCDEF");
    }
    // Bytes arrive in arbitrary pieces, so they are kept in line_ until a carriage return ends a
    // command. Any bytes after the last carriage return wait for the next call.
    void on_raw_bytes(DriveContext& ctx, std::string_view bytes) override {
        line_.append(bytes);
        std::size_t cr;
        while ((cr = line_.find('\r')) != std::string::npos) {
            const std::string command = line_.substr(0, cr);
            line_.erase(0, cr + 1);
            // Whatever came before on the line (a frame sent by mistake) is noise.
            if (command.ends_with("hi")) ctx.send_raw("X200 bootloader\r");
            // After replying, the engine leaves text mode, so the next frame gets an SDO answer
            // again.
            if (command == "go") {
                ctx.send_raw("bye\r");
                ctx.leave_text_mode();
            }
        }
    }
    // Runs on the drive's own thread; EnginesTick reads the count through with_core.
    void tick(DriveContext&) override { ++ticks; }

    int ticks = 0;

  private:
    std::string line_;
};

class Engines : public SimPort {
  protected:
    // The raw pointer is kept before ownership moves to the drive, so tests can still reach the
    // engine.
    void SetUp() override {
        SimPort::SetUp();
        auto e = std::make_unique<DialogueEngine>();
        engine = e.get();
        drive.add_engine(std::move(e));
    }
    QByteArray read_text(int n) {
        EXPECT_TRUE(wait_bytes(n));
        return port->input(n);
    }
    DialogueEngine* engine = nullptr;
};

TEST_F(Engines, WriteEntersATextDialogueThatEndsBackInFrames) {
    ASSERT_TRUE(link.sendata2(address(entry_key, 2), 0x1234, 0));
    ASSERT_EQ(read_frame(), rx_ok);
    // Write-done answer: command 60, the key bytes FF 2F 00, then the value 0x1234 in
    // little-endian order.
    EXPECT_EQ(link.rx_data, sdo("60 FF 2F 00 34 12 00 00"));

    // In text mode a frame is just text: no SDO answer comes back.
    ASSERT_TRUE(link.sendata2(address(0x604100, 2), 0, 1));
    EXPECT_EQ(link.Datawrite_str("hi\r"), comm_ok);
    // Reading 16 bytes: the frame sent just before "hi" was taken as text on the same line, which
    // is why the engine matches with ends_with.
    EXPECT_EQ(read_text(16), QByteArray("X200 bootloader\r"));
    EXPECT_EQ(link.Datawrite_str("go\r"), comm_ok);
    EXPECT_EQ(read_text(4), QByteArray("bye\r"));

    ASSERT_TRUE(link.sendata2(address(0x604100, 2), 0, 1));
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo("4B 41 60 00 37 02 00 00"));
    // Nothing of the text dialogue is left over once frames are answered again.
    EXPECT_EQ(port->in_buffer_count(), 0);
}

TEST_F(Engines, AnEngineAnswerReplacesTheStore) {
    ASSERT_TRUE(link.sendata2(address(entry_key, 2), 7, 0));
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo("80 FF 2F 00 00 00 00 08"));
    EXPECT_EQ(drive.value(entry_key), 0);  // the store was not written
}

TEST_F(Engines, EngineDataGoesOutBySegmentedUpload) {
    // The type_text size makes the read a segmented upload instead of a single expedited answer.
    const std::int32_t a = address(capture_key, type_text);
    // The 16 bytes "0123456789ABCDEF" go out after the initiate frame as segments of 7, 7 and 2
    // bytes. The segment headers are 00, 10 and 0B: the toggle bit flips each time, and the last
    // header marks the final segment and its five unused bytes.
    const char* expected[] = {"41 00 23 10 10 00 00 00", "00 30 31 32 33 34 35 36",
                              "10 37 38 39 41 42 43 44", "0B 45 46 00 00 00 00 00"};
    const UploadStep steps[] = {UploadStep::idle, UploadStep::expect_toggle0,
                                UploadStep::expect_toggle1, UploadStep::expect_toggle0};
    for (int i = 0; i < 4; ++i) {
        link.str_read_step = steps[i];
        ASSERT_TRUE(link.sendata2(a, 0, 1));
        ASSERT_EQ(read_frame(), rx_ok);
        EXPECT_EQ(link.rx_data, sdo(expected[i])) << i;
    }
}

TEST_F(Engines, EnginesTick) {
    // Ticks come from the drive's thread, so the test polls until three are counted or two seconds
    // pass.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int ticks = 0;
    while (ticks < 3 && std::chrono::steady_clock::now() < deadline) {
        ticks = drive.with_core([&](DriveCore&) { return engine->ticks; });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(ticks, 3);
}

}  // namespace
}  // namespace tavro::sim::testing

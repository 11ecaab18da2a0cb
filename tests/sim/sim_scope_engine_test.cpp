// The simulated axis and the drive's capture object: the lag's exact response, position mode,
// and the capture's state sequence, layout and segmented upload.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/axis_model.h"
#include "sim/drive_core.h"
#include "sim/scope_engine.h"
#include "sim/sdo_answers.h"
#include "sim_fixture.h"

using namespace tavro;
using namespace tavro::sim;
using namespace tavro::sim::testing;

TEST(SimAxis, VelocityFollowsTheTargetThroughAFirstOrderLag) {
    AxisModel m;
    m.mode = 3;
    m.target_velocity = 1000;
    const double tau = AxisModel::velocity_lag_s;
    // One step of tau or ten steps of tau/10: the same exact response.
    AxisModel fine = m;
    m.step(tau);
    for (int i = 0; i < 10; ++i) fine.step(tau / 10);
    const double v = 1000 * (1 - std::exp(-1.0));
    const double p = 1000 * (tau - tau * (1 - std::exp(-1.0)));
    EXPECT_NEAR(m.velocity, v, 1e-9);
    EXPECT_NEAR(fine.velocity, v, 1e-9);
    EXPECT_NEAR(m.position, p, 1e-9);
    EXPECT_NEAR(fine.position, p, 1e-9);
    // The current follows the acceleration over the last step, with at most its noise.
    const double accel = (fine.velocity - (1000 * (1 - std::exp(-0.9)))) / (tau / 10);
    EXPECT_NEAR(fine.current, AxisModel::current_per_accel * accel, AxisModel::current_noise);
    EXPECT_NEAR(static_cast<double>(*fine.value_of(0x606C00)), v, AxisModel::velocity_noise + 0.5);

    AxisModel pos;
    pos.mode = AxisModel::position_mode;
    pos.target_position = 100;
    for (int i = 0; i < 400; ++i) pos.step(0.005);
    EXPECT_NEAR(pos.position, 100, 0.5);
    EXPECT_EQ(*pos.value_of(0x60FC00), 100);
}

TEST(SimScopeEngine, ACaptureGoesThroughItsStatesAndIsServedBySegments) {
    DriveCore core;
    std::vector<OdSourceObject> objects = {
        od(0x6060, 0, "Integer8", "RW", "3"),  od(0x60FF, 0, "Integer32", "RW", "500"),
        od(0x607A, 0, "Integer32", "RW", "0"), od(0x606C, 0, "Integer32", "R", "0"),
        od(0x6078, 0, "Integer16", "R", "0"),  od(0x2000, 1, "Unsigned8", "RW", "200")};
    for (int sub = 1; sub <= 0x0E; ++sub)
        objects.push_back(od(0x2300, static_cast<std::uint8_t>(sub),
                             sub == 7 || sub == 0x0B   ? "Unsigned8"
                             : sub >= 8 && sub <= 0x0A ? "Unsigned16"
                                                       : "Unsigned32",
                             "RW", "0"));
    core.store().seed(objects);
    auto owned = std::make_unique<ScopeEngine>();
    ScopeEngine& engine = *owned;
    core.add_engine(std::move(owned));
    core.store().set_value(0x230001, 0x20000108);  // CH1 0x2000:01, 8 bits
    core.store().set_value(0x230006, 0x606C0020);  // CH3/CH4 velocity, 32 bits
    core.store().set_value(0x230008, 16);          // 1 ms
    core.store().set_value(0x23000A, 3);

    std::int64_t now = 0;
    core.tick(now);
    auto ask = [&](const char* hex) { return *core.answer(sdo(hex)); };
    EXPECT_EQ(ask("2F00230701000000")[0], sdo_write_done);
    std::vector<int> states;
    for (int i = 0; i < 6; ++i) {
        core.tick(now += 1000);
        const SdoBytes a = ask("4000230700000000");
        EXPECT_EQ(a[0], 0x4F);
        states.push_back(a[4]);
    }
    // 1, then 2 until the 3 ms of the capture have passed, 3 once, then 0 with the buffer ready.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0, 0, 0}));

    // Five bytes a sample: 200, then the velocity low byte first.
    const std::string& b = engine.buffer();
    ASSERT_EQ(b.size(), 15u);
    EXPECT_EQ(static_cast<std::uint8_t>(b[0]), 200);
    EXPECT_EQ(static_cast<std::uint8_t>(b[5]), 200);
    const SdoBytes init = ask("4000231000000000");
    EXPECT_EQ(init[0], 0x41);
    EXPECT_EQ(init[4], 15);
    std::string got;
    std::vector<std::uint8_t> headers;
    for (int toggle = 0; got.size() < 15; toggle ^= 1) {
        const SdoBytes s = ask(toggle ? "7000000000000000" : "6000000000000000");
        headers.push_back(s[0]);
        const int n = 7 - ((s[0] >> 1) & 7);
        for (int i = 0; i < n; ++i) got.push_back(static_cast<char>(s[1 + i]));
    }
    // 7 + 7 + 1 bytes: the last segment says 6 bytes are empty and that it is the last.
    EXPECT_EQ(headers, (std::vector<std::uint8_t>{0x00, 0x10, 0x0D}));
    EXPECT_EQ(got, b);

    // Never completing (the control line's fault switch): the state stays at 1 until stopped.
    EXPECT_EQ(engine.control("scope stuck on").value_or(""),
              "ok scope stuck on refuse off arms 1 stops 0 bytes 15\n");
    EXPECT_EQ(engine.control("scope stuck maybe").value_or(""),
              "error: scope stuck on|off or scope refuse on|off expected\n");
    EXPECT_FALSE(engine.control("sweep busy 3"));
    ask("2F00230701000000");
    for (int i = 0; i < 4; ++i) {
        core.tick(now += 10000);
        EXPECT_EQ(ask("4000230700000000")[4], 1);
    }
    ask("2F00230700000000");
    EXPECT_EQ(ask("4000230700000000")[4], 0);
    EXPECT_EQ(engine.arms, 2);
    EXPECT_EQ(engine.stops, 1);

    // Refusing to arm: the write of 1 is aborted, nothing is armed and the buffer stays.
    EXPECT_EQ(engine.control("scope refuse on").value_or(""),
              "ok scope stuck on refuse on arms 2 stops 1 bytes 15\n");
    const SdoBytes refused = ask("2F00230701000000");
    EXPECT_EQ(refused[0], 0x80);
    EXPECT_EQ(engine.arms, 2);
    EXPECT_EQ(ask("4000230700000000")[4], 0);
    EXPECT_EQ(engine.buffer().size(), 15u);
}

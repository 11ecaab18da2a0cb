// The simulated boot loader on the drive core, without a line: how it is woken, the answers of
// its text dialogue, how it checks each block, and the start of the application after "go".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/drive_keys.h"
#include "sim/boot_loader_engine.h"
#include "sim/drive_core.h"
#include "sim_fixture.h"

namespace tavro::sim::testing {
namespace {

class BootLoader : public ::testing::Test {
  protected:
    DriveCore core;
    BootLoaderEngine* boot = nullptr;
    std::int64_t now = 0;

    void SetUp() override {
        core.store().seed(test_objects());
        auto e = std::make_unique<BootLoaderEngine>();
        boot = e.get();
        core.add_engine(std::move(e));
    }
    // Sends bytes, lets the drive tick once, and returns what it wrote.
    std::string exchange(const std::string& bytes) {
        core.receive(bytes, now);
        now += 10000;
        core.tick(now);
        std::string out;
        for (const Outgoing& o : core.take_output()) out += o.bytes;
        return out;
    }
    static std::string frame(std::int32_t address, std::uint8_t command, std::uint32_t value) {
        const SdoFrame f = make_frame(127, make_sdo(command, address, value));
        return std::string(reinterpret_cast<const char*>(f.data()), f.size());
    }
    std::string boot_key_write(std::uint16_t key) {
        return exchange(frame(address(reboot_object, 2), sdo_write2, key));
    }
};

TEST_F(BootLoader, OnlyTheBootKeyWakesItAndItsBannerFollowsTheAnswer) {
    EXPECT_EQ(exchange("hi\r"), "");  // the application passes the text over
    EXPECT_NE(boot_key_write(default_boot_key - 1).find('\x60'), std::string::npos);
    EXPECT_FALSE(boot->in_boot_loader());
    const std::string out = boot_key_write(default_boot_key);
    ASSERT_TRUE(boot->in_boot_loader());
    // 60 FF 2F 00 07 B0 00 00 framed for node 127, then the banner.
    EXPECT_EQ(out.substr(0, 10), frame(address(reboot_object, 0), sdo_write_done, 0xB007));
    EXPECT_EQ(out.substr(10), "TS200 bootloader V1.0\r");
}

TEST_F(BootLoader, AnswersItsDialogueAndKeepsOnlyGoodBlocks) {
    boot_key_write(default_boot_key);
    const std::string good(4120, 'a');
    const std::string upper(4120, 'A');
    struct Step {
        std::string sent;
        std::string reply;
    };
    const std::vector<Step> steps{
        {"hi\r", "TS200 bootloader V1.0\r"},
        {"e\r", "type first\r"},
        {"TS100\r", "wrong type\r"},
        {"TS200\r", "right\r"},
        {"w\r", "erase first\r"},
        {"e\r", "erased success\r"},
        {"w\r", "switch to block receive mode\r"},
        {upper + "\r", "block error\r"},
        {"w\r", "switch to block receive mode\r"},
        {good.substr(0, 4119) + "\r", "block error\r"},
        {"w\r", "switch to block receive mode\r"},
        {good.substr(0, 2000), ""},  // a block arrives in pieces
        {good.substr(2000) + "\r", "programmed\r"},
    };
    for (const Step& s : steps) EXPECT_EQ(exchange(s.sent), s.reply) << s.sent.substr(0, 12);
    EXPECT_EQ(boot->image(), good);
    EXPECT_EQ(boot->blocks_programmed(), 1);

    // "go" starts the application: silent while it starts, then frames are answered again.
    const std::string read = frame(address(0x604100, 2), sdo_read, 0);
    EXPECT_EQ(exchange("go\r"), "");
    EXPECT_FALSE(boot->in_boot_loader());
    EXPECT_EQ(exchange(read), "");
    now += BootLoaderEngine::reboot_ms * 1000;
    EXPECT_EQ(exchange(read), frame(address(0x604100, 0), sdo_value2, 0x0237));
    EXPECT_EQ(boot->starts(), 1);
}

}  // namespace
}  // namespace tavro::sim::testing

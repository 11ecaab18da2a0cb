// The LangTag rules: which caption a window, a control and a two-state button take in each
// language, and when the caption is left as it is.
#include "platform/lang_tag.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tavro;

namespace {

const std::optional<QString> kept;

QString u(const char* s) {
    return QString::fromUtf8(s);
}

TEST(LangTag, WindowRule) {
    const struct {
        const char* tag;
        std::optional<QString> zh, en;
    } cases[] = {
        {"基本操作/Basic Operation", u("基本操作"), u("Basic Operation")},
        // Only the part before the first "\" counts.
        {"原点定义/Homing Definition\\\\", u("原点定义"), u("Homing Definition")},
        {"位置表\\a/b", kept, kept},
        // Further parts are ignored.
        {"甲/A/extra", u("甲"), u("A")},
        {"EASY Setup Wizard", kept, kept},
        {"", kept, kept},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window_caption(u(c.tag), 0), c.zh) << c.tag;
        EXPECT_EQ(window_caption(u(c.tag), 1), c.en) << c.tag;
    }
}

TEST(LangTag, ControlRule) {
    const struct {
        const char* tag;
        std::optional<QString> zh, en;
    } cases[] = {
        {"串口/COM", u("串口"), u("COM")},
        // No "/": Chinese shows the Tag, English leaves the caption ("STO1" stays "STO1").
        {"STO1", u("STO1"), kept},
        {"", kept, kept},
        {"主从跟随/Master/Slave", u("主从跟随"), u("Master")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(control_caption(u(c.tag), 0), c.zh) << c.tag;
        EXPECT_EQ(control_caption(u(c.tag), 1), c.en) << c.tag;
    }
}

TEST(LangTag, TwoStateButtonKeepsItsStateAndChangesOnlyItsLanguage) {
    const QString link = u("打开/OPEN|关闭/CLOSE");
    const QString scope = u("开始/Start|正在采集/Sampling");
    const struct {
        QString tag;
        const char* present;
        std::uint8_t lang;
        std::optional<QString> caption;
    } cases[] = {
        {link, "关闭", 1, u("CLOSE")},
        {link, "CLOSE", 0, u("关闭")},
        {link, "OPEN", 0, u("打开")},
        {scope, "正在采集", 1, u("Sampling")},
        // An empty caption is contained in any text: the first state.
        {link, "", 1, u("OPEN")},
        // A caption in neither state is kept.
        {link, "Busy", 0, kept},
        // Two or more "|" change nothing.
        {u("a/A|b/B|c/C"), "a", 1, kept},
        // No "|": the control rule.
        {u("刷新/Refresh"), "刷新", 1, u("Refresh")},
        {QString(), "x", 1, kept},
    };
    for (const auto& c : cases)
        EXPECT_EQ(button_caption(c.tag, u(c.present), c.lang), c.caption)
            << c.tag.toStdString() << " / " << c.present;
}

}  // namespace

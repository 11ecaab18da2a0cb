// The project's own pages over its own object data (data/sys over data/objects.od, the source the
// simulated drive is seeded from too): an engineer can tell every row of a page from the others,
// finds the objects he looks for, and reads values with the unit their help names.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dictionary/units.h"
#include "page_test_support.h"
#include "pages/page_set.h"
#include "platform/message_sink.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

struct ProjectPages : ::testing::Test {
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    Dictionary dict;
    PageSet pages;

    void SetUp() override {
        std::vector<OdSourceObject> source;
        std::string error;
        ASSERT_TRUE(read_od_source(TAVRO_OD_SOURCE, source, error)) << error;
        load_dictionary(dict, source);
        ASSERT_TRUE(pages.load_page_grids(TAVRO_SYS_DIR, dict));
    }
    // Every grid of every page with the page's name.
    template <class Fn>
    void for_each_grid(Fn fn) {
        for (const auto& page : pages.pages())
            for (int g = 0; g < page->grid_count(); ++g) fn(page->Name(), page->grid(g));
    }
};

TEST_F(ProjectPages, NoTwoObjectsOnAPageShareAName) {
    for_each_grid([](const QString& page, PageGrid& grid) {
        for (int col : {col_name_cn, col_name_en}) {
            std::map<QString, QString> key_of_name;
            for (int r = 1; r < grid.Rows(); ++r) {
                const QString name = grid.TextMatrix(r, col).trimmed();
                const QString key = grid.TextMatrix(r, col_index);
                const auto [it, fresh] = key_of_name.emplace(name, key);
                EXPECT_TRUE(fresh || it->second == key)
                    << page.toStdString() << ": " << key.toStdString() << " and "
                    << it->second.toStdString() << " are both \"" << name.toStdString() << "\"";
            }
        }
    });
}

TEST_F(ProjectPages, TheLimitsAndTheQuickStopDecelerationAreOnAPage) {
    std::set<QString> shown;
    for_each_grid([&](const QString&, PageGrid& grid) {
        for (int r = 1; r < grid.Rows(); ++r) shown.insert(grid.TextMatrix(r, col_index));
    });
    for (const char* key : {"607D01", "607D02", "608500"})
        EXPECT_TRUE(shown.count(key)) << key << " is on no page";
}

// Raw values shown in the row's own unit, the expected figures read off each object's help text.
TEST_F(ProjectPages, MotorObjectsShowTheUnitTheirHelpNames) {
    struct Case {
        std::int32_t key;
        double raw;
        const char* unit;
        const char* shown;
    } cases[] = {
        {0x608000, 3000, "rpm", "3000.00"},   // in rpm
        {0x641006, 3000, "rpm", "3000.00"},   // in rpm
        {0x641007, 5000, "rpm", "5000.00"},   // in rpm
        {0x64100A, 420, "Nm/A", "0.42"},      // in mNm/A
        {0x64100B, 250, "kgcm^2", "0.25"},    // in 0.001 kg cm^2
        {0x64100C, 2600, "V/krpm", "26.00"},  // in 0.01 V per 1000 rpm
        {0x641004, 30, "Arms", "3.00"},       // in 0.1 A rms
        {0x607500, 3000, "A", "3.00"},        // in mA
    };
    for (const Case& c : cases) {
        const OdEntry e = dict.get_od_entry(c.key);
        ASSERT_EQ(e.key, c.key);
        EXPECT_EQ(row_unit(e.unit_text), c.unit) << std::hex << c.key;
        const auto shown = raw_to_display(c.raw, c.unit, e.unit_text, 4);
        ASSERT_TRUE(shown.ok());
        EXPECT_EQ(shown.value, c.shown) << std::hex << c.key;
    }
}

}  // namespace

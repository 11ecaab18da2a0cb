// The widget adapters of the polled setup windows: a polled value shows in the widget without
// any of its signals, so no user handler (and no write) follows it.
#include "setup/ui/widget_controls.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace tavro;

TEST(WidgetControls, DisplayUpdatesRaiseNoSignals) {
    QComboBox combo;
    combo.addItems({"9600", "19200", "38400"});
    combo.setCurrentIndex(-1);
    QCheckBox check;
    QLineEdit edit;
    QSignalSpy combo_changed(&combo, &QComboBox::currentIndexChanged);
    QSignalSpy check_toggled(&check, &QCheckBox::toggled);
    QSignalSpy edit_changed(&edit, &QLineEdit::textChanged);

    ComboBoxControl c(combo);
    c.show_list_index(2);
    EXPECT_EQ(c.list_index(), 2);
    EXPECT_EQ(c.item_count(), 3);
    c.show_list_index(-1);
    EXPECT_EQ(combo.currentIndex(), -1);
    CheckBoxControl k(check);
    k.show_checked(true);
    EXPECT_TRUE(check.isChecked());
    LineEditControl e(edit);
    e.show_text("1875.00");
    EXPECT_EQ(edit.text(), "1875.00");

    EXPECT_EQ(combo_changed.count(), 0);
    EXPECT_EQ(check_toggled.count(), 0);
    EXPECT_EQ(edit_changed.count(), 0);
}

#pragma once
// A control of a polled setup page as its model sees it, for tests; state() tells what it shows.
#include <QString>

#include "setup/polled_control.h"

namespace tavro::testing {

struct FakeControl : PolledControl {
    Kind k;
    bool focus = false;
    QString text = "old";
    bool checked = false;
    int items = 0;
    int index = -1;
    explicit FakeControl(Kind kind, int item_count = 0) : k(kind), items(item_count) {}
    Kind kind() const override { return k; }
    bool has_focus() const override { return focus; }
    void show_text(const QString& t) override { text = t; }
    void show_checked(bool c) override { checked = c; }
    int item_count() const override { return items; }
    int list_index() const override { return index; }
    void show_list_index(int i) override { index = i; }
    QString state() const {
        if (k == Kind::check_box) return checked ? "checked" : "cleared";
        if (k == Kind::combo_box) return "#" + QString::number(index);
        return text;
    }
};

}  // namespace tavro::testing

/*
 * Holds a polled window's key list and entry table and routes values both ways. load_keys fills
 * ods_list_ and sets enabled_. Page polling asks get_ODS_Num, get_ods and get_odtype, then hands
 * answers to set_ods; set_ods range-checks each value and passes it through the overridable
 * show_value, by default to the general rule. The window's handlers write through write_entry or
 * write_object. enabled_ gates both the polling count and every write.
 */
#include "setup/polled_page.h"

#include <cmath>

#include "dictionary/units.h"
#include "link/sdo_frame.h"
#include "pages/page_editing.h"
#include "pages/page_key_file.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"

namespace tavro {
namespace {

QString short_key_file_text(const QString& path, int found, int needed) {
    return lang_text(
               QString::fromUtf8("键文件 %1 只列出 %2 个对象，本窗口需要 %3 个；窗口不可用。"),
               QStringLiteral("The key file %1 lists %2 objects, the window needs %3; the "
                              "window stays disabled."))
        .arg(path)
        .arg(found)
        .arg(needed);
}

}  // namespace

PolledPage::PolledPage(QString name, QString lang_tag, QString key_file, PageWriter& writer,
                       bool focus_rule)
    : name_(std::move(name)),
      lang_tag_(std::move(lang_tag)),
      key_file_(std::move(key_file)),
      writer_(writer),
      focus_rule_(focus_rule) {}

bool PolledPage::load_keys() {
    return load_keys(sys_folder() + u'/' + key_file_);
}

bool PolledPage::load_keys(const QString& path) {
    // Disabled and emptied first, so a failed reload leaves the window off rather than on its old
    // keys.
    enabled_ = false;
    ods_list_.clear();
    std::vector<std::int32_t> keys;
    QString why;
    if (!load_ini_keys(keys, path, &why)) {
        msg_box(why, notice_title());
        return false;
    }
    // The key list ends with a spare 0, so found is the size minus one. For example, 34 values
    // read for PosFlow's 33 entries give found 33, which is enough; extra keys are accepted.
    const int found = keys.empty() ? 0 : static_cast<int>(keys.size()) - 1;
    if (found < entry_count()) {
        msg_box(short_key_file_text(path, found, entry_count()), notice_title());
        return false;
    }
    ods_list_ = std::move(keys);
    enabled_ = true;
    return true;
}

int PolledPage::get_ODS_Num() {
    // 0 while disabled, so page polling finds nothing to read.
    return enabled_ ? static_cast<int>(ods_list_.size()) - 1 : 0;
}

std::int32_t PolledPage::get_ods(int ix) {
    // An index past the key count, including the spare slot, gives key 0.
    return ix >= 0 && ix < get_ODS_Num() ? ods_list_[static_cast<std::size_t>(ix)] : 0;
}

std::uint8_t PolledPage::get_odtype(int ix) {
    return ix >= 0 && ix < entry_count() ? entries_[static_cast<std::size_t>(ix)].type : 0;
}

void PolledPage::set_ods(double DATA, int ix) {
    if (!enabled_ || ix < 0 || ix >= entry_count()) return;
    // Cut toward zero before the range check, so 2147483647.9 is shown as 2147483647; NaN fails
    // the check and is dropped.
    const double v = std::trunc(DATA);
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return;
    show_value(static_cast<std::int32_t>(v), ix);
}

void PolledPage::show_value(std::int32_t DATA, int ix) {
    show_general(DATA, ix);
}

void PolledPage::show_general(std::int32_t DATA, int ix) {
    PolledEntry& e = entries_[static_cast<std::size_t>(ix)];
    if (!e.control) return;
    PolledControl& c = *e.control;
    using Kind = PolledControl::Kind;
    if (focus_rule_ && c.has_focus()) {
        // The user's typing is never overwritten; a focused list follows a changed value.
        if (c.kind() == Kind::combo_box && DATA != e.last_pick) select(ix, DATA);
        return;
    }
    switch (c.kind()) {
        case Kind::text_box:
        case Kind::label: {
            const Calc<QString> text =
                raw_to_display(DATA, e.unit.unit.trimmed(), e.unit.line.trimmed(), e.type);
            // A value its unit cannot express shows not_convertible_text in place of the old text.
            c.show_text(text.ok() ? text.value : not_convertible_text);
            break;
        }
        case Kind::check_box:
            c.show_checked(DATA >= 1);
            break;
        case Kind::combo_box:
            select(ix, DATA);
            break;
        case Kind::other:
            break;
    }
}

void PolledPage::select(int ix, int index) {
    PolledEntry& e = entries_[static_cast<std::size_t>(ix)];
    // An index the combo box lacks changes neither the selection nor last_pick.
    if (!e.control || index < -1 || index >= e.control->item_count()) return;
    e.control->show_list_index(index);
    e.last_pick = index;
}

bool PolledPage::write_object(std::int32_t key, int bytes, double value) {
    if (!enabled_) return false;
    return writer_.write(object_address(key, static_cast<std::uint8_t>(bytes)), value);
}

bool PolledPage::write_entry(int ix, int bytes, double value) {
    // Checked against get_ODS_Num, so nothing is written while the window is disabled.
    if (ix < 0 || ix >= get_ODS_Num()) return false;
    return write_object(get_ods(ix), bytes, value);
}

}  // namespace tavro

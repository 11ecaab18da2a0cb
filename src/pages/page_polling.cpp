#include "pages/page_polling.h"

#include "dictionary/units.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "link/sdo_frame.h"
#include "link/segmented_upload.h"
#include "pages/grid_forms.h"
#include "pages/page_grid.h"
#include "pages/page_row.h"
#include "platform/gbk_codec.h"

namespace tavro {
namespace {

constexpr int grid_idle_ticks = 6;    // after the last row, before the end of a grid pass
constexpr int polled_idle_ticks = 5;  // after the last entry of a PolledPage
constexpr int passes_per_hand_back = 3;

bool is_expedited_value(std::uint8_t cmd) {
    return (cmd & 0xF0) == 0x40 && cmd != sdo_read && cmd != sdo_upload_follows;
}

// Commands whose four data bytes carry a value of the named object.
bool carries_value(std::uint8_t cmd) {
    return is_expedited_value(cmd) || cmd == sdo_write_done;
}

// The text of an expedited answer: its data bytes (as many as the command says), trailing NULs cut.
QString expedited_text(const SdoBytes& rx) {
    const std::uint8_t cmd = rx[0];
    const int n = (cmd & 0x01) ? 4 - ((cmd >> 2) & 0x03) : 4;
    QByteArray bytes;
    for (int i = 0; i < n; ++i) bytes.append(static_cast<char>(rx[4 + i]));
    while (bytes.endsWith('\0')) bytes.chop(1);
    return gbk_decode(bytes);
}

}  // namespace

PagePolling::PagePolling(DriveLink& link, LinkState& state, GridForms& forms)
    : link_(link), st_(state), forms_(forms) {}

void PagePolling::select_page(int slot) {
    reset_upload();
    st_.hand_to_pages(slot);
}

void PagePolling::reset_upload() {
    if (!link_.upload_running() && !upload_grid_) return;
    link_.reset_upload();
    upload_grid_ = nullptr;
    upload_row_ = 0;
}

void PagePolling::next_request() {
    PolledWindow* w = forms_.at(st_.poll_page);
    if (!w || !w->Visible()) {
        int c = st_.poll_page;
        w = nullptr;
        // Every other slot once, from the next one on (the current one last, it is known hidden).
        const int slot_total = forms_.slot_count();
        for (int i = 0; i < slot_total; ++i) {
            c = c + 1 >= slot_total ? 0 : c + 1;
            PolledWindow* candidate = forms_.at(c);
            if (candidate && candidate->Visible()) {
                w = candidate;
                break;
            }
        }
        if (!w) {
            reset_upload();
            st_.hand_to_background(poll_identity);
            return;
        }
        reset_upload();
        st_.poll_page = static_cast<std::uint8_t>(c);
        st_.allow_add_pointer = 0;
        st_.set_entry(page_kind(*w) == PageKind::polled_page ? 0 : 1);
    }
    if (st_.allow_add_pointer == 1) {
        st_.next_entry();
        st_.allow_add_pointer = 0;
    }

    if (page_kind(*w) == PageKind::polled_page) {
        reset_upload();
        const int n = w->get_ODS_Num();
        const int p = st_.entry();
        if (p <= n - 1) {
            link_.sendata2(object_address(w->get_ods(p), 0), 0, 1);
            st_.set_entry(p + 1);
        } else if (p <= n + polled_idle_ticks - 1) {
            st_.set_entry(p + 1);
        } else {
            end_of_pass(*w, false);
        }
        return;
    }

    PageGrid* g = w->grid_in_view();
    if (st_.entry() == 0) st_.set_entry(1);
    const int p = st_.entry();
    const int rows = g ? g->Rows() : 1;
    if (link_.upload_running() && (g != upload_grid_ || p != upload_row_)) reset_upload();
    if (g && p <= rows - 1) {
        request_row(*w, *g, p);
    } else if (p <= rows + grid_idle_ticks - 1) {
        st_.set_entry(p + 1);
    } else {
        end_of_pass(*w, true);
    }
}

void PagePolling::request_row(PolledWindow& w, PageGrid& g, int p) {
    const auto address = row_address(g, p);
    const bool requested = !g.TextMatrix(p, col_n).endsWith(u'*') || w.must_fresh() ||
                           g.TextMatrix(p, col_value).isEmpty();
    // A row of unknown type has nothing to ask for: it is passed like a row read once already.
    if (!address || !requested) {
        st_.set_entry(p + 1);
        link_.is_access_str = 0;
        return;
    }
    if ((*address & 0xFF) == type_text) {
        // The pointer stays on a text row until its upload ends.
        link_.begin_upload(key_of_address(*address));
        upload_grid_ = &g;
        upload_row_ = p;
        link_.sendata2(*address, 0, 1);
        return;
    }
    link_.sendata2(*address, 0, 1);
    st_.set_entry(p + 1);
}

void PagePolling::end_of_pass(PolledWindow& w, bool grid_page) {
    st_.page_rounds = static_cast<std::uint8_t>(st_.page_rounds + 1);
    if (st_.page_rounds >= passes_per_hand_back) {
        st_.page_rounds = 0;
        st_.hand_to_background(poll_identity);
    }
    st_.set_entry(0);
    if (grid_page) w.set_must_fresh(false);
    st_.poll_page = st_.poll_page + 1 >= forms_.slot_count()
                        ? 0
                        : static_cast<std::uint8_t>(st_.poll_page + 1);
}

Take PagePolling::take_answer(std::int32_t key) {
    const std::uint8_t cmd = link_.rx_data[0];
    if (cmd == sdo_read) return Take::pass_over;
    PolledWindow* w = forms_.at(st_.poll_page);
    if (!w) return Take::next_stage;
    if (page_kind(*w) == PageKind::polled_page) {
        // Only a read answer carries the entry's value: a refused read, a write confirmation or
        // any other answer leaves the entry as it shows.
        if (cmd != sdo_value1 && cmd != sdo_value2 && cmd != sdo_value4) return Take::end_tick;
        const int n = w->get_ODS_Num();
        for (int i = 0; i < n; ++i)
            if (w->get_ods(i) == key) w->set_ods(link_.get_rx_data(w->get_odtype(i)), i);
        return Take::end_tick;
    }
    PageGrid* g = w->grid_in_view();
    if (!g) return Take::next_stage;
    if (link_.is_access_str == 1) return take_upload_answer(*g, key);
    return take_grid_answer(*g, key);
}

Take PagePolling::take_grid_answer(PageGrid& g, std::int32_t key) {
    const std::uint8_t cmd = link_.rx_data[0];
    // Segments and request echoes name no object of the page.
    if (!carries_value(cmd) && cmd != sdo_abort && cmd != sdo_upload_follows)
        return Take::next_stage;
    for (int i = 1; i < g.Rows(); ++i)
        if (type_code_of(g.TextMatrix(i, col_type)) != 0 && row_key(g, i) == key)
            return take_row_answer(g, i, key);
    return Take::next_stage;
}

Take PagePolling::take_row_answer(PageGrid& g, int row, std::int32_t) {
    const std::uint8_t cmd = link_.rx_data[0];
    const QString type = g.TextMatrix(row, col_type);
    const bool upload_row = upload_grid_ == &g && upload_row_ == row;
    if (cmd == sdo_abort) {
        if (type == u"String" && upload_row) {
            finish_upload(g, row, not_convertible_text);
            return Take::end_tick;
        }
        g.set_TextMatrix(row, col_value, not_convertible_text);
        return Take::next_stage;
    }
    if (type == u"String") {
        if (cmd == sdo_upload_follows) {
            if (!upload_row) return Take::next_stage;
            link_.is_access_str = 1;
            return Take::end_tick;
        }
        if (is_expedited_value(cmd)) {
            if (upload_row) {
                finish_upload(g, row, expedited_text(link_.rx_data));
                return Take::end_tick;
            }
            g.set_TextMatrix(row, col_value, expedited_text(link_.rx_data));
        }
        return Take::next_stage;
    }
    if (!carries_value(cmd)) return Take::next_stage;
    const std::uint8_t code = type_code_of(type);
    const double raw = link_.get_rx_data(code);
    const Calc<QString> shown =
        raw_to_display(raw, g.TextMatrix(row, col_unit), row_unit_text(g, row), code);
    g.set_value(row, shown.ok() ? shown.value : not_convertible_text, raw);
    return Take::next_stage;
}

Take PagePolling::take_upload_answer(PageGrid& g, std::int32_t key) {
    const std::uint8_t cmd = link_.rx_data[0];
    // Another object's answer in the middle of the upload still reaches its own row.
    if (cmd > 0x1F && key != link_.str_read_od) return take_grid_answer(g, key);
    int row = 0;
    for (int i = 1; i < g.Rows(); ++i)
        if (row_key(g, i) == link_.str_read_od) {
            row = i;
            break;
        }
    if (row == 0) return Take::next_stage;

    if (cmd <= 0x1F) {
        const Segment s = decode_segment(link_.rx_data, link_.str_read_step, link_.seg_pace_count);
        if (!s.taken) return Take::next_stage;
        for (int i = 0; i < s.count && link_.str_temp_string.size() < text_cap; ++i)
            link_.str_temp_string.append(static_cast<char>(s.bytes[static_cast<std::size_t>(i)]));
        if (!s.last && link_.str_temp_string.size() < text_cap) return Take::next_stage;
        finish_upload(g, row, gbk_decode(link_.str_temp_string));
        return Take::end_tick;
    }
    if (cmd == sdo_upload_follows) {
        // Also the drive's late repeat of its answer to the initiate: only the toggle starts
        // again; what was collected stays until the upload ends or is reset.
        link_.str_read_step = UploadStep::expect_toggle0;
        link_.seg_pace_count = 0;
        return Take::end_tick;
    }
    if (cmd == sdo_abort) {
        finish_upload(g, row, not_convertible_text);
        return Take::end_tick;
    }
    if (is_expedited_value(cmd) && link_.str_read_step == UploadStep::idle) {
        finish_upload(g, row, expedited_text(link_.rx_data));
        return Take::end_tick;
    }
    return Take::next_stage;
}

void PagePolling::finish_upload(PageGrid& g, int row, const QString& text) {
    g.set_TextMatrix(row, col_value, text);
    st_.allow_add_pointer = 1;
    link_.reset_upload();
    upload_grid_ = nullptr;
    upload_row_ = 0;
}

}  // namespace tavro

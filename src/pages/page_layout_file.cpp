#include "pages/page_layout_file.h"

#include <QList>

#include "dictionary/dictionary.h"
#include "pages/page_grid.h"
#include "pages/page_row.h"

namespace tavro {
namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

int find_window(const QString& name, const std::vector<LayoutWindow>& windows) {
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (!windows[i].never_opened && windows[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

QByteArray write_page_layout(const std::vector<LayoutWindow>& windows) {
    QByteArray out;
    for (const LayoutWindow& w : windows) {
        if (!w.visible) continue;
        out += '[' + w.name.toUtf8() + ']' + crlf;
        if (!w.grid) continue;
        for (int j = 1; j < w.grid->Rows(); ++j) {
            const auto cell = [&](int col) { return trim_right(w.grid->TextMatrix(j, col)); };
            out += (QString::number(j) + ',' + cell(col_index) + ',' + cell(col_value) + ',' +
                    cell(col_unit))
                       .toUtf8() +
                   crlf;
        }
    }
    return out;
}

std::vector<LayoutStep> plan_page_layout(const QByteArray& text,
                                         const std::vector<LayoutWindow>& windows) {
    std::vector<LayoutStep> plan;
    bool rebuilding = false;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        const QString s = QString::fromUtf8(line);
        if (s.contains(QLatin1Char('['))) {
            rebuilding = false;
            QString name = s;
            name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            const int i = find_window(name, windows);
            if (i < 0) continue;
            rebuilding = windows[static_cast<std::size_t>(i)].grid != nullptr;
            plan.push_back({i, rebuilding, {}});
            continue;
        }
        if (!rebuilding) continue;
        const QList<QStringView> fields = QStringView(s).split(QLatin1Char(','));
        if (fields.size() < 2) continue;
        plan.back().keys.push_back(read_hex_key(fields[1]));
    }
    return plan;
}

void rebuild_page_grid(PageGrid& grid, const std::vector<std::int32_t>& keys,
                       const Dictionary& dict, std::uint8_t lang) {
    grid.clear_rows();
    for (std::int32_t key : keys) append_page_row(grid, dict.get_od_entry(key), key, lang);
    grid.set_current(grid.Rows() - 1, grid.Col());
}

}  // namespace tavro

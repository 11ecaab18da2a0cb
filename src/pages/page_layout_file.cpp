/*
 * Saves the page windows' rows as a UTF-8 layout text and plans how to rebuild them from such a
 * text without touching any grid. write_page_layout emits a bracketed name line for each visible
 * window and a line of row number, Index, Value and Unit for each data row. plan_page_layout
 * checks every line before anything is applied and returns either steps or the first bad line with
 * its problem, so a refused file changes nothing. Each step names its window by its index in
 * `windows`. rebuild_page_grid carries out one rebuilding step on a grid, and
 * page_layout_refused_text words a refusal.
 */
#include "pages/page_layout_file.h"

#include <QList>
#include <QStringDecoder>

#include "dictionary/dictionary.h"
#include "pages/page_grid.h"
#include "pages/page_key_file.h"
#include "pages/page_row.h"
#include "platform/language.h"

namespace tavro {
namespace {

// Lines are written with CRLF endings; the reader accepts either ending.
const QByteArray crlf = QByteArrayLiteral("\r\n");

// Every window of the list, the ModBus list too: its name is no damage, only never opened.
int find_window(const QString& name, const std::vector<LayoutWindow>& windows) {
    // With duplicate names the first window wins; -1 means no window has that name.
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].name == name) return static_cast<int>(i);
    return -1;
}

// An empty view passes, so the callers test for emptiness separately.
bool all_of(QStringView s, bool (*ok)(QChar)) {
    for (QChar c : s)
        if (!ok(c)) return false;
    return true;
}
bool decimal_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool hex_digit(QChar c) {
    return decimal_digit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

LayoutPlan refused(int line, const QString& problem) {
    // The steps are left empty, so a refused plan carries nothing to apply.
    LayoutPlan p;
    p.bad_line = line;
    p.problem = problem;
    return p;
}
}  // namespace

QByteArray write_page_layout(const std::vector<LayoutWindow>& windows) {
    QByteArray out;
    for (const LayoutWindow& w : windows) {
        // A hidden window writes nothing at all. A visible window without a grid writes only its
        // name line.
        if (!w.visible) continue;
        out += '[' + w.name.toUtf8() + ']' + crlf;
        if (!w.grid) continue;
        for (int j = 1; j < w.grid->Rows(); ++j) {
            const auto cell = [&](int col) { return trim_right(w.grid->TextMatrix(j, col)); };
            // The reader checks only that the row number is made of digits and never reads the
            // Value or Unit fields back.
            out += (QString::number(j) + ',' + cell(col_index) + ',' + cell(col_value) + ',' +
                    cell(col_unit))
                       .toUtf8() +
                   crlf;
        }
    }
    return out;
}

LayoutPlan plan_page_layout(const QByteArray& text, const std::vector<LayoutWindow>& windows,
                            const Dictionary& dict) {
    // Splitting on '\n' and then chopping '\r' accepts both line endings.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    // Empty lines after the last one that holds anything are no damage (editors add them).
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();

    LayoutPlan plan;
    bool rebuilding = false;
    bool in_window = false;  // a window line was read; rows below it need rebuilding on
    for (int n = 1; n <= lines.size(); ++n) {
        const QByteArray& line = lines[n - 1];
        // A fresh decoder per line ties the UTF-8 check to that single line.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString s = utf8(line);
        if (utf8.hasError())
            return refused(n, lang_text(QString::fromUtf8("不是 UTF-8 文本"),
                                        QStringLiteral("the line is not UTF-8 text")));
        // Any '[' makes this a window line, and all brackets are removed: "[Page1]" gives "Page1"
        // and "[a]b]" gives "ab".
        if (s.contains(QLatin1Char('['))) {
            QString name = s;
            name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            const int i = find_window(name, windows);
            if (i < 0)
                return refused(n, lang_text(QString::fromUtf8("没有名为 %1 的窗口"),
                                            QStringLiteral("no window is named %1"))
                                      .arg(name));
            in_window = true;
            const LayoutWindow& w = windows[static_cast<std::size_t>(i)];
            // Only an opened window with a grid is rebuilt. An opened window without one still
            // gets a step, marked not rebuilding. A window that was never opened gets no step, and
            // its rows are passed over. A repeated window line adds a second step.
            rebuilding = !w.never_opened && w.grid != nullptr;
            if (!w.never_opened) plan.steps.push_back({i, rebuilding, {}});
            continue;
        }
        // Only empty lines inside the text reach this point, because trailing ones were removed
        // above.
        if (s.isEmpty())
            return refused(n, lang_text(QString::fromUtf8("空行"), QStringLiteral("empty line")));
        if (!in_window)
            return refused(n, lang_text(QString::fromUtf8("行在第一个窗口行之前"),
                                        QStringLiteral("a row before the first window line")));
        // Files of earlier versions list the rows of the list windows too (the ModBus list, the
        // transfer lists); those windows are not rebuilt from a file, so their rows are passed over.
        if (!rebuilding) continue;
        const QList<QStringView> fields = QStringView(s).split(QLatin1Char(','));
        // At least two fields are required. The Index must be one to six hex digits; any fields
        // after it are ignored.
        if (fields.size() < 2 || fields[0].isEmpty() || !all_of(fields[0], decimal_digit) ||
            fields[1].isEmpty() || fields[1].size() > 6 || !all_of(fields[1], hex_digit))
            return refused(n, lang_text(QString::fromUtf8("行须为: 行号,索引(1至6位十六进制),..."),
                                        QStringLiteral("a row reads: row number, Index (one to "
                                                       "six hexadecimal digits), ...")));
        const std::int32_t key = read_hex_key(fields[1]);
        // One unknown object refuses the whole file.
        if (entry_unknown(dict.get_od_entry(key)))
            return refused(n, lang_text(QString::fromUtf8("对象字典中没有对象 %1"),
                                        QStringLiteral("object %1 is not in the dictionary"))
                                  .arg(fields[1].toString()));
        // `rebuilding` is true only after a step was pushed for the current window, so back() is
        // that window's step.
        std::vector<std::int32_t>& keys = plan.steps.back().keys;
        // The limit applies to each window separately, the same as for key files.
        if (static_cast<int>(keys.size()) >= max_page_keys)
            return refused(n, lang_text(QString::fromUtf8("一个页面最多 %1 行"),
                                        QStringLiteral("a page holds at most %1 rows"))
                                  .arg(max_page_keys));
        keys.push_back(key);
    }
    return plan;
}

QString page_layout_refused_text(const QString& path, const LayoutPlan& plan) {
    // The path is shown exactly as given.
    return lang_text(QString::fromUtf8("文件 %1 第 %2 行有误: %3。未做任何更改。"),
                     QStringLiteral("%1, line %2: %3. Nothing was changed."))
        .arg(path)
        .arg(plan.bad_line)
        .arg(plan.problem);
}

void rebuild_page_grid(PageGrid& grid, const std::vector<std::int32_t>& keys,
                       const Dictionary& dict, std::uint8_t lang) {
    // The rows are cleared and every key appended, known to the dictionary or not. The current
    // cell then moves to the last row and keeps its column; with no keys, that is the title row.
    grid.clear_rows();
    for (std::int32_t key : keys) append_page_row(grid, dict.get_od_entry(key), key, lang);
    grid.set_current(grid.Rows() - 1, grid.Col());
}

}  // namespace tavro

/*
 * Parses the digital I/O function list text into per-direction entries and their groups, and
 * answers the lookups the picker and the background cycle use. parse walks the lines once: input
 * lines come until "[DigitOUT]", then output lines follow. Each line gives an English name before
 * the first "/", a hexadecimal code after it, and a Chinese name taken by position from the
 * built-in tables. Only after every line is accepted does add_groups split each direction into
 * groups by the codes' top hexadecimal digit. The lookups return 0, or an empty caption, for
 * indices out of range, and which entries count as reserved depends on the partner flag set after
 * loading.
 */
#include "setup/dio_function_list.h"

#include <algorithm>

#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "platform/program_file.h"
#include "platform/program_folder.h"

namespace tavro {
namespace {

// The Chinese name goes with the position in the list, not with the English name or the code.
constexpr std::array<const char*, dio_max_inputs> input_names_cn{
    "使能",        "复位故障",    "工作模式控制", "Kvi关闭",      "正限位",       "负限位",
    "原点信号",    "指令反向",    "Din速度索引0", "Din速度索引1", "Din位置索引0", "Din位置索引1",
    "紧急停止",    "开始找原点",  "指令激活",     "Din速度索引2", "Din位置索引2", "多功能输入0",
    "多功能输入1", "多功能输入2", "增益切换0",    "增益切换1",    "最大电流切换", "电机故障",
    "预使能",      "快速捕捉1",   "快速捕捉2",    "位置表条件0",  "位置表条件1",  "激活位置表",
    "位置表索引0", "位置表索引1", "位置表索引2",  "终止位置表",   "清除脉冲",     "暂停"};
constexpr std::array<const char*, dio_max_outputs> output_names_cn{
    "驱动器就绪",   "驱动器故障",   "位置到",      "零速度",  "电机制动",   "速度到",
    "索引信号出现", "速度达到限制", "电机锁轴",    "限位中",  "原点找到",   "扭矩达到设定",
    "多功能信号0",  "多功能信号1",  "多功能信号2", "STO有效", "编码器警告", "位置表运行"};

// Positions the partner edition reserves.
constexpr std::array<int, 4> partner_reserved_inputs{10, 11, 16, 22};
// The values are entry positions j, not codes. reserved() looks them up only in the partner
// edition.
constexpr std::array<int, 5> partner_reserved_outputs{11, 12, 13, 14, 16};

constexpr const char* header_in = "[DigitIN]";
constexpr const char* header_out = "[DigitOUT]";

// The code between the first and the second "/": one to four hexadecimal digits.
std::optional<std::int32_t> parse_code(const QString& text) {
    // Empty text and text longer than four characters are rejected, so a code is at most 0xFFFF.
    if (text.isEmpty() || text.size() > 4) return std::nullopt;
    std::int32_t v = 0;
    for (QChar c : text) {
        const int d = hex_digit_value(c.unicode());
        if (d < 0) return std::nullopt;
        // Example: "1A" gives 1 * 16 + 10 = 26.
        v = v * 16 + d;
    }
    return v;
}

void add_groups(const std::vector<DioFunction>& entries, std::vector<int>& groups) {
    int previous = -1;
    for (int j = 0; j < static_cast<int>(entries.size()); ++j) {
        // Dividing by 4096 gives the page, the top hexadecimal digit, so 0x9004 is page 9.
        const int number = entries[j].code / 4096;
        // Pages 1 to 7 never start a group: such an entry joins the group in progress.
        if (number != previous && (number == 0 || number >= 8)) {
            // Example: the codes 0x0001, 0x0002, 0x8001, 0x8002, 0x1000, 0x9001 give group starts
            // 0, 2 and 5. Here 0x1000 stays in the page-8 group, and a page-0 code following a
            // page-8 group would start a new group.
            groups.push_back(j);
            previous = number;
        }
    }
    // The closing entry count means group g spans [groups[g], groups[g+1]). An empty direction
    // gives {0} and no groups.
    groups.push_back(static_cast<int>(entries.size()));
}

}  // namespace

std::optional<DioFunctionList> DioFunctionList::parse(const QByteArray& file_text) {
    QList<QByteArray> lines = file_text.split('\n');
    // Stripping the trailing \r makes CRLF files parse like LF files.
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    // The line end after the last line leaves nothing behind it.
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    // The header must match exactly, with no spaces or other text on the line.
    if (lines.isEmpty() || lines.front() != header_in) return std::nullopt;

    DioFunctionList list;
    bool output = false;
    for (int n = 1; n < lines.size(); ++n) {
        const QString line = QString::fromUtf8(lines[n]);
        // "[DigitOUT]" switches to outputs for the rest of the file. A blank line between entries
        // has no "/" and makes the whole file fail below.
        if (line == header_out) {
            output = true;
            continue;
        }
        const qsizetype slash = line.indexOf('/');
        if (slash < 0) return std::nullopt;
        const qsizetype second = line.indexOf('/', slash + 1);
        // Example: "Enable/1/x" gives the name "Enable" and the code text "1". Without a second
        // "/", the code text runs to the end of the line.
        const auto code = parse_code(line.mid(slash + 1, second < 0 ? -1 : second - slash - 1));
        if (!code) return std::nullopt;
        auto& entries = list.entries_[output];
        const auto& names = output ? output_names_cn.data() : input_names_cn.data();
        const int limit = output ? dio_max_outputs : dio_max_inputs;
        // This check comes before names is indexed, so names[entries.size()] stays within the 36
        // input or 18 output names.
        if (static_cast<int>(entries.size()) >= limit) return std::nullopt;
        entries.push_back({line.left(slash), QString::fromUtf8(names[entries.size()]), *code});
    }
    // Groups are built only once every line has been accepted.
    for (int d = 0; d < 2; ++d) add_groups(list.entries_[d], list.groups_[d]);
    return list;
}

std::optional<DioFunctionList> DioFunctionList::load(const QString& path) {
    const ProgramFile f = read_program_file(path, max_text_file_bytes);
    if (!f.ok()) return std::nullopt;
    return parse(f.data);
}

std::optional<DioFunctionList> DioFunctionList::load_or_say(const QString& path) {
    // An empty path means the file of that name in the sys folder.
    auto list = load(path.isEmpty() ? sys_folder() + "/" + dio_list_file_name : path);
    // On failure the user sees the message and the caller gets nullopt.
    if (!list) msg_box(dio_list_not_right, "Notice");
    return list;
}

bool DioFunctionList::reserved(bool output, int j) const {
    // Outside the partner edition no entry is reserved.
    if (!partner_) return false;
    if (output)
        return std::find(partner_reserved_outputs.begin(), partner_reserved_outputs.end(), j) !=
               partner_reserved_outputs.end();
    return std::find(partner_reserved_inputs.begin(), partner_reserved_inputs.end(), j) !=
           partner_reserved_inputs.end();
}

QString DioFunctionList::lang_tag(bool output, int j) const {
    const DioFunction& e = entries_[output][j];
    return e.chinese + "/" + e.english;
}

int DioFunctionList::group_count(bool output) const {
    // There is one more stored value than there are groups, because of the closing entry count.
    return static_cast<int>(groups_[output].size()) - 1;
}

std::int32_t DioFunctionList::group_last_code(bool output, int g) const {
    // Reads the entry just before group g's start, which is the last entry of group g - 1. With
    // starts {0, 2, 5, 6}, g = 1 gives entry 1's code and g = 3 gives entry 5's code.
    if (g < 1 || g > group_count(output)) return 0;
    return entry_code(output, groups_[output][g] - 1);
}

int DioFunctionList::group_first_entry(bool output, int g) const {
    // g equal to group_count is allowed and gives the entry count, which loops use as the end of
    // the last group.
    if (g < 0 || g > group_count(output)) return 0;
    return groups_[output][g];
}

std::int32_t DioFunctionList::entry_code(bool output, int j) const {
    if (j < 0 || j >= entry_count(output)) return 0;
    return entries_[output][j].code;
}

QString DioFunctionList::entry_caption(bool output, int j) const {
    if (j < 0 || j >= entry_count(output)) return {};
    // Reserved entries show "Reserved"/"保留" whatever their names are.
    if (reserved(output, j)) return lang_text(QString::fromUtf8("保留"), "Reserved");
    const DioFunction& e = entries_[output][j];
    return lang_text(e.chinese, e.english);
}

QPoint DioFunctionList::box_position(bool output, int j) {
    // Outputs j 0..8 sit at y = 300j + 30. From j = 9 the second column starts again at y = 30
    // (300 * 9 - 2670).
    if (output) return j <= 8 ? QPoint(30, 300 * j + 30) : QPoint(1740, 300 * j - 2670);
    // Inputs j 0..16 sit at y = 275j. From j = 17 the second column starts again at y = 0 (275 *
    // 17 - 4675).
    if (j <= 16) return {30, 275 * j};
    if (j <= 33) return {1740, 275 * j - 4675};
    // Box 34 goes left and box 35 goes right, both at y = 4675, the row below the seventeenth.
    return j % 2 == 0 ? QPoint(30, 4675 + 275 * (j - 34) / 2)
                      : QPoint(1740, 4675 + 275 * (j - 35) / 2);
}

}  // namespace tavro

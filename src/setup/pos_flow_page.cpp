#include "setup/pos_flow_page.h"

#include "setup/pos_table.h"

namespace tavro {

// No entry has a control and the focus rule is off; entry 0 is type 1 in decimal, entries 1 to 32
// are type 2, and show_value sends every value to the table.
PosFlowPage::PosFlowPage(PosTable& table, PageWriter& writer)
    : PolledPage(QStringLiteral("PosFlow"), QString::fromUtf8("位置表模式/Position Table Mode"),
                 QString::fromLatin1(key_file_name), writer, false),
      table_(table) {
    od_table().resize(entries);
    od_table()[0].type = 1;
    od_table()[0].unit = {QStringLiteral("DEC"), QStringLiteral("[DEC]N*1")};
    for (int ix = 1; ix < entries; ++ix) od_table()[static_cast<std::size_t>(ix)].type = 2;
}

void PosFlowPage::show_value(std::int32_t DATA, int ix) {
    table_.set_ods(DATA, ix);
}

}  // namespace tavro

#pragma once
// Everything the position-table window PosFlow works on, without widgets: the table, its transfer
// through the bulk activity and its polled page. Made once, when the window is made (the transfer
// list sys/PosFlow.cdo is read then), and kept by the program's setup module until it ends, so a
// run of the bulk activity never outlives the rows it moves.
#include "setup/pos_flow_page.h"
#include "setup/pos_table.h"
#include "setup/pos_table_transfer.h"

namespace tavro {

struct PosFlowModel {
    PosFlowModel(BulkTransfer& bulk, const RefValues& refs, PageWriter& writer, PosFlowCdo cdo)
        : transfer(table, bulk, refs, std::move(cdo)), page(table, writer) {}
    PosTable table;
    PosTableTransfer transfer;
    PosFlowPage page;
};

}  // namespace tavro

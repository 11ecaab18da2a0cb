#pragma once
// The position-table file (.pft): text lines ended by CR LF, fields separated by commas.
//   lines 1-32   one per segment: Idx, Pos inc, Speed rpm, Delay ms, Acc idx, Dec idx, CTL Reg,
//                Loops, Rest
//   line 33      empty
//   lines 34-41  one per acc/dec pair: pair number, Acc rps/s, Dec rps/s
// MODE and StartCond. are not stored: they follow from CTL Reg. Values are in the window's units,
// so a file does not depend on the drive's encoder.
//
// Import reads and checks the whole file before the table changes: every field must pass the
// cell editors' checks and the index its range. A file that cannot be read, or holds no valid
// line, changes nothing; invalid lines are skipped and named in one message. Export and import
// failures give a message. The dialogs are the window's: a cancelled dialog never gets here.
#include <QByteArray>
#include <QString>
#include <vector>

namespace tavro {

class PosTable;

// The file dialogs' filter.
inline constexpr const char* pft_dialog_filter = "pft (*.pft)";

QByteArray pft_text(const PosTable& table);

struct PftContent {
    struct Segment {
        int row;  // segment grid row
        QString pos, speed, delay, acc, dec, ctl, loops, rest;
    };
    struct Pair {
        int row;  // acc/dec grid row
        QString acc, dec;
    };
    std::vector<Segment> segments;
    std::vector<Pair> pairs;
    std::vector<int> bad_lines;  // numbered from 1
};
PftContent parse_pft(const QByteArray& bytes);
// Stores the lines read; the bit-field row then follows the selected segment.
void apply_pft(PosTable& table, const PftContent& content);

// Export Table and Import Table with the chosen path. True when the table
// was saved or (at least partly) imported; every failure has shown its message.
bool export_pft(const PosTable& table, const QString& path);
bool import_pft(PosTable& table, const QString& path);

}  // namespace tavro

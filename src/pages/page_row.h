#pragma once
// The PageRow: how one dictionary object becomes the eleven cells of a page-grid row, and how the
// engine reads a row back (its ObjectKey, its type's size code and TypeCode, its write address).
// UI-free; user-interface thread.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

#include "dictionary/od_entry.h"

namespace tavro {

class PageGrid;

// A padded cell text without its trailing blanks and NULs.
QString trim_right(const QString& s);

// Hexadecimal key text as key files and Index cells hold it: blanks, tabs and line feeds are
// skipped, reading stops at the first other character that is no hex digit, no digits give 0.
// More than eight digits keep the low 32 bits.
std::int32_t read_hex_key(QStringView text);

// The Type table. Size code of a request (1, 2, 4; 6 for "String"; 0 for any other text) and the
// TypeCode an answer is decoded by (1, 2, 4, 11, 12, 14; 6 for "String"; 0 otherwise).
std::uint8_t size_code_of(const QString& type);
std::uint8_t type_code_of(const QString& type);
// One of the six integer types: the only rows whose Value can be written.
bool is_integer_type(const QString& type);

// Access letters: no "W" is a read-only row; neither "H" nor "L" a row read once per refresh.
bool access_read_only(const QString& access);
bool access_read_once(const QString& access);

// True when the dictionary had no record for the key (get_od_entry gave the all-empty entry).
bool entry_unknown(const OdEntry& e);

// The eleven cells of row number `number` (counted from 0) for object `key`. A key the dictionary
// lacks keeps its key in the Index cell, with no type, so that it is never polled, never edited
// and not lost when the page is saved.
QStringList make_page_row(const OdEntry& e, std::int32_t key, int number, std::uint8_t lang);
// Appends that row to the grid with the read-only colour where the access has no "W".
void append_page_row(PageGrid& grid, const OdEntry& e, std::int32_t key, std::uint8_t lang);

// The ObjectKey of a grid row (its Index cell read as hexadecimal).
std::int32_t row_key(const PageGrid& grid, int row);
// The ObjectAddress of a request for a row (ObjectKey << 8 | size code); nullopt for a row whose
// Type is none of the seven texts.
std::optional<std::int32_t> row_address(const PageGrid& grid, int row);

// The UnitText of a row without its padding.
QString row_unit_text(const PageGrid& grid, int row);

// The language switch's part for a grid: the Name column of every data row from the hidden
// Chinese (lang 0) or English name column.
void apply_language_to_grid(PageGrid& grid, std::uint8_t lang);

}  // namespace tavro

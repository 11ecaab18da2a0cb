#pragma once
// The dictionary browser without its window (ObjectDictionay): the list of every database record
// (row 0 the titles, row r record r - 1), the cyclic text search, what showing a row puts into the
// labels, the help text and the one-row value grid that page polling reads like any page, and
// the pick, which by `show_reason` inserts the object into the page under the grid popup menu or
// writes an oscilloscope channel mapping to 0x2300.
//
// Only a user's double-click picks; showing a row never writes to the drive. The model drops a
// text upload of its own value row when the shown object changes, never another activity's.
// UI-free; user-interface thread. Lives as long as its window.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "dictionary/dictionary.h"
#include "pages/object_picker.h"
#include "pages/param_page.h"

namespace tavro {

class DriveLink;
class PageWriter;

// What showing a row puts into the labels and the help box.
struct ObjectInfo {
    QString index, sub, name, type_word, access;
    QString help;
};

// The write that maps an object to an oscilloscope channel or the trigger source.
struct MappingWrite {
    std::int32_t address;  // 0x2300:xx with transfer size 4
    std::uint32_t value;   // ObjectKey x 256 + bit length, as the bit pattern sent
};

class ObjectBrowser {
  public:
    // `page_of` finds a page model by its meindex (the pages the popup menu acts on).
    ObjectBrowser(const Dictionary& dict, DriveLink& link, PageWriter& writer,
                  std::function<ParamPage*(std::uint8_t meindex)> page_of);

    // The list: titles in row 0 (language `lang`), then one row per record.
    int Rows() const;
    QString TextMatrix(int row, int col) const;
    static QStringList list_titles(std::uint8_t lang);

    // The search with `text` (an empty text is found in every row), continuing after the last
    // hit. The row found, or nullopt when no row holds the text (nothing then changes).
    std::optional<int> search(const QString& text);
    // The search text changed: the next search starts afresh.
    void search_text_changed() { search_row = 0; }

    ObjectInfo info(int row, std::uint8_t lang) const;
    // The row's object becomes row 1 of the value grid, read-only rows tinted, unless the value
    // grid holds it already (its value keeps updating then).
    void show_value_row(int row, std::uint8_t lang);
    // The list's current row moved to `row`: shown when it is not the row shown last, and a text
    // upload of the previous object is dropped.
    void row_changed(int row, std::uint8_t lang);

    enum class Pick { browsed, inserted, already_listed, mapped, not_sent, refused };
    // A double-click on list row `row`, by show_reason. The window hides itself afterwards.
    Pick pick(int row, std::uint8_t lang);

    // The mapping of object `key` of short type `type` for show_reason 2..6; nullopt otherwise.
    static std::optional<MappingWrite> mapping_write(std::uint8_t reason, std::int32_t key,
                                                     const QString& type);

    // The value grid, polled as a page while the browser is shown.
    ParamPage value_page;
    std::uint8_t show_reason = 0;
    int search_row = 0;  // list row of the last hit; 0: the next search starts afresh
    int shown_row = 0;   // list row shown last

  private:
    std::int32_t row_object(int row) const;
    Pick insert_into_page(std::int32_t key, std::uint8_t lang);

    const Dictionary& dict_;
    DriveLink& link_;
    PageWriter& writer_;
    std::function<ParamPage*(std::uint8_t)> page_of_;
};

}  // namespace tavro

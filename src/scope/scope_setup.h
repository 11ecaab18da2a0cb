#pragma once
// The set-up side of the Scope window without its widgets: the five channel records, the capture
// and trigger boxes, and the handlers that write the user's choices to the drive's capture object
// 0x2300 at once. Nothing here waits for an answer: what the drive holds comes back through the
// settings read-back of ScopeAcquisition, which sets these fields like a user.
//
// Only the handlers named for a user's action write; setting a field directly never does.
// UI-free; user-interface thread only.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "scope/scope_capture_state.h"
#include "scope/scope_channel.h"

namespace tavro {

class Dictionary;
class DriveLink;
struct LinkState;

// Objects of the capture, as ObjectAddress with their size code.
inline constexpr std::int32_t scope_run_address = 0x23000701;
inline constexpr std::int32_t scope_period_address = 0x23000802;
inline constexpr std::int32_t scope_offset_address = 0x23000902;
inline constexpr std::int32_t scope_count_address = 0x23000A02;
inline constexpr std::int32_t scope_trigger_control_address = 0x23000B01;
inline constexpr std::int32_t scope_trigger_source_address = 0x23000C04;
inline constexpr std::int32_t scope_level_address = 0x23000D04;
inline constexpr std::int32_t scope_mask_address = 0x23000E04;
inline constexpr std::int32_t scope_buffer_address = 0x23001006;

// The seven objects every object list holds after loading.
inline constexpr std::array<std::int32_t, 7> channel_default_ods{
    0x607800, 0x60F60C, 0x60F916, 0x606300, 0x606B00, 0x60FB08, 0x60FC00};

// What the edge picture shows.
enum class EdgePicture { start, rising, falling, both };

// The boxes with a key filter.
enum class SetupBox { period, trigger_offset, sample_count, level, mask };

inline const QString hex_key_text_en = QStringLiteral("Please input Hex value!");
inline const QString hex_key_text_cn = QString::fromUtf8("请输入十六进制数字!");
inline const QString range_text_en = QStringLiteral("Value out of range!");
inline const QString range_text_cn = QString::fromUtf8("数值超出范围!");

// The own mapping slot of CH1..CH4 and trigger source (0x2300:01..04, 0C) and the slot of a
// 32-bit object (05 for CH1/CH2, 06 for CH3/CH4, 0C for the trigger source), as ObjectAddress.
std::int32_t own_slot_address(int ch);
std::int32_t wide_slot_address(int ch);
// The other channel of a 32-bit pair.
int partner_channel(int ch);
// "62.5us", "1ms", "1500us": the sample period of `ticks` ticks of 62.5 us.
QString period_label(double ticks);

class ScopeSetup {
  public:
    ScopeSetup(DriveLink& link, LinkState& state, ScopeCaptureState& capture,
               const Dictionary& dict);

    // Loading: default objects in every list and the first positions (their handlers run).
    void load();

    // A mouse press on CH1..CH4's enable box, before the box changes (any button).
    void enable_box_pressed(int ch);
    // An object list (0..3, or 4 the trigger source) takes position p, by the user or the system.
    void object_chosen(int ch, int p);
    // The same selection without any write and without restarting the mapping count: loading,
    // the settings read-back and the import set lists this way.
    void select_object(int ch, int p);
    void list_focused(int ch);
    void comparison_chosen(int p);
    void mask_box_changed(bool ticked);
    void edge_clicked();
    // A key typed in a box whose current text is in the field below. Returns true when the key
    // enters the text; Enter never does and writes the box's object when its value fits.
    // `focus_to_start` is set when the focus should move to the Start button.
    bool key_press(SetupBox box, QChar key, bool* focus_to_start = nullptr);

    int entry_index_or_add(std::int32_t key, int ch);  // Add_OD_To_CH
    void add_units(int i, int ch);                     // Add_Unit_To_CH
    void rename_items();                               // language switch

    const Dictionary& dictionary() const { return dict_; }
    // The text of a box with a key filter (period, trigger offset, sample count, level, mask).
    QString& text_of(SetupBox box);

    std::array<ScopeChannel, 5> channels;
    std::uint8_t trigger_control = 0;
    std::uint8_t trigger_compare_mode = 0;
    double trigger_mask = 0;
    std::array<std::uint8_t, 9> scope_last_listindex{};
    int comparison_index = 0;
    QStringList comparison_items;
    EdgePicture edge = EdgePicture::start;
    bool mask_in_use = false;   // the "Using Mask" box
    bool mask_enabled = false;  // the mask box enabled
    QString period_text = QStringLiteral("1");
    QString trigger_offset_text = QStringLiteral("250");
    QString sample_count_text = QStringLiteral("500");
    QString trigger_level_text = QStringLiteral("500");
    QString mask_text = QStringLiteral("0");
    QString period_caption = QStringLiteral("62.5us");

  private:
    bool write(std::int32_t address, double value);
    void write_mapping(int ch, const OdEntry& e);
    // A 32-bit object of a ticked channel takes the place of its pair: the partner is unticked
    // and its own slot cleared.
    void take_pair(int ch, const OdEntry& e);
    bool commit_box(SetupBox box);

    DriveLink& link_;
    LinkState& st_;
    ScopeCaptureState& cap_;
    const Dictionary& dict_;
};

}  // namespace tavro

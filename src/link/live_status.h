#pragma once
// Live state that the background cycle and the monitor list write and the toolbar, the Errors,
// DigitalIO and Download windows show. Updated whether those windows are shown or hidden; the
// windows listen to the signals and redraw from the fields.
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

namespace tavro {

enum class LinkPicture { Commpic, CommOKpic, Commerrorpic };
enum class ErrorPicture { errorgray, errorred, errorgreen };
enum class Lamp { grey, green, red };  // not yet read, bit clear, bit set

// One DigitalIO row: rows 0..7 are DIN1..DIN8, rows 8..15 OUT1..OUT8.
struct IoRow {
    bool simulate = false;  // switch on; also the cell's Tag "1"/"0"
    bool polarity = false;
    bool real = false;  // state set
    bool internal = false;
    QString text;  // names of the assigned functions
};

// Monitor words whose first answer after a connection or reset enables controls that write them.
enum class LiveWord : std::uint8_t {
    din_polarity,
    din_simulate,
    dout_polarity,
    dout_simulate,
    mask1,
    mask2
};

class LiveStatus : public QObject {
    Q_OBJECT
  public:
    void set_link_picture(LinkPicture p);
    void set_error_picture(ErrorPicture p);
    LinkPicture link_picture() const { return link_picture_; }
    ErrorPicture error_picture() const { return error_picture_; }

    // Errors window.
    std::array<QString, 2> error_labels;  // the two error words' texts
    std::array<Lamp, 32> error_lamps{};   // one lamp per error bit
    std::array<bool, 32> mask_boxes{};    // the mask boxes, as the drive reports them
    // Download window: the firmware checksum.
    QString fw_crc_label;
    // DigitalIO window.
    std::array<IoRow, 16> io_rows{};
    std::int32_t dinPolarity = 0, dinData = 0, doutPolarity = 0, doutData = 0;
    std::array<std::int32_t, 11> din_func_words{};
    std::array<std::int32_t, 11> dout_func_words{};

    // Word `w` was read while the background cycle ran in `epoch` (LinkState::background_epoch);
    // has_read tells whether it has been read in that epoch.
    void mark_read(std::uint32_t epoch, LiveWord w);
    bool has_read(std::uint32_t epoch, LiveWord w) const {
        return read_epoch_ == epoch && (read_words_ >> static_cast<int>(w)) & 1;
    }

    void notify_errors() { emit errors_changed(); }
    void notify_io() { emit io_changed(); }
    void notify_download() { emit download_changed(); }

  signals:
    void toolbar_changed();
    void errors_changed();
    void io_changed();
    void download_changed();

  private:
    LinkPicture link_picture_ = LinkPicture::Commpic;
    ErrorPicture error_picture_ = ErrorPicture::errorgray;
    std::uint32_t read_epoch_ = ~0u;
    std::uint8_t read_words_ = 0;
};

}  // namespace tavro

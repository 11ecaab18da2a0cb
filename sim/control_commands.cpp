/*
 * Parses one text command line and applies it to a PtyDrive: object reads and writes, fault
 * switches, the frame log and status. Each line is trimmed and split into at most four words, and
 * the text from the third word on is kept whole for text objects. The first word picks a branch.
 * Anything no branch takes is offered to the drive's engines through engine_control before it is
 * reported unknown. Fault changes go through change_faults, which copies the drive's SimFaults,
 * edits the copy and writes it back, so every fault command answers with the full switch state.
 */
#include "sim/control_commands.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

namespace tavro::sim {

// Sent back verbatim by "help"; the defaults named here (split 5 and 50, abort 0x08000000, log 20)
// are the ones run_control_command fills in when an argument is left out.
const char* const control_help =
    "help                         this list\n"
    "get KEY                      value of an object (KEY: 6000:01, 0x6000:01 or 600001)\n"
    "set KEY VALUE                set a number (decimal or 0x hex), or a text object to the rest\n"
    "                             of the line\n"
    "silent on|off|N              no answers at all / none for the next N requests\n"
    "corrupt on|off               answers with a wrong checksum\n"
    "wrongnode ID|off             answers carry node id ID instead of ours\n"
    "split on [AT [GAP_MS]]|off   answers leave in two writes: AT bytes (5), the rest GAP_MS (50)\n"
    "                             later\n"
    "delay MS                     answers leave MS after their request (0: off)\n"
    "abort KEY [CODE [N]]|KEY off answer every request (or the next N) for KEY with abort CODE\n"
    "                             (0x08000000)\n"
    "mute KEY on|off|N            leave every / no / the next N requests for KEY unanswered\n"
    "echo on|off                  send each request back before its answer\n"
    "vanish                       close the pty, as if the cable were pulled\n"
    "faults                       show the fault switches\n"
    "clear                        switch every fault off\n"
    "log [N]                      the last N (20) lines of the frame log\n"
    "log clear                    empty the frame log\n"
    "status                       node, pty, objects, requests seen\n"
    "sweep [busy N|loop HZ|plant K J B]\n"
    "                             the sweep engine: reads of 3040:01 that show 14, current-loop\n"
    "                             bandwidth in Hz, plant K / (B + j 2 pi f J)\n"
    "scope [stuck on|off|refuse on|off]\n"
    "                             the capture engine: a state that never completes / arming\n"
    "                             writes aborted\n"
    "dio in BITS | dio out BITS   the levels at DIN1..DIN8 / the drive's OUT1..OUT8 functions\n"
    "errors W1 [W2]               the error state words 2601:00 and 2602:00\n"
    "fault K CODE TIME [DCV RPM CUR TEMP MODE PWM]\n"
    "                             fault record K (1..8) of the history\n"
    "quit                         stop the drive\n";

namespace {

// Splits on spaces and tabs into at most max_words words; text past the last word is simply not
// split. When rest_after is given, it receives the line from the start of word number rest_index
// to the very end, inner and trailing blanks included. For "set 2000:01 hello big world" with max
// 4 and index 2, the words are set, 2000:01, hello, big, and rest is "hello big world".
std::vector<std::string_view> split_words(std::string_view line, std::size_t max_words,
                                          std::string_view* rest_after = nullptr,
                                          std::size_t rest_index = 0) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (words.size() < max_words) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Only blanks remain, so trailing whitespace never yields an empty word.
        if (i >= line.size()) break;
        // The rest is taken before the word is cut, so it keeps everything after this word as
        // well.
        if (rest_after && words.size() == rest_index) {
            *rest_after = line.substr(i);
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// Accepts an optional sign, then decimal or 0x hex digits, and nothing else. Example: "-0x10"
// gives -16, and "0x" alone stays base 10 and fails on the 'x'.
std::optional<std::int64_t> parse_int(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // Twelve digits at most keeps the value far inside int64, so negating it below cannot
    // overflow.
    if (s.empty() || s.size() > 12) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // from_chars itself accepts a leading minus for int64, so "--5" would parse to -5 here; the v
    // < 0 test rejects such double signs.
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
    return negative ? -v : v;
}

std::optional<bool> parse_switch(std::string_view s) {
    if (s == "on") return true;
    if (s == "off") return false;
    return std::nullopt;
}

// Formats a 32-bit value as 0x with eight upper-case hex digits, the form describe uses for abort
// codes.
std::string hex32(std::uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", v);
    return b;
}

// Key layout is index << 8 | subindex: 0x600001 prints as "6000:01".
std::string key_text(std::int32_t key) {
    char b[16];
    std::snprintf(b, sizeof b, "%04X:%02X", static_cast<unsigned>(key >> 8) & 0xFFFFu,
                  static_cast<unsigned>(key) & 0xFFu);
    return b;
}

// Builds the one-line summary of every fault switch that fault commands, "faults" and "clear"
// answer with.
std::string describe(const SimFaults& f) {
    std::ostringstream s;
    s << "silent " << (f.silent ? "on" : "off") << ", silent requests " << f.silent_requests
      << ", corrupt " << (f.corrupt_checksum ? "on" : "off") << ", wrongnode ";
    if (f.answer_node)
        s << int{*f.answer_node};
    else
        s << "off";
    s << ", split ";
    if (f.split)
        s << "on " << f.split_at << ' ' << f.split_gap_ms;
    else
        s << "off";
    s << ", delay " << f.delay_ms << ", echo " << (f.echo_request ? "on" : "off") << ", abort";
    if (f.abort_objects.empty()) s << " none";
    for (const auto& [key, code] : f.abort_objects) {
        s << ' ' << key_text(key) << '=' << hex32(code);
        // An abort with an entry in abort_times is limited to that many more requests; with no
        // entry it aborts every request.
        if (auto t = f.abort_times.find(key); t != f.abort_times.end()) s << " x" << t->second;
    }
    s << ", mute";
    if (f.silent_objects.empty()) s << " none";
    for (const auto& [key, n] : f.silent_objects) {
        s << ' ' << key_text(key);
        // A mute count of -1 means every request and is printed without a count. A stored 0 is
        // printed as "x0", and take_frame treats it as not muted.
        if (n >= 0) s << " x" << n;
    }
    return s.str();
}

// With no text the answer is the bare "ok" line; otherwise the text follows on the same line.
ControlResult ok(std::string text = {}) {
    return {text.empty() ? "ok\n" : "ok " + text + "\n"};
}
ControlResult error(std::string text) {
    return {"error: " + text + "\n"};
}

// Changes the fault switches under one read-modify-write.
template <class F>
ControlResult change_faults(PtyDrive& drive, F&& f) {
    SimFaults faults = drive.faults();
    f(faults);
    drive.set_faults(faults);
    return ok(describe(faults));
}

}  // namespace

// Strips an optional 0x and then requires exactly six hex digits, either plain or with the colon
// after the fourth. For example, "0x6000:01" and "600001" both give 0x600001, while "600:001"
// fails because the colon is not at position 4. Six hex digits can never overflow the uint32, so
// the cast to int32 keeps the value.
std::optional<std::int32_t> parse_object_key(std::string_view t) {
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.remove_prefix(2);
    std::string digits;
    if (auto colon = t.find(':'); colon != std::string_view::npos) {
        if (colon != 4 || t.size() != 7) return std::nullopt;
        digits = std::string(t.substr(0, 4)) + std::string(t.substr(5));
    } else {
        if (t.size() != 6) return std::nullopt;
        digits = t;
    }
    std::uint32_t key = 0;  // unsigned: from_chars would take a leading minus for a signed type
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), key, 16);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<std::int32_t>(key);
}

ControlResult run_control_command(PtyDrive& drive, std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::string_view rest;
    // The fourth word only lets number commands detect extra arguments, for example "set K 1 2"
    // fails with "number expected". rest carries the whole text for a text object.
    const auto w = split_words(line, 4, &rest, 2);
    // A blank line returns empty text and no quit, so callers answer nothing.
    if (w.empty()) return {};
    const std::string_view cmd = w[0];
    const std::string_view a1 = w.size() > 1 ? w[1] : std::string_view{};
    const std::string_view a2 = w.size() > 2 ? w[2] : std::string_view{};
    const std::string_view a3 = w.size() > 3 ? w[3] : std::string_view{};

    if (cmd == "help") return {control_help};
    if (cmd == "quit" || cmd == "exit") return {"ok bye\n", true};
    if (cmd == "get" || cmd == "set") {
        auto key = parse_object_key(a1);
        if (!key) return error("object key expected, as 6000:01");
        if (cmd == "get") {
            // Numeric objects are tried first; a text object is shown in quotes so empty or blank
            // text stays visible.
            if (auto v = drive.value(*key)) return ok(std::to_string(*v));
            if (auto t = drive.text(*key)) return ok("\"" + *t + "\"");
            return error("no object " + key_text(*key));
        }
        // Text objects take the rest of the line as-is, spaces included, and "set KEY" alone
        // empties the text. This check comes before any number parsing, so words that are not
        // numbers are fine here.
        if (drive.text(*key)) {
            drive.set_text(*key, w.size() < 3 ? std::string() : std::string(rest));
            return ok();
        }
        if (w.size() < 3) return error("value expected");
        auto v = parse_int(a2);
        // Rejects a value that is not a number and also any word after it. The object's existence
        // is checked only after the number, so a bad number on a missing key reports "number
        // expected".
        if (!v || w.size() > 3) return error("number expected");
        if (!drive.value(*key)) return error("no object " + key_text(*key));
        // The range check belongs to set_value; any false from it is reported as not fitting.
        if (!drive.set_value(*key, *v)) return error("value does not fit the object");
        return ok();
    }
    if (cmd == "silent") {
        if (auto s = parse_switch(a1))
            return change_faults(drive, [&](SimFaults& f) {
                f.silent = *s;
                if (!*s) f.silent_requests = 0;
            });
        // A count drops only that many answers; take_frame counts it down after the per-object
        // mute and the global silent switch.
        auto n = parse_int(a1);
        if (!n || *n < 0 || *n > 1000000) return error("on, off or a count expected");
        return change_faults(drive,
                             [&](SimFaults& f) { f.silent_requests = static_cast<int>(*n); });
    }
    if (cmd == "corrupt" || cmd == "echo") {
        auto s = parse_switch(a1);
        if (!s) return error("on or off expected");
        return change_faults(drive, [&](SimFaults& f) {
            (cmd == "corrupt" ? f.corrupt_checksum : f.echo_request) = *s;
        });
    }
    if (cmd == "wrongnode") {
        if (a1 == "off") return change_faults(drive, [](SimFaults& f) { f.answer_node.reset(); });
        auto n = parse_int(a1);
        // An id between 0 and 255 fits the uint8_t answer_node. While it is set, take_frame builds
        // each answer frame with this id instead of the drive's node.
        if (!n || *n < 0 || *n > 255) return error("node id 0..255 or off expected");
        return change_faults(drive,
                             [&](SimFaults& f) { f.answer_node = static_cast<std::uint8_t>(*n); });
    }
    if (cmd == "split") {
        auto s = parse_switch(a1);
        if (!s) return error("on or off expected");
        // Leaving out AT or GAP_MS gives 5 bytes and 50 ms. "split off 3" still validates and
        // stores the numbers while switching the split off.
        std::optional<std::int64_t> at =
            a2.empty() ? std::optional<std::int64_t>(5) : parse_int(a2);
        std::optional<std::int64_t> gap =
            a3.empty() ? std::optional<std::int64_t>(50) : parse_int(a3);
        // The point 1..9 matches what take_frame accepts (0 < split_at < 10), so the check here
        // and the one in take_frame agree.
        if (!at || *at < 1 || *at > 9) return error("split point 1..9 expected");
        if (!gap || *gap < 0 || *gap > 60000) return error("gap 0..60000 ms expected");
        return change_faults(drive, [&](SimFaults& f) {
            f.split = *s;
            f.split_at = static_cast<int>(*at);
            f.split_gap_ms = static_cast<int>(*gap);
        });
    }
    if (cmd == "delay") {
        auto ms = parse_int(a1);
        if (!ms || *ms < 0 || *ms > 60000) return error("delay 0..60000 ms expected");
        return change_faults(drive, [&](SimFaults& f) { f.delay_ms = static_cast<int>(*ms); });
    }
    if (cmd == "abort") {
        auto key = parse_object_key(a1);
        if (!key) return error("object key expected, as 6000:01");
        // "off" removes both the code and any remaining count, so the key answers normally again.
        if (a2 == "off")
            return change_faults(drive, [&](SimFaults& f) {
                f.abort_objects.erase(*key);
                f.abort_times.erase(*key);
            });
        // Codes cover the full unsigned 32-bit range. The int64 from parse_int lets the range test
        // see values above 0xFFFFFFFF before they are narrowed.
        auto code = a2.empty() ? std::optional<std::int64_t>(0x08000000) : parse_int(a2);
        if (!code || *code < 0 || *code > 0xFFFFFFFFll) return error("abort code expected");
        auto times = a3.empty() ? std::optional<std::int64_t>(0) : parse_int(a3);
        if (!times || *times < 0 || *times > 1000000) return error("abort count expected");
        return change_faults(drive, [&](SimFaults& f) {
            f.abort_objects[*key] = static_cast<std::uint32_t>(*code);
            // A count of 0, or no count, erases any old limit, so the abort then hits every
            // request for the key until "abort KEY off".
            if (*times > 0)
                f.abort_times[*key] = static_cast<int>(*times);
            else
                f.abort_times.erase(*key);
        });
    }
    if (cmd == "mute") {
        auto key = parse_object_key(a1);
        if (!key) return error("object key expected, as 6000:01");
        if (auto on = parse_switch(a2))
            return change_faults(drive, [&](SimFaults& f) {
                // -1 marks a mute with no end; take_frame never counts a negative entry down.
                if (*on)
                    f.silent_objects[*key] = -1;
                else
                    f.silent_objects.erase(*key);
            });
        auto n = parse_int(a2);
        if (!n || *n < 0 || *n > 1000000) return error("on, off or a count expected");
        // A count N mutes the next N answers for the key. take_frame decrements it and stops
        // muting at 0, but the entry stays in the map.
        return change_faults(drive,
                             [&](SimFaults& f) { f.silent_objects[*key] = static_cast<int>(*n); });
    }
    if (cmd == "faults") return ok(describe(drive.faults()));
    if (cmd == "clear") {
        drive.clear_faults();
        // Describes a default SimFaults rather than reading the drive back, on the expectation
        // that clear_faults leaves the defaults.
        return ok(describe(SimFaults{}));
    }
    if (cmd == "vanish") {
        drive.vanish();
        return ok("pty closed");
    }
    if (cmd == "log") {
        if (a1 == "clear") {
            drive.clear_log();
            return ok();
        }
        // With no count the last 20 lines are shown; a count larger than the log shows all of it.
        auto n = a1.empty() ? std::optional<std::int64_t>(20) : parse_int(a1);
        if (!n || *n < 0) return error("line count expected");
        const auto entries = drive.frame_log();
        const std::size_t count =
            std::min<std::size_t>(entries.size(), static_cast<std::size_t>(*n));
        std::string text;
        // The start index entries.size() - count cannot underflow because count is clamped to
        // entries.size().
        for (std::size_t i = entries.size() - count; i < entries.size(); ++i)
            text += format_log_entry(entries[i]) + "\n";
        return {text + "ok " + std::to_string(count) + " lines\n"};
    }
    if (cmd == "status") {
        const bool vanished = drive.vanished();
        const std::size_t objects = drive.with_core([](DriveCore& c) { return c.store().size(); });
        const int node = drive.with_core([](DriveCore& c) { return int{c.node()}; });
        return ok("node " + std::to_string(node) + " pty " + drive.slave_path() + " objects " +
                  std::to_string(objects) + " requests " + std::to_string(drive.requests_seen()) +
                  (vanished          ? " vanished"
                   : drive.running() ? " serving"
                                     : " stopped"));
    }
    // Unmatched lines go whole, command word included, to the engines in order; the first one that
    // claims the line supplies the answer text.
    if (auto r = drive.with_core([&](DriveCore& c) { return c.engine_control(line); })) return {*r};
    return error("unknown command \"" + std::string(cmd) + "\" (help lists them)");
}

}  // namespace tavro::sim

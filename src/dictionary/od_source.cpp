/*
 * Parses the line-based object source into OdSourceObject values. read_od_source checks each line
 * is UTF-8, skips blank and '#' lines, and on a "[IIII:SS]" header closes the previous record
 * through finish before opening a new one in the Pending state; each "key = value" line is
 * unescaped and stored in that Pending. finish checks the required keys, appends the value lists
 * to the descriptions, joins the unit lines, checks GBK widths and access letters, then appends
 * the object and resets the Pending. On any error the output vector is cleared, so a caller never
 * receives part of the list.
 */
#include "dictionary/od_source.h"

#include <fstream>
#include <set>
#include <sstream>

namespace tavro {
namespace {

// Widths of the database record, in GBK bytes. A character outside ASCII takes two bytes in GBK,
// so counting it as two gives the exact width for every character GBK can hold; the generator
// checks the real encoding again.
constexpr std::size_t name_width = 64;
constexpr std::size_t type_width = 16;
constexpr std::size_t access_width = 8;
constexpr std::size_t desc_width = 4096;
constexpr std::size_t unit_width = 200;
constexpr std::size_t modbus_width = 4;

// Validates UTF-8 by lead byte and continuation bytes while counting the GBK width: one for each
// ASCII byte, two for each multi-byte character. Lead bytes 0xC0, 0xC1, stray continuation bytes
// and leads above 0xF4 are rejected. Example: "A中" gives 1 + 2 = 3.
bool decode_utf8(const std::string& s, std::size_t& gbk_width) {
    gbk_width = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // A lead byte that needs more bytes than remain fails, for example a lone 0xE4 as the last
        // byte.
        if (extra > 0 && i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        gbk_width += extra == 0 ? 1 : 2;
        i += extra + 1;
    }
    return true;
}

// An all-blank line becomes empty; only blanks, tabs and carriage returns are stripped from each
// end.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "\n" is a line feed, "\t" a tab, "\\" a backslash; a value in double quotes keeps its blanks.
bool unescape(const std::string& raw, std::string& out) {
    std::string v = raw;
    // The quotes are removed only when they enclose the whole value, and before escapes are read;
    // since trim ran first, the quotes are what keep leading and trailing blanks inside them.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    out.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\') {
            out += v[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, so the value fails.
        if (i + 1 >= v.size()) return false;
        const char n = v[++i];
        if (n == 'n')
            out += '\n';
        else if (n == 't')
            out += '\t';
        else if (n == '\\' || n == '"')
            out += n;
        else
            return false;
    }
    return true;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Needs exactly nine characters after trimming, with hex digits of either case: "[6040:00]" gives
// index 0x6040 and subindex 0.
bool parse_header(const std::string& line, std::uint16_t& index, std::uint8_t& sub) {
    // [IIII:SS]
    if (line.size() != 9 || line[0] != '[' || line[5] != ':' || line[8] != ']') return false;
    unsigned v = 0;
    for (int i = 1; i <= 4; ++i) {
        const int d = hex_value(line[i]);
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    unsigned s = 0;
    for (int i = 6; i <= 7; ++i) {
        const int d = hex_value(line[i]);
        if (d < 0) return false;
        s = s * 16 + static_cast<unsigned>(d);
    }
    index = static_cast<std::uint16_t>(v);
    sub = static_cast<std::uint8_t>(s);
    return true;
}

// The record being read: `seen` holds the keys already given, used both to catch duplicates and to
// test required keys; value lists and unit lines are kept apart until finish combines them. `open`
// is false before the first header and after each finish.
struct Pending {
    OdSourceObject obj;
    std::set<std::string> seen;
    std::string list_cn, list_en;
    std::vector<std::string> unit_lines;
    bool open = false;
};

std::string at_line(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": ";
}

bool finish(Pending& p, const std::string& path, std::vector<OdSourceObject>& out,
            std::string& error) {
    // Before the first header nothing is open, so an empty file or a file with only comments
    // passes.
    if (!p.open) return true;
    const std::string where = at_line(path, p.obj.source_line);
    // default, desc_cn, desc_en, list_cn, list_en and unit are optional; one that is missing stays
    // empty.
    for (const char* key : {"type", "access", "name_cn", "name_en", "modbus"}) {
        if (!p.seen.count(key)) {
            error = where + "record lacks \"" + key + "\"";
            return false;
        }
    }
    OdSourceObject& o = p.obj;
    // The lists are appended here, before the width check, so description and list together must
    // fit the 4096-byte field.
    o.desc_cn += p.list_cn;
    o.desc_en += p.list_en;
    // Unit lines are joined in the order given with a line feed between them and none at the end:
    // three lines give "a\nb\nc", and each line feed counts towards the 200-byte width.
    o.unit_text.clear();
    for (std::size_t i = 0; i < p.unit_lines.size(); ++i) {
        if (i) o.unit_text += '\n';
        o.unit_text += p.unit_lines[i];
    }
    struct Check {
        const char* what;
        const std::string* text;
        std::size_t width;
    };
    const Check checks[] = {
        {"name_cn", &o.name_cn, name_width},
        {"name_en", &o.name_en, name_width},
        {"type", &o.type_word, type_width},
        {"access", &o.access, access_width},
        {"desc_cn + list_cn", &o.desc_cn, desc_width},
        {"desc_en + list_en", &o.desc_en, desc_width},
        {"unit", &o.unit_text, unit_width},
        {"modbus", &o.modbus, modbus_width},
    };
    for (const Check& c : checks) {
        std::size_t w = 0;
        // Every line already passed decode_utf8 when it was read, so only the width computed here
        // matters.
        decode_utf8(*c.text, w);
        if (w > c.width) {
            error = where + c.what + " takes " + std::to_string(w) + " bytes, the field holds " +
                    std::to_string(c.width);
            return false;
        }
    }
    // Only the letter set is checked: an empty access string and repeated letters pass.
    for (char c : o.access) {
        if (c != 'R' && c != 'W' && c != 'H' && c != 'L') {
            error = where + "access letters are R, W, H and L";
            return false;
        }
    }
    out.push_back(o);
    // Resetting clears `seen`, the lists and the unit lines, so nothing carries over into the next
    // record.
    p = Pending{};
    return true;
}

}  // namespace

bool read_od_source(const std::string& path, std::vector<OdSourceObject>& out, std::string& error) {
    out.clear();
    error.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    Pending p;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t width = 0;
        // Every line must be UTF-8, comment lines included; the width is not used here.
        if (!decode_utf8(line, width)) {
            out.clear();
            error = at_line(path, n) + "not UTF-8 text";
            return false;
        }
        const std::string t = trim(line);
        // A '#' counts as a comment only as the first non-blank character; after a value it is
        // part of the value.
        if (t.empty() || t[0] == '#') continue;
        if (t[0] == '[') {
            // The previous record is finished first, so its errors are reported at that record's
            // header line, not at this one.
            if (!finish(p, path, out, error)) {
                out.clear();
                return false;
            }
            std::uint16_t index = 0;
            std::uint8_t sub = 0;
            if (!parse_header(t, index, sub)) {
                out.clear();
                error = at_line(path, n) + "record header must read [IIII:SS] in hexadecimal";
                return false;
            }
            p.open = true;
            p.obj.index = index;
            p.obj.subindex = sub;
            p.obj.source_line = n;
            continue;
        }
        // Only the first '=' splits the line, so a value may contain further '=' signs.
        const auto eq = t.find('=');
        if (eq == std::string::npos) {
            out.clear();
            error = at_line(path, n) + "expected \"key = value\"";
            return false;
        }
        if (!p.open) {
            out.clear();
            error = at_line(path, n) + "field outside a record";
            return false;
        }
        const std::string key = trim(t.substr(0, eq));
        std::string value;
        if (!unescape(trim(t.substr(eq + 1)), value)) {
            out.clear();
            error = at_line(path, n) + "bad escape in value (use \\n, \\t, \\\\ or \\\")";
            return false;
        }
        // "unit" may repeat, each occurrence adding one UnitText line; any other key is recorded
        // on its first occurrence and rejected on a second.
        if (key != "unit" && !p.seen.insert(key).second) {
            out.clear();
            error = at_line(path, n) + "\"" + key + "\" given twice in one record";
            return false;
        }
        OdSourceObject& o = p.obj;
        if (key == "type")
            o.type_word = value;
        else if (key == "access")
            o.access = value;
        else if (key == "default")
            o.default_value = value;
        else if (key == "name_cn")
            o.name_cn = value;
        else if (key == "name_en")
            o.name_en = value;
        else if (key == "desc_cn")
            o.desc_cn = value;
        else if (key == "desc_en")
            o.desc_en = value;
        else if (key == "list_cn" || key == "list_en") {
            // A list must begin with '|' because it is appended to the description as the start of
            // its value list.
            if (value.empty() || value[0] != '|') {
                out.clear();
                error = at_line(path, n) + "a value list starts with \"|\"";
                return false;
            }
            (key == "list_cn" ? p.list_cn : p.list_en) = value;
        } else if (key == "unit")
            p.unit_lines.push_back(value);
        else if (key == "modbus")
            o.modbus = value;
        else {
            out.clear();
            error = at_line(path, n) + "unknown key \"" + key + "\"";
            return false;
        }
    }
    // The last record has no header after it, so it is finished here.
    if (!finish(p, path, out, error)) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace tavro

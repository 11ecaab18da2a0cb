/*
 * Parses and formats numbers. scan_number reads either an "&H" hex literal or a signed decimal
 * with an optional point and E/D exponent, skipping blanks inside it; val, leading_number_length
 * and is_single_number all read its result. Formatting takes 15 significant digits of a double and
 * rounds them into patterns of 0, #, a point and an optional exponent part. Integer conversion
 * rounds halves to even and rejects values out of range.
 */
#include "platform/number_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavro {
namespace {

// Blanks, tabs and line feeds are skipped even between digits, so "1 2" reads as 12. A carriage
// return is not skipped here.
bool is_skipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
int hex_digit(char c) {
    return hex_digit_value(static_cast<unsigned char>(c));
}

struct Scan {
    double value = 0;
    std::size_t length = 0;  // bytes consumed, 0 when no number
    bool ok = false;
};

Scan scan_number(std::string_view t) {
    Scan s;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < t.size() && is_skipped(t[i])) ++i;
    };
    skip();
    // Hex input needs at least one digit after "&H"; a bare "&H" gives no number.
    if (i + 1 < t.size() && t[i] == '&' && (t[i + 1] == 'H' || t[i + 1] == 'h')) {
        i += 2;
        std::uint64_t acc = 0;
        int n = 0;
        std::size_t end = i;
        for (;;) {
            skip();
            if (i >= t.size() || hex_digit(t[i]) < 0) break;
            acc = (acc << 4) | static_cast<unsigned>(hex_digit(t[i]));
            ++n;
            ++i;
            end = i;
            if (n > 8) return s;  // does not fit 32 bits: not a number
        }
        if (n == 0) return s;
        // Up to 4 digits read as 16-bit two's complement, 5 to 8 digits as 32-bit: "&HFFFF" gives
        // -1, "&H0FFFF" gives 65535, and "&HFFFFFFFF" gives -1.
        if (n <= 4) {
            s.value = acc >= 0x8000 ? static_cast<double>(acc) - 65536.0 : static_cast<double>(acc);
        } else {
            s.value = acc >= 0x80000000ULL ? static_cast<double>(acc) - 4294967296.0
                                           : static_cast<double>(acc);
        }
        // end stops after the last digit, so blanks after the number are not counted in the
        // length.
        s.length = end;
        s.ok = true;
        return s;
    }
    std::string clean;
    std::size_t end = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        clean += t[i++];
    }
    int mantissa_digits = 0;
    bool point = false;
    for (;;) {
        skip();
        if (i >= t.size()) break;
        char c = t[i];
        if (is_digit(c)) {
            clean += c;
            ++mantissa_digits;
            end = ++i;
        } else if (c == '.' && !point) {
            point = true;
            clean += c;
            ++i;
            // A point adds to the length only after a digit. In "5." the point is counted, while
            // ".5" is counted only through the 5.
            if (mantissa_digits > 0) end = i;
        } else {
            break;
        }
    }
    // With no digit at all (empty, "-" or "."), the result is value 0, length 0 and ok false.
    if (mantissa_digits == 0) return s;
    // Exponent: only taken when at least one digit follows the marker.
    std::size_t j = i;
    while (j < t.size() && is_skipped(t[j])) ++j;
    // D works like E, and the marker is rewritten as "e" so strtod accepts it.
    if (j < t.size() && (t[j] == 'E' || t[j] == 'e' || t[j] == 'D' || t[j] == 'd')) {
        std::size_t k = j + 1;
        std::string exp = "e";
        while (k < t.size() && is_skipped(t[k])) ++k;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) exp += t[k++];
        int exp_digits = 0;
        std::size_t exp_end = k;
        for (;;) {
            while (k < t.size() && is_skipped(t[k])) ++k;
            if (k >= t.size() || !is_digit(t[k])) break;
            if (exp_digits < 6) exp += t[k];  // beyond this the value is 0 or infinite anyway
            ++exp_digits;
            exp_end = ++k;
        }
        if (exp_digits > 0) {
            clean += exp;
            end = exp_end;
        }
    }
    // clean holds only a sign, digits, a point and an exponent, so strtod reads all of it. An
    // exponent too large gives infinity, and one too small gives 0.
    s.value = std::strtod(clean.c_str(), nullptr);
    s.length = end;
    s.ok = true;
    return s;
}

// 15 significant digits of |v| and the decimal exponent of the first one.
void significant_digits(double v, std::string& digits, int& exp10) {
    char buf[64];
    // %.14e puts one digit before the point and 14 after, so digits collects 15. For example,
    // 1234.5 yields "123450000000000" with exponent 3.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (is_digit(*p)) digits += *p;
    exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
}

// Rounds a digit string (first digit has weight 10^(len-1) of the kept part) to `keep` digits,
// halves away from zero. Returns the kept digits, possibly one longer after a carry.
std::string round_digits(const std::string& digits, int keep) {
    // With keep 0, only a carry can survive: "600…" gives "1" and "400…" gives "0". A negative
    // keep always gives "0".
    if (keep < 0) return "0";
    std::string kept;
    if (keep >= static_cast<int>(digits.size())) {
        kept = digits + std::string(keep - digits.size(), '0');
        return kept.empty() ? "0" : kept;
    }
    kept = digits.substr(0, keep);
    // Only the first dropped digit decides, and a 5 rounds up: "125…" kept to 2 digits gives "13".
    // A run of nines carries, so "99" becomes "100".
    if (digits[keep] >= '5') {
        int k = static_cast<int>(kept.size()) - 1;
        while (k >= 0 && kept[k] == '9') kept[k--] = '0';
        if (k < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[k];
    }
    return kept.empty() ? "0" : kept;
}

}  // namespace

// Returns -1 for any character that is not a hex digit; both letter cases are accepted.
int hex_digit_value(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

double val(std::string_view text) {
    return scan_number(text).value;
}

std::size_t leading_number_length(std::string_view text) {
    return scan_number(text).length;
}

// After the number, only blanks, tabs, line feeds and carriage returns may follow: "12 \r\n"
// passes and "12a" fails.
bool is_single_number(std::string_view text) {
    Scan s = scan_number(text);
    if (!s.ok) return false;
    for (std::size_t i = s.length; i < text.size(); ++i)
        if (!is_skipped(text[i]) && text[i] != '\r') return false;
    return true;
}

double round_half_even(double v) {
    if (!std::isfinite(v)) return v;
    double r = std::round(v);  // halves away from zero
    // Exactly halfway, 2·round(v/2) picks the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5
    // gives -2.
    if (std::fabs(r - v) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}

std::optional<std::int32_t> to_int32(double v) {
    double r = round_half_even(v);
    // The negated range test also rejects NaN, since every comparison with NaN is false, and it
    // rejects infinities as out of range.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<std::int16_t> to_int16(double v) {
    double r = round_half_even(v);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::string decimal_text(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
    // Zero, including negative zero, prints as "0". Otherwise %.15G keeps up to 15 significant
    // digits, drops trailing zeros and uses exponent form for very large or very small values.
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

std::string format_pattern(double v, std::string_view pattern) {
    if (!std::isfinite(v)) return decimal_text(v);
    std::size_t epos = pattern.find_first_of("Ee");
    std::string_view num = pattern.substr(0, epos);
    std::size_t dot = num.find('.');
    std::string_view ipart = num.substr(0, dot);
    std::string_view fpart =
        dot == std::string_view::npos ? std::string_view{} : num.substr(dot + 1);
    // A '0' is a forced digit, and a '0' or '#' is a place; any other pattern character is
    // ignored. For example, "#0.0#" gives int_zeros 1, int_places 2, frac_zeros 1 and frac_places
    // 2.
    int int_zeros = 0, int_places = 0, frac_zeros = 0, frac_places = 0;
    for (char c : ipart) {
        if (c == '0') ++int_zeros;
        if (c == '0' || c == '#') ++int_places;
    }
    for (char c : fpart) {
        if (c == '0') ++frac_zeros;
        if (c == '0' || c == '#') ++frac_places;
    }
    std::string digits;
    int exp10 = 0;
    significant_digits(v, digits, exp10);
    bool zero = v == 0;
    int exponent = 0;
    std::string n;
    if (epos != std::string_view::npos) {
        // With an exponent, the integer places set how many digits lead. For 1234.5 with
        // "0.00E+00", 3 digits "123" are kept with exponent 3, giving "1.23E+03".
        int m = int_places > 0 ? int_places : 1;
        exponent = zero ? 0 : exp10 - (m - 1);
        n = zero ? std::string(m + frac_places, '0') : round_digits(digits, m + frac_places);
        if (static_cast<int>(n.size()) > m + frac_places) {  // carry: 9.99 -> 10.0
            n.pop_back();
            ++exponent;
        }
    } else {
        // Without an exponent, rounding falls at the last fraction place. For 1234.5 with "0",
        // exp10+1+0 = 4 digits are kept, and the half rounds up to "1235".
        n = zero ? "0" : round_digits(digits, exp10 + 1 + frac_places);
    }
    while (static_cast<int>(n.size()) < frac_places + 1) n.insert(n.begin(), '0');
    // Zeros padded on the left give every fraction place and one integer place a digit, so 0.04
    // with "0.0" still splits into "0" and "0".
    std::string ip = n.substr(0, n.size() - frac_places);
    std::string fp = n.substr(n.size() - frac_places);
    std::size_t nz = ip.find_first_not_of('0');
    // Integer zeros are dropped, then int_zeros are put back. With "#.##", 0.5 becomes ".5"
    // because the trailing fraction zero also goes.
    ip = nz == std::string::npos ? "" : ip.substr(nz);
    while (static_cast<int>(ip.size()) < int_zeros) ip.insert(ip.begin(), '0');
    while (static_cast<int>(fp.size()) > frac_zeros && !fp.empty() && fp.back() == '0')
        fp.pop_back();
    // A result whose digits are all zero loses its minus sign, so -0.04 with "0.0" prints "0.0".
    bool all_zero = (ip + fp).find_first_not_of('0') == std::string::npos;
    std::string out = (v < 0 && !all_zero) ? "-" : "";
    out += ip;
    if (!fp.empty()) out += "." + fp;
    // An empty result, such as 0 with "#", becomes "0".
    if (out.empty() || out == "-") out += "0";
    if (epos != std::string_view::npos) {
        std::string_view ep = pattern.substr(epos + 1);
        bool always_sign = !ep.empty() && ep[0] == '+';
        int exp_digits = 0;
        for (char c : ep)
            if (c == '0') ++exp_digits;
        // The marker keeps its case from the pattern. A '+' right after it forces the plus sign,
        // and each '0' after it is a minimum exponent digit.
        out += pattern[epos];
        if (exponent < 0)
            out += '-';
        else if (always_sign)
            out += '+';
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        while (static_cast<int>(e.size()) < exp_digits) e.insert(e.begin(), '0');
        out += e;
    }
    return out;
}

// %X gives upper-case digits without leading zeros. Zeros are then added up to `digits`, and a
// longer result is never cut.
std::string hex_text(std::uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    std::string s = buf;
    while (static_cast<int>(s.size()) < digits) s.insert(s.begin(), '0');
    return s;
}

}  // namespace tavro

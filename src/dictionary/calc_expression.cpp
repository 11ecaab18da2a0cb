/*
 * Values a formula in two passes. calc_expression first cuts the text at its parentheses into
 * numbered groups, replacing each closed group with group_marker and its number. Evaluator then
 * values groups 1, 2 … and group 0, the whole text, last. Within a group, eval_group splits at
 * signs into terms, eval_term splits terms at operators, and eval_factor values numbers,
 * factorials, functions and group references. A group reference reads values_ and ready_ of
 * earlier groups. The first_valued_ and divided_by_zero_ flags, set while stepping, decide which
 * error finish_error reports.
 */
#include "dictionary/calc_expression.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/number_rules.h"

namespace tavro {
namespace {

// Stands for a replaced group in the text; a byte that never occurs in UTF-8 text.
constexpr char group_marker = '\xFF';

bool is_operator(char c) {
    return c == '*' || c == '/' || c == '^';
}
bool is_skipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// Reads a number as everywhere in the program, plus "&O" for octal; nullopt when it is too large
// for a double.
std::optional<double> read_number(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_skipped(s[i])) ++i;
    // "&O" takes octal digits and skips blanks between them, stopping at the first other
    // character.
    if (i + 1 < s.size() && s[i] == '&' && (s[i + 1] == 'O' || s[i + 1] == 'o')) {
        std::uint64_t acc = 0;
        int digits = 0;
        for (i += 2; i < s.size(); ++i) {
            if (is_skipped(s[i])) continue;
            if (s[i] < '0' || s[i] > '7') break;
            acc = acc * 8 + static_cast<unsigned>(s[i] - '0');
            if (++digits > 11 || acc > 0xFFFFFFFFULL) return 0.0;  // beyond 32 bits: no number
        }
        // Two's complement like "&H": 16 bits while it fits, else 32 bits.
        if (acc <= 0xFFFF) return acc >= 0x8000 ? static_cast<double>(acc) - 65536.0 : acc;
        return acc >= 0x80000000ULL ? static_cast<double>(acc) - 4294967296.0
                                    : static_cast<double>(acc);
    }
    const double v = val(s);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

enum class Step { ok, error };

// Holds the groups built by calc_expression; group 0 is the top-level text, and a group may name
// only groups with smaller numbers.
class Evaluator {
  public:
    Evaluator(std::vector<std::string> groups, DivideByZero rule)
        : groups_(std::move(groups)), rule_(rule) {
        values_.assign(groups_.size(), 0.0);
        ready_.assign(groups_.size(), false);
    }

    Calc<double> run() {
        // Groups close innermost first, so every group a group names already carries a number
        // below its own and is ready by the time it is valued.
        for (std::size_t g = 1; g < groups_.size(); ++g) {
            if (!eval_group(g)) return finish_error();
        }
        if (!eval_group(0)) return finish_error();
        return {values_[0], CalcError::none};
    }

  private:
    // first_valued_ is set by the first factor valued in evaluation order, which starts with group
    // 1, not the leftmost factor of the text. A failure before any factor is valued reports
    // first_factor; any later failure yields 0, or division_by_zero under DivideByZero::fails.
    Calc<double> finish_error() const {
        if (!first_valued_) return {0.0, CalcError::first_factor};
        if (divided_by_zero_ && rule_ == DivideByZero::fails)
            return {0.0, CalcError::division_by_zero};
        return {0.0, CalcError::none};
    }

    bool eval_group(std::size_t g) {
        const std::string& text = groups_[g];
        double sum = 0;
        std::size_t start = 0;
        bool negative = false;
        // Each "+" or "-" ends a term and sets the sign of the next one; i == size closes the last
        // term. A leading sign leaves an empty piece, which is skipped: "-3+4" values "3" as -3
        // and "4" as 4, giving 1.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != '+' && text[i] != '-') continue;
            const std::string_view piece(text.data() + start, i - start);
            if (!piece.empty()) {
                double tv = 0;
                if (!eval_term(piece, negative, tv)) return false;
                sum += tv;
                if (!std::isfinite(sum)) return false;
            }
            if (i < text.size()) {
                negative = text[i] == '-';
                start = i + 1;
            }
        }
        values_[g] = sum;
        ready_[g] = true;
        return true;
    }

    // A term is valued from its factors; `negative` puts the sign in front of its first factor.
    bool eval_term(std::string_view term, bool negative, double& out) {
        double acc = 0;
        char pending = 0;
        std::size_t start = 0;
        bool first = true;
        for (std::size_t i = 0; i < term.size(); ++i) {
            // An operator as a term's last character does not split it and stays inside the final
            // factor.
            if (!is_operator(term[i]) || i + 1 == term.size()) continue;
            if (!factor_step(term.substr(start, i - start), first && negative, pending, acc))
                return false;
            first = false;
            pending = term[i];
            start = i + 1;
        }
        if (!factor_step(term.substr(start), first && negative, pending, acc)) return false;
        out = acc;
        return true;
    }

    // Folds factor f into acc using the operator before it; the first factor (pending 0) simply
    // becomes acc. So "2^3*2" is 8, then 16, strictly left to right, and with a leading sign
    // "-2^2" is (-2)^2 = 4.
    bool factor_step(std::string_view f, bool negative, char pending, double& acc) {
        double v = 0;
        if (!eval_factor(f, negative, v)) return false;
        first_valued_ = true;
        double r = v;
        switch (pending) {
            case '*':
                r = acc * v;
                break;
            case '/':
                if (v == 0) {
                    divided_by_zero_ = true;
                    return false;
                }
                r = acc / v;
                break;
            case '^':
                // A negative base takes only a whole exponent, since pow of a negative base with a
                // fractional exponent has no real value.
                if (acc < 0 && std::floor(v) != v) return false;
                r = std::pow(acc, v);
                break;
            default:
                break;
        }
        if (!std::isfinite(r)) return false;
        acc = r;
        return true;
    }

    // The group named by the number after a marker; it must be evaluated already.
    bool group_ref(std::string_view rest, double& out) const {
        const auto n = read_number(rest);
        if (!n) return false;
        const double g = round_half_even(*n);
        // The number is rounded half to even and must name an existing group that was already
        // valued; a number typed after a marker-like byte may name a group that is not ready yet,
        // and then the lookup fails.
        if (!(g >= 0 && g < static_cast<double>(groups_.size()))) return false;
        const auto idx = static_cast<std::size_t>(g);
        if (!ready_[idx]) return false;
        out = values_[idx];
        return true;
    }

    bool eval_factor(std::string_view f, bool negative, double& out) const {
        // The term's "-" belongs to its first factor; terms hold no other sign.
        const double sign = negative ? -1.0 : 1.0;
        double v = 0;
        // Three-letter functions appear as the name directly before a group marker, as in
        // "sqr(4)", which has become "sqr" followed by the marker and a group number.
        if (f.size() >= 4 && f[3] == group_marker) {
            const std::string_view name = f.substr(0, 3);
            static constexpr std::string_view names[] = {"sin", "cos", "tan", "abs", "atn",
                                                         "int", "fix", "sgn", "sqr"};
            for (std::string_view n : names) {
                if (name != n) continue;
                double x = 0;
                if (!group_ref(f.substr(4), x)) return false;
                if (n == "sin")
                    v = std::sin(x);
                else if (n == "cos")
                    v = std::cos(x);
                else if (n == "tan")
                    v = std::tan(x);
                else if (n == "abs")
                    v = std::fabs(x);
                else if (n == "atn")
                    v = std::atan(x);
                else if (n == "int")
                    v = std::floor(x);
                else if (n == "fix")
                    v = std::trunc(x);
                else if (n == "sgn")
                    v = x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0);
                else {
                    if (x < 0) return false;
                    v = std::sqrt(x);
                }
                return finite_result(sign * v, out);
            }
        }
        if (f.size() >= 3 && f[2] == group_marker &&
            (f.substr(0, 2) == "lg" || f.substr(0, 2) == "ln")) {
            double x = 0;
            if (!group_ref(f.substr(3), x) || !(x > 0)) return false;
            // "lg" is the base-10 logarithm, taken as ln x / ln 10; both need x > 0.
            v = f[1] == 'g' ? std::log(x) / std::log(10.0) : std::log(x);
            return finite_result(sign * v, out);
        }
        if (!f.empty() && f[0] == group_marker) {
            if (!group_ref(f.substr(1), v)) return false;
            return finite_result(sign * v, out);
        }
        if (!f.empty() && f.back() == '!') {
            const auto n = read_number(f);
            if (!n) return false;
            v = 1;
            if (*n != 0) {
                // The count is rounded half to even and limited to 170, since 171! overflows a
                // double. A value of 4.5 rounds to 4 and gives 24; a count below 2 leaves the
                // product at 1.
                const double r = round_half_even(*n);
                if (!(r >= -32768.0 && r <= 32767.0) || r > 170) return false;
                for (int k = 2; k <= static_cast<int>(r); ++k) v *= k;
            }
            return finite_result(sign * v, out);
        }
        const auto n = read_number(f);
        if (!n) return false;
        return finite_result(sign * *n, out);
    }

    static bool finite_result(double v, double& out) {
        if (!std::isfinite(v)) return false;
        out = v;
        return true;
    }

    std::vector<std::string> groups_;
    std::vector<double> values_;
    std::vector<bool> ready_;
    DivideByZero rule_;
    bool first_valued_ = false;
    bool divided_by_zero_ = false;
};

}  // namespace

Calc<double> calc_expression(std::string_view text, DivideByZero rule) {
    // Longer text is refused before any grouping work.
    if (text.size() > calc_max_length) return {0.0, CalcError::too_long};

    // Groups innermost first, numbered in the order their ")" stand: each closing parenthesis
    // matches the nearest open one before it, and the group becomes marker + number in the
    // text around it. A ")" with nothing open fails while a "(" is still to come, and otherwise
    // stays in the text as a plain character.
    std::size_t opens_left = 0;
    // Counting every "(" up front tells each stray ")" whether a "(" still follows it.
    for (char c : text)
        if (c == '(') ++opens_left;
    // open is a stack of partly read texts; open[0] collects the top level. A "(" pushes a new
    // text, and a ")" moves the top text into groups and leaves marker plus its group number in
    // the text below. For example "(1+2)*(3)" gives group 1 "1+2", group 2 "3" and top text marker
    // 1 "*" marker 2.
    std::vector<std::string> groups(1);
    std::vector<std::string> open(1);
    for (char c : text) {
        if (c == '(') {
            --opens_left;
            open.emplace_back();
        } else if (c == ')') {
            if (open.size() > 1) {
                groups.push_back(std::move(open.back()));
                open.pop_back();
                open.back() += group_marker;
                open.back() += std::to_string(groups.size() - 1);
            } else if (opens_left > 0) {
                return {0.0, CalcError::unmatched_close};
            } else {
                open.back() += c;
            }
        } else {
            open.back() += c;
        }
    }
    if (open.size() > 1) return {0.0, CalcError::unmatched_open};
    groups[0] = std::move(open[0]);
    return Evaluator(std::move(groups), rule).run();
}

}  // namespace tavro

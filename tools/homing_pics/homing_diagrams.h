#pragma once
// The homing methods as simple diagrams: which switches the axis has, whether index pulses count,
// the moves of the search and where home lies. Positions run from 0 (negative end) to 100
// (positive end). One row per method that the composer can produce and that has a picture.
#include <array>
#include <initializer_list>
#include <vector>

namespace homing_pics {

// Where the home switch is active.
enum class HomeSwitch { none, positive_side, negative_side, middle };
enum class Limit { none, negative, positive };
enum class Stop { none, negative, positive };  // mechanical hard stop

struct Move {
    double to;
    bool fast;
};

struct Diagram {
    int method;
    Limit limit;
    HomeSwitch home;
    bool index;
    Stop stop;
    double start;
    std::vector<Move> moves;
    double home_at;
};

// Switch geometry shared by all pictures.
inline constexpr double neg_limit_edge = 8;
inline constexpr double pos_limit_edge = 92;
inline constexpr double side_switch_edge = 50;
inline constexpr double middle_low = 40;
inline constexpr double middle_high = 60;
inline constexpr double index_first = 5;  // index pulses at 5, 15, ... 95
inline constexpr double index_pitch = 10;

// Index methods and their twins without index (method + 16) share the switch layout; the
// twin homes on the switch edge itself.
inline std::vector<Diagram> diagrams() {
    using H = HomeSwitch;
    using L = Limit;
    std::vector<Diagram> d = {
        {1, L::negative, H::none, true, Stop::none, 50, {{8, true}, {15, false}}, 15},
        {2, L::positive, H::none, true, Stop::none, 50, {{92, true}, {85, false}}, 85},
        {3, L::none, H::positive_side, true, Stop::none, 25, {{50, true}, {45, false}}, 45},
        {4, L::none, H::positive_side, true, Stop::none, 25, {{50, true}, {55, false}}, 55},
        {5, L::none, H::negative_side, true, Stop::none, 75, {{50, true}, {55, false}}, 55},
        {6, L::none, H::negative_side, true, Stop::none, 75, {{50, true}, {45, false}}, 45},
        {7, L::positive, H::middle, true, Stop::none, 20, {{40, true}, {35, false}}, 35},
        {8, L::positive, H::middle, true, Stop::none, 20, {{40, true}, {45, false}}, 45},
        {9, L::positive, H::middle, true, Stop::none, 20, {{60, true}, {55, false}}, 55},
        {10, L::positive, H::middle, true, Stop::none, 20, {{60, true}, {65, false}}, 65},
        {11, L::negative, H::middle, true, Stop::none, 80, {{60, true}, {65, false}}, 65},
        {12, L::negative, H::middle, true, Stop::none, 80, {{60, true}, {55, false}}, 55},
        {13, L::negative, H::middle, true, Stop::none, 80, {{40, true}, {45, false}}, 45},
        {14, L::negative, H::middle, true, Stop::none, 80, {{40, true}, {35, false}}, 35},
    };
    // 17 to 30: the same searches ending on the switch edge (overshoot, then back slowly).
    const std::array<double, 14> edges = {
        neg_limit_edge, pos_limit_edge, 50, 50, 50, 50, 40, 40, 60, 60, 60, 60, 40, 40};
    for (int i = 0; i < 14; ++i) {
        Diagram t = d[static_cast<std::size_t>(i)];
        t.method += 16;
        t.index = false;
        const double edge = edges[static_cast<std::size_t>(i)];
        const double over = t.moves[0].to < t.start ? -3 : 3;
        t.moves = {{edge + over, true}, {edge, false}};
        t.home_at = edge;
        d.push_back(t);
    }
    d.push_back({33, L::none, H::none, true, Stop::none, 50, {{45, false}}, 45});
    d.push_back({34, L::none, H::none, true, Stop::none, 50, {{55, false}}, 55});
    d.push_back({-17, L::none, H::none, false, Stop::negative, 50, {{4, true}}, 4});
    d.push_back({-18, L::none, H::none, false, Stop::positive, 50, {{96, true}}, 96});
    d.push_back({-20, L::none, H::none, true, Stop::negative, 50, {{4, true}, {15, false}}, 15});
    d.push_back({-21, L::none, H::none, true, Stop::positive, 50, {{96, true}, {85, false}}, 85});
    return d;
}

}  // namespace homing_pics

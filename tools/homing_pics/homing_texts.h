/*
 * A fixed table of explanations for the motor's homing methods, one row per method or group of
 * methods whose behaviour differs only in direction, edge or switch side. Each row pairs a base
 * name with a Chinese and an English text of the same shape: a one-line heading, a CRLF break,
 * then how the motor moves and where home ends up. The table is compile-time constant and read
 * only through its rows.
 */
#pragma once
// The description files of the homing methods: base name, Chinese and English text.
namespace homing_pics {

// One row of the table; every field points to a string literal, so the texts live for the whole
// program and nothing owns or frees them.
struct Description {
    // A method number, or the first and last numbers of a range joined by a hyphen, as "7-14".
    // Negative methods keep their own minus sign, so "-17-18" means methods -17 and -18, and
    // splitting it on every hyphen would give an empty first piece.
    const char* base;
    // Heading and body are separated by "\r\n", matching the English text, so both languages split
    // the same way.
    const char* zh;
    const char* en;
};

// The inline constexpr array gives one shared definition in every file that includes the header.
// There are ten rows: positive methods in rising order, then the negative ones. Methods 15, 16,
// 31, 32 and -19 have no row.
inline constexpr Description descriptions[] = {
    {"1",
     "方式1：负限位开关和索引信号。\r\n电机以找原点速度向负方向运行，直到负限位开关有效，"
     "再以折返速度反向运行；负限位开关失效后的第一个索引脉冲处为原点。",
     "Method 1: negative limit switch and index pulse.\r\nThe motor runs in the negative "
     "direction at the home speed until the negative limit switch is active, then reverses at "
     "the back speed; home is the first index pulse after the limit switch becomes inactive."},
    {"2",
     "方式2：正限位开关和索引信号。\r\n电机以找原点速度向正方向运行，直到正限位开关有效，"
     "再以折返速度反向运行；正限位开关失效后的第一个索引脉冲处为原点。",
     "Method 2: positive limit switch and index pulse.\r\nThe motor runs in the positive "
     "direction at the home speed until the positive limit switch is active, then reverses at "
     "the back speed; home is the first index pulse after the limit switch becomes inactive."},
    {"3-4",
     "方式3和4：原点开关（正方向一侧有效）和索引信号。\r\n电机以找原点速度寻找原点开关的边沿，"
     "再以折返速度寻找索引脉冲。方式3：原点为边沿负方向一侧的第一个索引脉冲；"
     "方式4：原点为边沿正方向一侧（开关有效区内）的第一个索引脉冲。",
     "Methods 3 and 4: home switch (active on the positive side) and index pulse.\r\nThe motor "
     "seeks the edge of the home switch at the home speed, then the index pulse at the back "
     "speed. Method 3: home is the first index pulse on the negative side of the edge; method 4: "
     "the first index pulse on the positive side of the edge, inside the switch."},
    {"5-6",
     "方式5和6：原点开关（负方向一侧有效）和索引信号。\r\n电机以找原点速度寻找原点开关的边沿，"
     "再以折返速度寻找索引脉冲。方式5：原点为边沿正方向一侧的第一个索引脉冲；"
     "方式6：原点为边沿负方向一侧（开关有效区内）的第一个索引脉冲。",
     "Methods 5 and 6: home switch (active on the negative side) and index pulse.\r\nThe motor "
     "seeks the edge of the home switch at the home speed, then the index pulse at the back "
     "speed. Method 5: home is the first index pulse on the positive side of the edge; method 6: "
     "the first index pulse on the negative side of the edge, inside the switch."},
    {"7-14",
     "方式7至14：行程中部的原点开关、限位开关和索引信号。\r\n方式7至10使用正限位开关，"
     "方式11至14使用负限位开关：未遇到原点开关而碰到限位开关时电机反向。原点为原点开关"
     "下沿或上沿左侧或右侧的第一个索引脉冲：7下沿左侧，8下沿右侧，9上沿左侧，10上沿右侧；"
     "11上沿右侧，12上沿左侧，13下沿右侧，14下沿左侧。",
     "Methods 7 to 14: home switch in the middle of the travel, a limit switch and the index "
     "pulse.\r\nMethods 7 to 10 use the positive limit switch, 11 to 14 the negative one: the "
     "motor reverses there when it has not met the home switch. Home is the first index pulse "
     "left or right of the lower or upper edge of the home switch: 7 left of the lower edge, 8 "
     "right of the lower edge, 9 left of the upper edge, 10 right of the upper edge; 11 right "
     "of the upper edge, 12 left of the upper edge, 13 right of the lower edge, 14 left of the "
     "lower edge."},
    {"17-30",
     "方式17至30：与方式1至14相同，但不使用索引信号：原点为开关的边沿本身"
     "（17对应1，18对应2，……，30对应14）。\r\n电机以找原点速度越过边沿，再以折返速度回到边沿。",
     "Methods 17 to 30: as methods 1 to 14 without the index pulse: home is the switch edge "
     "itself (17 as 1, 18 as 2, ... 30 as 14).\r\nThe motor passes the edge at the home speed "
     "and returns to it at the back speed."},
    {"33-34",
     "方式33和34：仅使用索引信号。\r\n电机以折返速度向负方向（33）或正方向（34）运行，"
     "第一个索引脉冲处为原点。",
     "Methods 33 and 34: index pulse only.\r\nThe motor runs at the back speed in the negative "
     "(33) or positive (34) direction; home is the first index pulse."},
    {"35", "方式35：当前位置即为原点。\r\n电机不运动。",
     "Method 35: the current position is home.\r\nThe motor does not move."},
    {"-17-18",
     "方式-17和-18：机械限位。\r\n电机向负方向（-17）或正方向（-18）运行，直到顶住机械限位"
     "（电流达到找原点电流）；该位置为原点。",
     "Methods -17 and -18: mechanical limit.\r\nThe motor runs in the negative (-17) or "
     "positive (-18) direction until it stalls against the hard stop (the current reaches the "
     "home current); that position is home."},
    {"-20-21",
     "方式-20和-21：机械限位和索引信号。\r\n电机向负方向（-20）或正方向（-21）运行至机械限位，"
     "然后反向；反向后的第一个索引脉冲处为原点。",
     "Methods -20 and -21: mechanical limit and index pulse.\r\nThe motor runs in the negative "
     "(-20) or positive (-21) direction to the hard stop, then reverses; home is the first "
     "index pulse after the reverse."},
};

}  // namespace homing_pics

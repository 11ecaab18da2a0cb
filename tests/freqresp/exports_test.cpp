// The dynamic symbol table of libfreqresp.so holds the twenty routines and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs the command through the shell and collects everything it prints. fgets reads in pieces of
// up to 511 characters, and they are appended in order. If the pipe cannot be opened, the result
// is empty, and the test asserts on that.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) output += buf;
    pclose(pipe);
    return output;
}

TEST(Exports, ExactlyTheTwentyRoutines) {
    const std::string listing =
        run(std::string("'") + NM_PROGRAM + "' -D --defined-only '" + FREQRESP_LIBRARY + "'");
    ASSERT_FALSE(listing.empty()) << "no output from nm on " << FREQRESP_LIBRARY;

    std::set<std::string> names;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, type, name;
        // nm prints each line as address, type letter, name.
        fields >> address >> type >> name;
        EXPECT_EQ(type, "T") << line;  // code only, no exported data
        names.insert(name);
    }
    const std::set<std::string> expected = {
        "combine",       "Magnitude1part",      "Phase1part",          "Magnitude2parts",
        "Phase2parts",   "SeparatePI",          "SeparateLPF_1st",     "SeparateLPF_2nd",
        "SeparateNotch", "SeparateLeadLag_1st", "SeparateLeadLag_2nd", "Magnitude_Open",
        "Phase_Open",    "Magnitude_Close",     "Phase_Close",         "SeparateClose",
        "atanx",         "Cal_Loop_Mag_Ph_u",   "Cal_Filter_Mag_Ph_u", "SeparateMAF",
    };
    // Set equality: an extra exported symbol or a missing routine fails the test.
    EXPECT_EQ(names, expected);
}

}  // namespace

// Writes the dictionary database from the readable object source.
//   od_gen SOURCE.od FOLDER             FOLDER/tavro.dat (standard edition)
//   od_gen --partner SOURCE.od FOLDER   FOLDER/Servo.dat (partner edition)
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "dictionary/od_record.h"
#include "dictionary/od_source.h"
#include "platform/save_file.h"

int main(int argc, char** argv) {
    // A file-size limit then fails the write with a message instead of ending the tool unheard.
    tavro::ignore_file_size_signal();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string file_name = "tavro.dat";
    if (!args.empty() && args[0] == "--partner") {
        file_name = "Servo.dat";
        args.erase(args.begin());
    }
    if (args.size() != 2) {
        std::cerr << "usage: od_gen [--partner] SOURCE.od FOLDER\n";
        return 2;
    }
    std::vector<tavro::OdSourceObject> objects;
    std::string error;
    if (!tavro::read_od_source(args[0], objects, error)) {
        std::cerr << "od_gen: " << error << '\n';
        return 1;
    }
    const std::string out = args[1] + "/" + file_name;
    if (!tavro::write_od_database(objects, out, error)) {
        std::cerr << "od_gen: " << args[0] << ": " << error << '\n';
        return 1;
    }
    std::cout << "od_gen: " << objects.size() << " objects written to " << out << '\n';
    return 0;
}

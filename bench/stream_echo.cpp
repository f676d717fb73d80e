// The stream idiom as a peer: the same job as numecho written the way a C++
// textbook writes it. Reads numbers.txt in the working directory with an
// input file stream and >> into a double, and writes each number with the
// output stream's default formatting (six significant digits) and std::endl,
// which flushes every line. Zero of either sign is written 0, as numecho
// writes it, so that the lines can be checked against the same expected file.
#include <fstream>
#include <iostream>

int main() {
    std::ifstream data("numbers.txt");
    if (!data) {
        std::cerr << "Data file not found!" << std::endl;
        return 255;
    }
    double i;
    while (data >> i) std::cout << (i == 0 ? 0.0 : i) << std::endl;
    data.close();
    return 0;
}

// Writes the render oracle: every case rendered by the engine as it is now.
// This is the one way the table changes, and it is run by hand only, when a
// change of the render's output is intended:
//
//   build/dev/tests/oracle/write_render_oracle tests/oracle/render-oracle.txt
//
// A faster render must never need it.

#include "tests/oracle/RenderOracle.h"

#include <exception>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_render_oracle TABLE\n";
        return 1;
    }
    try {
        const auto lines =
            kilosynth::test::renderEveryCase(KILOSYNTH_EXAMPLES_DIR, KILOSYNTH_PRESETS_DIR);
        std::ofstream out(argv[1], std::ios::trunc);
        out << "# The render oracle: digests of what the render leaves in a Patch, one case a\n"
               "# line, compared by render_oracle_tests. Written by write_render_oracle (see\n"
               "# tests/oracle/WriteRenderOracle.cpp); never edited by hand.\n"
               "# NAME SETTINGS SAMPLES MIX GENERATORS [FILE]\n";
        for (const auto& line : lines) {
            out << kilosynth::test::formatLine(line) << '\n';
        }
        out.close();
        if (!out) {
            std::cerr << "write_render_oracle: cannot write " << argv[1] << '\n';
            return 1;
        }
        std::cout << "wrote " << lines.size() << " cases to " << argv[1] << '\n';
    } catch (const std::exception& error) {
        std::cerr << "write_render_oracle: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

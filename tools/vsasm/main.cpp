// vsasm <in.txt> <out.vsh>: assembles vertex-shader text into a shader file.

#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/savefile.h"
#include "vsasm/vsasm.h"

int main(int argc, char** argv)
{
    // Exit status 2 marks wrong usage; 1 marks any read, assembly or write failure.
    if (argc != 3) {
        std::fprintf(stderr, "usage: vsasm <source.txt> <output.vsh>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vsasm: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    // The whole file is read at once; assemble splits it into lines itself.
    text << in.rdbuf();
    std::vector<std::uint32_t> tokens;
    std::string error;
    if (!vsasm::assemble(text.str(), tokens, error)) {
        // The assembler's error already starts with "line N: ", giving "path:line N: reason".
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    // Tokens are flattened to little-endian bytes before saving.
    const std::vector<std::uint8_t> bytes = vsasm::toBytes(tokens);
    if (!toolcommon::saveFile(argv[2], bytes, error)) {
        std::fprintf(stderr, "vsasm: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

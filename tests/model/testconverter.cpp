// A stand-in for the outside converter, loaded by the configuration-file
// tests. It decides by the file's version byte:
//   21: rewrites the file as a whole version-22 file (the old bytes kept,
//       padded with 0xC5) and answers 1;
//   20: answers 1 but leaves the file as it was (a converter that lies);
//   any other: answers 0.
// Every call appends the path it got, one per line, to the file named by
// ORVEDIT_TEST_CONVERTER_LOG when that is set.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" __attribute__((visibility("default"))) int ConvertConfigFile(char* path) {
    if (const char* log = std::getenv("ORVEDIT_TEST_CONVERTER_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", path);
            std::fclose(f);
        }
    }
    FILE* in = std::fopen(path, "rb");
    if (!in) return 0;
    std::vector<unsigned char> bytes;
    int c;
    while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(in);
    if (bytes.empty()) return 0;
    if (bytes[0] == 20) return 1;
    if (bytes[0] != 21) return 0;

    bytes.resize(190915, 0xC5);
    bytes[0] = 22;
    FILE* out = std::fopen(path, "wb");
    if (!out) return 0;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok ? 1 : 0;
}

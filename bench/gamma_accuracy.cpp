// Prints x! as the factorial key computes it, for the arguments given on standard input (one per
// line, any form strtod reads, hexadecimal included): "argument result" in hexadecimal floating
// point, or "argument Overflow". tools/gamma_accuracy.py compares the results with a
// high-precision reference.
#include "engine/fp_faults.h"
#include "engine/gamma.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        const double v = std::strtod(line, nullptr);
        try {
            std::printf("%a %a\n", v, engine::FactorialOf(v));
        } catch (const engine::OverflowFault&) {
            std::printf("%a Overflow\n", v);
        }
    }
    return 0;
}
